#include <sys/random.h>

#include <ctime>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "challenge/challenge.h"
#include "computer/computer.h"
#include "console/screens.h"
#include "flow/flow.h"
#include "game/board.h"
#include "game/game_screen.h"
#include "game/game_state.h"
#include "player/move.h"
#include "player/player.h"
#include "review/review.h"
#include "scoring/scoring.h"
#include "today/today.h"
#include "words/italian_dictionary.h"
#include "words/words.h"

namespace spiraletto {

namespace {

// The window a game screen needs to be read: a Board row is 151 columns; the
// screen is 35 lines, and the turn writes up to 8 more under it before the
// next screen (the question, the word's line, the two position lines, a
// rejected line's message and its pause, each after the answer's line end),
// and in terminal mode the Italian dictionary's verdict before the question.

// Keeps the game in the player's record.  A record that cannot be kept costs
// the game nothing: one line says so, it waits to be read (a clear may
// follow soon), and play goes on.
void keep_record(Console& console, const RecordSink& record, const GameRecord& kept) {
  if (!record) return;
  if (const std::optional<std::string> notice = record(kept)) console.notice_before_clear(*notice);
}

// Gives the record of a game given up, when it leaves one (see
// kept_when_given_up).
std::optional<GameRecord> keep_given_up(Console& console, const RecordSink& record,
                                        const Game& game) {
  if (!kept_when_given_up(game)) return std::nullopt;
  GameRecord kept = game_record(game, Outcome::GivenUp, std::time(nullptr));
  keep_record(console, record, kept);
  return kept;
}

// Keeps the move the player just committed, for the review of the game.
void note_player_move(Game& game) {
  const SideState& player = game.state.player;
  const bool pass = player.last_move == kPass;
  game.moves.push_back(
      {player.last_move, pass ? PositionList{} : game.state.player_word_positions});
}

// The log of a game that the loop has just played to its end, for its review.
GameLog game_log_of(const Game& game, std::int64_t time) {
  return {time,
          game.seed,
          game.state.level,
          game.state.calibration,
          game.state.player.total,
          game.state.computer.total,
          game.moves,
          game.strict};
}

// The review of a game just finished, worked out once when first asked for:
// the share text, the record and R all read the same one.
class FinishedReview {
 public:
  FinishedReview(const Game& game, std::int64_t time) : log_(game_log_of(game, time)) {}
  const std::optional<Review>& review() {
    if (!done_) {
      review_ = review_game(log_);
      done_ = true;
    }
    return review_;
  }
  std::optional<int> percent() {
    const std::optional<Review>& worked_out = review();
    if (!worked_out) return std::nullopt;
    return worked_out->percent;
  }
  // As the player reads it.
  std::string text() {
    const std::optional<Review>& worked_out = review();
    if (!worked_out) return " Questa partita non si può rivedere.\n";
    return review_text(*worked_out);
  }

 private:
  GameLog log_;
  bool done_ = false;
  std::optional<Review> review_;
};

// The shared end of every turn whose move was committed: the move kept for
// the review, the computer's answer, and the turn's mark.
void complete_turn(Game& game, Random& rng, int player_before, int computer_before) {
  const int turn_before = game.state.turn_counter;
  computer_turn(game.state, game.board, game.inventory, rng);
  // Both sides passed: the turn was not played to its end.
  if (game.state.turn_counter != turn_before) game.turn_totals.push_back(game.state.player.total);
  game.turn_marks +=
      turn_mark(game.state.player.last_move == kPass, game.state.player.total - player_before,
                game.state.computer.total - computer_before);
}

// The console of a program with a keeper: the keeper's lines for the player
// are written right after the next clear, so that they head a screen and
// are not cleared at once.  Everything else goes to the console as it is.
class KeeperNotices final : public Console {
 public:
  KeeperNotices(Console& live, GameKeeper& keeper) : live_(live), keeper_(keeper) {}

  void write(std::string_view text) override { live_.write(text); }
  void write_board_screen(const BoardScreen& screen) override { live_.write_board_screen(screen); }
  void write_fitted(std::string_view text) override { live_.write_fitted(text); }
  void write_menu_hint() override { live_.write_menu_hint(); }
  std::string read_line() override { return live_.read_line(); }
  std::string read_pointed_line(const BoardPointer& pointer) override {
    return live_.read_pointed_line(pointer);
  }
  void clear_screen() override {
    live_.clear_screen();
    for (const std::string& line : keeper_.notices()) live_.notice(line);
  }
  void set_colours(std::string_view code) override { live_.set_colours(code); }
  void set_chosen_colours(std::string_view code) override { live_.set_chosen_colours(code); }
  void pause() override { live_.pause(); }
  void flush() override { live_.flush(); }
  void make_room(int columns, int rows) override { live_.make_room(columns, rows); }
  void notice(std::string_view text) override { live_.notice(text); }
  void notice_before_clear(std::string_view text) override { live_.notice_before_clear(text); }
  TypedText typed_text() const override { return live_.typed_text(); }
  void leave_on_exit(std::string_view line) override { live_.leave_on_exit(line); }
  bool shows_extras() const override { return live_.shows_extras(); }
  bool offers_review() const override { return live_.offers_review(); }

 private:
  Console& live_;
  GameKeeper& keeper_;
};

// The line left on the shell's screen should the program end in the middle
// of a kept game (end of input, a signal): that it resumes at the next start.
constexpr std::string_view kResumesLine =
    "SPIRALETTO: la partita è conservata: riprende al prossimo avvio di spiraletto.";

// Whether the game in progress resumes at the next start, on the shell's
// screen should the program end now.
void leave_kept_line(Console& console, const GameKeeper* keeper) {
  if (keeper != nullptr) console.leave_on_exit(keeper->keeping() ? kResumesLine : "");
}

// How the loop tells the keeper an event of the game in progress.
std::function<void(const GameEvent&)> telling(Console& console, GameKeeper* keeper) {
  if (keeper == nullptr) return {};
  return [&console, keeper](const GameEvent& event) {
    keeper->event(event);
    // What the keeping of a move meant (a failure, or safe again) waits to
    // be read: the move's screen follows at once.
    for (const std::string& line : keeper->notices()) console.notice_before_clear(line);
    leave_kept_line(console, keeper);
  };
}

// The keeper's view of a game just dealt.
KeptGame kept_of(const Console& console, const Game& game, std::int64_t now) {
  KeptGame kept;
  kept.dealing = dealing_of(game);
  kept.level = game.state.level;
  kept.colours = game.colours;
  kept.began = now;
  kept.utf8 = console.typed_text().encoding == TextEncoding::Utf8;
  return kept;
}

}  // namespace

std::uint64_t fresh_game_identity() {
  std::uint64_t identity = 0;
  while (identity == 0) {
    if (::getrandom(&identity, sizeof identity, 0) != sizeof identity) {
      std::random_device device;
      identity = std::uint64_t{device()} << 32U | device();
    }
  }
  return identity;
}

Dealing dealing_of(const Game& game) {
  Dealing dealing;
  dealing.way = game.day                  ? WayIn::Day
                : game.practice_of        ? WayIn::Practice
                : !game.challenge.empty() ? WayIn::Challenge
                                          : WayIn::Ordinary;
  dealing.challenge = game.challenge;
  dealing.seed = game.seed;
  dealing.identity = game.identity;
  dealing.strict = game.strict;
  dealing.day = game.day ? game.day : game.practice_of;
  return dealing;
}

bool kept_when_given_up(const Game& game) {
  return game.day.has_value() || !game.state.player.last_move.empty();
}

GameRecord game_record(const Game& game, Outcome outcome, std::int64_t time) {
  GameRecord kept = record_of(game.state, game.seed, outcome, time);
  kept.strict = game.strict;
  kept.day = game.day;
  kept.moves = game.moves;
  kept.word_set = word_set_identity();
  kept.identity = game.identity;
  kept.challenge = game.challenge;
  if (game.day) {
    kept.turn_marks = game.turn_marks;
    kept.italian_dictionary = game.italian_dictionary;
    kept.lexicon = game.lexicon;
  }
  return kept;
}

// A new Board (seeded before the menus), the colour menu and the main menu,
// then a fresh GameState.  nullopt when the main menu's exit was chosen.
std::optional<Game> start_game(Console& console, Random& rng, const SeedSource& seed_source,
                               const PlayOptions& play) {
  Game game;
  game.strict = play.strict;
  game.seed = seed_source();
  fill_board(game.board, game.inventory, rng, game.seed);
  const ColourOption colours = choose_colours(console);
  game.colours = std::string(colours.code);
  const std::optional<int> level = choose_level(console, colours);
  if (!level) return std::nullopt;
  game.state = new_game_state(*level);
  return game;
}

// After every game screen, in order: both sides passed, the Board emptied,
// the sixteenth turn played.  Writes why the game is over, under the screen.
bool check_game_end(Console& console, const GameState& game) {
  const std::optional<GameOverReason> reason = game_over_reason(game);
  if (!reason) return false;
  switch (*reason) {
    case GameOverReason::BothPassed:
      console.write(kBothPassed);
      break;
    case GameOverReason::BoardEmptied:
      console.write("\n\n FINE PARTITA PER ESAURIMENTO LETTERE NEL TABELLONE!");
      if (game.board_emptied_by == BoardEmptiedBy::Player) {
        console.write("\n IL GIOCATORE HA RICEVUTO IL BONUS ZERO LETTERE DI 100 PUNTI!");
      } else if (game.board_emptied_by == BoardEmptiedBy::Computer) {
        console.write("\n IL COMPUTER HA RICEVUTO IL BONUS ZERO LETTERE DI 100 PUNTI!");
      }
      break;
    case GameOverReason::TurnsUsed:
      console.write("\n\n ATTENZIONE! Non si puo' giocare piu' di 16 turni.");
      console.write("\n Si consiglia al giocatore di usare in media parole piu' lunghe!");
      break;
  }
  return true;
}

std::string result_line(const GameState& game) {
  const int player = game.player.total;
  const int computer = game.computer.total;
  const char* outcome = player > computer ? "vinta" : player < computer ? "persa" : "pareggiata";
  return "SPIRALETTO: partita " + std::string(outcome) + " " + std::to_string(player) + " a " +
         std::to_string(computer) + ", livello " + std::string(game.level_record().name);
}

// The result, the record kept under it, then the question to play again.
// Gives true for exactly "S" or "s"; any other answer writes "\n" and the
// program ends.
bool finish_game(Console& console, const GameState& game, const std::function<void()>& after_result,
                 std::string_view share, const std::function<std::string()>& review,
                 std::string_view shown, std::string_view shell) {
  if (game.player.total == game.computer.total) {
    console.write("\n\n GIOCATORE E COMPUTER HANNO PAREGGIATO!");
  } else if (game.player.total > game.computer.total) {
    console.write("\n\n HA VINTO IL GIOCATORE!");
  } else {
    console.write("\n\n HA VINTO IL COMPUTER!");
  }
  std::string on_shell = share.empty() ? result_line(game) : std::string(share);
  if (!share.empty()) {
    console.write("\n\n");
    console.write(share);
  }
  if (!shown.empty()) {
    if (console.shows_extras()) {
      std::string indented;
      for (const char c : shown) {
        indented += c;
        if (c == '\n') indented += ' ';
      }
      console.write("\n\n " + indented);
    } else {
      for (std::size_t start = 0; start < shown.size();) {
        const std::size_t end = std::min(shown.find('\n', start), shown.size());
        console.notice(shown.substr(start, end - start));
        start = end + 1;
      }
    }
  }
  if (!shell.empty()) on_shell += "\n" + std::string(shell);
  console.leave_on_exit(on_shell);
  if (after_result) after_result();
  const bool offers_review = review && console.offers_review();
  for (;;) {
    console.write(offers_review ? "\n\n VUOI GIOCARE DI NUOVO?\a (S/N, R per rivedere la partita) "
                                : "\n\n VUOI GIOCARE DI NUOVO?\a (S/N) ");
    const std::string answer = console.read_line();
    if (answer == "S" || answer == "s") return true;
    if (offers_review && (answer == "R" || answer == "r")) {
      console.clear_screen();
      console.write(review());
      continue;
    }
    console.write("\n");
    return false;
  }
}

GameEnd play_game(Console& console, Random& rng, Game& game,
                  const std::function<void(const GameEvent&)>& before_acting) {
  // A friend's challenge races the player's total against the friend's.
  const std::optional<Challenge> challenge =
      game.challenge.empty() ? std::nullopt : read_challenge(game.challenge);
  const WordRules rules{game.strict, &italian_dictionary()};
  const TurnRules turn{game.day.has_value(), before_acting};
  // Which words count in a strict game, for the day's share text: the
  // game's Dictionary and the lexicon, the Italian dictionary giving only
  // the reason of a refusal.
  game.lexicon = game.strict;
  if (game.strict) {
    if (const auto line = strict_without_italian_line(rules.italian)) {
      console.notice_before_clear(*line);
    }
  }
  for (;;) {
    console.make_room(kCompactScreenColumns, kCompactScreenRows);
    draw_game_screen(
        console, game.state, game.board, game.strict,
        challenge ? sender_line(*challenge, game.state.screen_turn(), game.state.player.total)
                  : std::string());
    if (check_game_end(console, game.state)) return GameEnd::Over;
    // The turn's points of each side, for its mark: the player's move and
    // the computer's answer, bonuses included.
    const int player_before = game.state.player.total;
    const int computer_before = game.state.computer.total;
    switch (player_turn(console, game.state, game.board, game.inventory, rules, turn)) {
      case PlayerTurnResult::Quit:
        return GameEnd::Quit;
      case PlayerTurnResult::NewGame:
        return GameEnd::Abandoned;
      case PlayerTurnResult::Repeat:
        continue;
      case PlayerTurnResult::GameOver:
        return GameEnd::Over;
      case PlayerTurnResult::Committed:
        note_player_move(game);
        console.flush();  // the thinking message stands while the computer plays
        complete_turn(game, rng, player_before, computer_before);
        continue;
    }
  }
}

unsigned clock_seed() { return static_cast<unsigned>(std::time(nullptr)); }

std::variant<RebuiltGame, std::string> rebuild_game(const KeptGame& kept, Random& rng) {
  RebuiltGame rebuilt;
  Game& game = rebuilt.game;
  const Dealing& dealing = kept.dealing;
  game.seed = dealing.seed;
  game.identity = dealing.identity;
  game.colours = kept.colours;
  switch (dealing.way) {
    case WayIn::Ordinary:
      game.strict = dealing.strict;
      break;
    case WayIn::Day:
      game.day = dealing.day;
      game.strict = true;
      break;
    case WayIn::Practice:
      game.practice_of = dealing.day;
      game.strict = true;
      break;
    case WayIn::Challenge:
      game.challenge = dealing.challenge;
      game.strict = dealing.strict;
      break;
  }
  fill_board(game.board, game.inventory, rng, game.seed);
  game.state = new_game_state(kept.level);
  game.lexicon = game.strict;
  const TextEncoding encoding = kept.utf8 ? TextEncoding::Utf8 : TextEncoding::Bytes;
  GameState& state = game.state;
  int number = 0;
  for (const GameEvent& event : kept.events) {
    ++number;
    const auto refused = [number](std::string_view what) {
      return "la sua mossa " + std::to_string(number) + " " + std::string(what);
    };
    // Every event follows a game screen, which counts the Board first.
    take_screen_counts(state, game.board);
    if (rebuilt.over || rebuilt.given_up || game_over_reason(state)) {
      return refused("viene dopo la fine della partita");
    }
    const int player_before = state.player.total;
    const int computer_before = state.computer.total;
    switch (event.kind) {
      case GameEvent::Kind::GiveUp:
        rebuilt.given_up = true;
        continue;
      case GameEvent::Kind::Clear: {
        const Board before = game.board;
        clear_marks_if_any(state, game.board);
        if (game.board == before) return refused("toglie segni che non ci sono");
        continue;
      }
      case GameEvent::Kind::Calibration:
        if (game.day || calibration_refusal(state)) {
          return refused("chiede una taratura che le regole rifiutano");
        }
        state.calibration = true;
        continue;
      case GameEvent::Kind::PastPasses:
        if (start_move(state, event.word) != MoveStart::FivePasses) {
          return refused("chiude la partita prima dei cinque passo");
        }
        rebuilt.over = true;
        continue;
      case GameEvent::Kind::Pass:
        if (start_move(state, kPass) == MoveStart::FivePasses) {
          return refused("è un passo che le regole rifiutano");
        }
        commit_player_move(state, game.board, kPass);
        break;
      case GameEvent::Kind::Move: {
        if (word_check_failure(state, event.word, encoding)) {
          return refused("gioca una parola che le regole rifiutano");
        }
        std::string line;
        for (const Position position : event.positions.view()) {
          line += std::to_string(position) + " ";
        }
        const auto checked =
            check_position_line(line, event.word, game.board, state.level, encoding);
        const auto* accepted = std::get_if<AcceptedPositions>(&checked);
        if (accepted == nullptr || accepted->positions != event.positions) {
          return refused("ha posizioni che le regole rifiutano");
        }
        if (start_move(state, event.word) != MoveStart::Word) {
          return refused("viene dopo la fine della partita");
        }
        GameState scored = state;
        score_player_move(scored, event.word, event.positions.view());
        if (scored.player.move_points != event.points) {
          return refused("non dà i punti che il file dice");
        }
        play_word_move(state, game.board, game.inventory, event.word, event.positions);
        break;
      }
    }
    note_player_move(game);
    complete_turn(game, rng, player_before, computer_before);
  }
  take_screen_counts(state, game.board);
  return rebuilt;
}

int run_games(Console& console, Random& rng, const SeedSource& seed_source,
              const RecordSink& record, GameKeeper* keeper, const PlayOptions& play,
              RebuiltGame* resumed, const GameDependencies& needs) {
  const auto ended = [&console, keeper] {
    if (keeper == nullptr) return;
    keeper->ended();
    // Said under the result, or before the next game's screens clear it.
    for (const std::string& line : keeper->notices()) console.notice_before_clear(line);
  };
  const auto given_up = [keeper] {
    if (keeper == nullptr) return;
    keeper->event({GameEvent::Kind::GiveUp, {}, {}, 0});
  };
  const auto before_acting = telling(console, keeper);
  // The day's game of this run, so that it is played once even when the
  // record is off.
  std::optional<GameRecord> played_today;
  const auto remember = [&played_today](const Game& game, std::optional<GameRecord> kept) {
    if (game.day && kept) played_today = std::move(kept);
  };
  // A friend's challenge from the command line is dealt once, first, or
  // right after a game resumed unless that game was the same challenge.
  bool challenge_dealt =
      play.challenge.empty() || (resumed != nullptr && resumed->game.challenge == play.challenge);
  // The game being played, kept out of the loop for the end of input.
  std::optional<Game> game;
  bool in_play = false;
  try {
    for (;;) {
      in_play = false;
      game.reset();
      bool over = false;
      if (resumed) {
        // Played on from its turn in progress, in its own colours.
        game = std::move(resumed->game);
        over = resumed->over;
        resumed = nullptr;
        if (!game->colours.empty()) console.set_chosen_colours(game->colours);
      } else {
        if (!challenge_dealt) {
          challenge_dealt = true;
          game = deal_challenge_game(console, rng, play.challenge, play.strict);
        } else if (play.today) {
          game = start_day_game(console, rng, seed_source, play, needs, played_today);
        } else {
          game = start_game(console, rng, seed_source, play);
        }
        if (!game) return 0;
        game->identity = fresh_game_identity();
        if (keeper) {
          const std::int64_t now = needs.clock ? needs.clock() : std::time(nullptr);
          keeper->began(kept_of(console, *game, now));
        }
      }
      leave_kept_line(console, keeper);
      in_play = true;
      GameEnd end = GameEnd::Over;
      if (over) {
        console.make_room(kCompactScreenColumns, kCompactScreenRows);
        draw_game_screen(console, game->state, game->board, game->strict);
        console.write(kWordPrompt);
        console.write(kFivePasses);
      } else {
        end = play_game(console, rng, *game, before_acting);
      }
      in_play = false;  // each end below keeps the game as it should
      switch (end) {
        case GameEnd::Quit: {
          given_up();
          // The day's game given up goes on the shell's screen as any
          // result of the day does; with a keeper, any other says whether
          // it was recorded.
          const std::optional<GameRecord> kept = keep_given_up(console, record, *game);
          if (kept && game->day) {
            console.leave_on_exit(share_text(*kept));
          } else if (keeper != nullptr) {
            console.leave_on_exit(kept && record ? "SPIRALETTO: partita abbandonata, registrata "
                                                   "come abbandonata."
                                                 : "SPIRALETTO: partita abbandonata prima della "
                                                   "prima mossa: non è nel registro.");
          }
          ended();
          return 0;
        }
        case GameEnd::Abandoned:  // the colour menu clears the screen next
          given_up();
          if (keeper != nullptr) console.leave_on_exit("");
          remember(*game, keep_given_up(console, record, *game));
          ended();
          continue;
        case GameEnd::Over: {
          GameRecord kept = game_record(*game, outcome_by_totals(game->state), std::time(nullptr));
          FinishedReview reviewed(*game, kept.time);
          // The share text shows the review's share, and the record keeps
          // it: both take it from the one review, as R does.
          if (game->day || record) kept.review_percent = reviewed.percent();
          remember(*game, kept);
          const auto keep = [&] {
            keep_record(console, record, kept);
            ended();
          };
          const std::string share = game->day ? share_text(kept) : std::string();
          const auto review = [&reviewed] { return reviewed.text(); };
          const std::optional<std::string> code = game_code(*game);
          if (code) kept.code = *code;
          const std::string answered = challenge_end_text(*game, code);
          // The day's share text stands on the shell as it is; its game's
          // code is in the record, for --rivedi.
          const std::string shell = !answered.empty()    ? answered
                                    : code && !game->day ? code_line(*code)
                                                         : std::string();
          // On a terminal the end screen shows it too, under the result; in
          // plain mode an ordinary game's transcript and standard error stay
          // as they were (--rivedi and the record give its code).
          const std::string shown =
              !answered.empty() || !console.shows_extras() || game->day ? answered : shell;
          if (!finish_game(console, game->state, keep, share, review, shown, shell)) return 0;
          continue;
        }
      }
    }
  } catch (const EndOfInput&) {
    console.write("\n");
    // The day's game is taken from its first Board: where no keeper holds
    // it to resume, the end of input gives it up, as "u" would.
    if (in_play && game->day && (keeper == nullptr || !keeper->keeping())) {
      keep_given_up(console, record, *game);
    }
    return 0;
  }
}

namespace {

// The intro screen; false when input ended there.
bool intro(Console& console) {
  try {
    show_intro_screen(console);
    return true;
  } catch (const EndOfInput&) {
    console.write("\n");
    return false;
  }
}

}  // namespace

int run_program(Console& console, Random& rng, const SeedSource& seed_source,
                const RecordSink& record, const PlayOptions& play, const GameDependencies& needs) {
  if (!intro(console)) return 0;
  return run_games(console, rng, seed_source, record, nullptr, play, nullptr, needs);
}

namespace {

// The offer of a kept game: where it stood, what kind of game it is, and
// the options of this start that it does not follow.
CutGame offer_of(const Game& game, std::int64_t began, const PlayOptions& play) {
  const GameState& state = game.state;
  CutGame offer;
  offer.level = state.level;
  offer.level_name = state.level_record().name;
  offer.turn = state.screen_turn();
  offer.player_total = state.player.total;
  offer.computer_total = state.computer.total;
  offer.began = began;
  if (game.day) {
    offer.kind = "la partita del giorno " + day_words(*game.day);
    offer.once_only = true;
  } else if (game.practice_of) {
    offer.kind = "allenamento sul tabellone del giorno " + day_words(*game.practice_of);
  } else if (!game.challenge.empty()) {
    offer.kind = std::string("una sfida") + (game.strict ? ", con le sole parole che contano" : "");
  } else {
    offer.kind = game.strict ? "normale, con le sole parole che contano (rigorosa)" : "normale";
  }
  if (play.strict) offer.options_ignored = "--rigoroso";
  if (play.today) {
    offer.options_ignored += std::string(offer.options_ignored.empty() ? "" : " e ") + "--oggi";
  }
  return offer;
}

}  // namespace

int run_program(Console& live, GameKeeper& keeper, Random& rng, const SeedSource& seed_source,
                const RecordSink& record, const PlayOptions& play, const GameDependencies& needs) {
  KeeperNotices console(live, keeper);
  if (!intro(console)) return 0;
  std::optional<RebuiltGame> resumed;
  try {
    std::optional<KeptGame> kept = keeper.kept_game();
    if (kept) {
      auto rebuilt = rebuild_game(*kept, rng);
      if (const auto* why = std::get_if<std::string>(&rebuilt)) {
        keeper.refuse(*why);
      } else {
        RebuiltGame& game = std::get<RebuiltGame>(rebuilt);
        // A cut day's game is still the day's: this copy holds the day from
        // its offer on, as the copy that deals it does, so that a copy
        // started meanwhile with --oggi plays practice, not a second day.
        if (game.game.day && needs.take_day) needs.take_day();
        bool take = false;
        if (!game.given_up) {
          take = offer_cut_game(console, offer_of(game.game, kept->began, play));
        }
        if (take) {
          resumed = std::move(game);
        } else {
          // Given up: recorded as "nuovo" would have, once, and gone.
          if (!game.given_up) keeper.event({GameEvent::Kind::GiveUp, {}, {}, 0});
          if (record && kept_when_given_up(game.game)) {
            const std::int64_t now = needs.clock ? needs.clock() : std::time(nullptr);
            if (const auto notice = record(game_record(game.game, Outcome::GivenUp, now))) {
              console.notice_before_clear(*notice);
            }
          }
          keeper.ended();
          for (const std::string& line : keeper.notices()) console.notice_before_clear(line);
        }
      }
    }
  } catch (const EndOfInput&) {  // at the offer: the game stays kept
    console.write("\n");
    return 0;
  }
  return run_games(console, rng, seed_source, record, &keeper, play, resumed ? &*resumed : nullptr,
                   needs);
}

}  // namespace spiraletto
