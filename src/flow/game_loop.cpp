#include <sys/random.h>

#include <ctime>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "challenge/challenge.h"
#include "computer/computer.h"
#include "console/screens.h"
#include "flow/flow.h"
#include "game/board.h"
#include "game/game_screen.h"
#include "game/game_state.h"
#include "player/player.h"
#include "review/review.h"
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

// The game `dealing` describes, dealt again through the menus it showed.
std::optional<Game> deal_again(Console& console, Random& rng, const Dealing& dealing) {
  std::optional<Game> game;
  if (dealing.way == WayIn::Challenge) {
    game = deal_challenge_game(console, rng, dealing.challenge);
  } else if (dealing.way == WayIn::Ordinary || !dealing.day) {
    PlayOptions as_begun;
    as_begun.strict = dealing.strict;
    game = start_game(
        console, rng, [seed = dealing.seed] { return seed; }, as_begun);
  } else {
    game = deal_day_game(console, rng, *dealing.day, dealing.way == WayIn::Practice);
  }
  if (game) game->identity = dealing.identity;
  return game;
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

GameEnd play_game(Console& console, Random& rng, Game& game) {
  // A friend's challenge races the player's total against the friend's.
  const std::optional<Challenge> challenge =
      game.challenge.empty() ? std::nullopt : read_challenge(game.challenge);
  const WordRules rules{game.strict, &italian_dictionary()};
  const TurnRules turn{game.day.has_value()};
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
        const int turn_before = game.state.turn_counter;
        computer_turn(game.state, game.board, game.inventory, rng);
        // Both sides passed: the turn was not played to its end.
        if (game.state.turn_counter != turn_before) {
          game.turn_totals.push_back(game.state.player.total);
        }
        game.turn_marks +=
            turn_mark(game.state.player.last_move == kPass, game.state.player.total - player_before,
                      game.state.computer.total - computer_before);
        continue;
    }
  }
}

unsigned clock_seed() { return static_cast<unsigned>(std::time(nullptr)); }

int run_games(Console& console, Random& rng, const SeedSource& seed_source,
              const RecordSink& record, GameKeeper* keeper, const PlayOptions& play,
              const Dealing* resumed, const GameDependencies& needs) {
  const auto ended = [keeper] {
    if (keeper) keeper->ended();
  };
  // The day's game of this run, so that it is played once even when the
  // record is off.
  std::optional<GameRecord> played_today;
  const auto remember = [&played_today](const Game& game, std::optional<GameRecord> kept) {
    if (game.day && kept) played_today = std::move(kept);
  };
  // The friend's challenge is dealt once, first, or right after a game
  // resumed unless that game was the same challenge.
  bool challenge_dealt = resumed != nullptr && resumed->challenge == play.challenge;
  try {
    for (;;) {
      // The answers from the Board's deal on are the game's: a practice
      // game's offer, before it, is not.
      const auto dealing = [keeper] {
        if (keeper) keeper->dealing();
      };
      // A resumed game is dealt as it was first dealt; the games after it as
      // the command line asks.
      std::optional<Game> game;
      if (!play.challenge.empty() && !challenge_dealt && !resumed) {
        challenge_dealt = true;
        dealing();
        game = deal_challenge_game(console, rng, play.challenge);
      } else if (play.today && !resumed) {
        game = start_day_game(console, rng, seed_source, play, needs, played_today, dealing);
      } else {
        dealing();
        game = resumed ? deal_again(console, rng, *resumed)
                       : start_game(console, rng, seed_source, play);
      }
      if (!game) return 0;
      if (!resumed) game->identity = fresh_game_identity();
      resumed = nullptr;
      if (keeper) keeper->began(*game);
      switch (play_game(console, rng, *game)) {
        case GameEnd::Quit:
          // The day's game given up goes on the shell's screen as any
          // result of the day does.
          if (const std::optional<GameRecord> kept = keep_given_up(console, record, *game);
              kept && game->day) {
            console.leave_on_exit(share_text(*kept));
          }
          ended();
          return 0;
        case GameEnd::Abandoned:  // the colour menu clears the screen next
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
          if (!finish_game(console, game->state, keep, share, review, answered, shell)) return 0;
          continue;
        }
      }
    }
  } catch (const EndOfInput&) {
    console.write("\n");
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

int run_program(GameKeeper& keeper, Random& rng, const SeedSource& seed_source,
                const RecordSink& record, const PlayOptions& play, const GameDependencies& needs) {
  Console& console = keeper.console();
  if (!intro(console)) return 0;
  try {
    if (const std::optional<int> status = keeper.resume(rng, seed_source, record, play, needs)) {
      return *status;
    }
  } catch (const EndOfInput&) {  // at the keeper's offer
    console.write("\n");
    return 0;
  }
  return run_games(console, rng, seed_source, record, &keeper, play, nullptr, needs);
}

}  // namespace spiraletto
