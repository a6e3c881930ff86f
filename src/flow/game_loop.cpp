#include <ctime>
#include <optional>
#include <string>

#include "computer/computer.h"
#include "console/screens.h"
#include "flow/flow.h"
#include "game/board.h"
#include "game/game_screen.h"
#include "game/game_state.h"
#include "player/player.h"
#include "review/review.h"

namespace spiraletto {

namespace {

// A game has at most sixteen turns: the screen of counter 17 ends it.
constexpr int kLastTurn = 16;

// The window a game screen needs to be read: a Board row is 151 columns; the
// screen is 35 lines, and the turn writes up to 8 more under it before the
// next screen (the question, the word's line, the two position lines, a
// rejected line's message and its pause, each after the answer's line end).
constexpr int kGameScreenColumns = 151;
constexpr int kGameScreenRows = 43;

// Keeps the game in the player's record.  A record that cannot be kept costs
// the game nothing: one line says so, and play goes on.  When the next
// screen clears at once, the line waits to be read.
void keep_record(Console& console, const RecordSink& record, const Game& game, Outcome outcome,
                 bool clear_follows = false) {
  if (!record) return;
  const std::int64_t now = std::time(nullptr);
  GameRecord kept = record_of(game.state, game.seed, outcome, now);
  kept.strict = game.strict;
  kept.day = game.day;
  kept.moves = game.moves;
  if (const std::optional<std::string> notice = record(kept)) {
    if (clear_follows) {
      console.notice_before_clear(*notice);
    } else {
      console.notice(*notice);
    }
  }
}

// A game given up before the player's first move leaves no record.
void keep_given_up(Console& console, const RecordSink& record, const Game& game,
                   bool clear_follows = false) {
  if (!game.state.player.last_move.empty()) {
    keep_record(console, record, game, Outcome::GivenUp, clear_follows);
  }
}

// Keeps the move the player just committed, for the review of the game.
void note_player_move(Game& game) {
  const SideState& player = game.state.player;
  const bool pass = player.last_move == kPass;
  game.moves.push_back(
      {player.last_move, pass ? PositionList{} : game.state.player_word_positions});
}

// The review of a game just finished, as the player reads it.
std::string review_of_game(const Game& game) {
  const std::optional<Review> review = review_game(game_log_of(game));
  if (!review) return " Questa partita non si può rivedere.\n";
  return review_text(*review);
}

}  // namespace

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
  if (game.player.last_move == kPass && game.computer.last_move == kPass) {
    console.write("\n\n FINE PARTITA, ENTRAMBI I GIOCATORI HANNO CHIESTO PASSO!");
    return true;
  }
  if (game.letters_on_board == 0) {
    console.write("\n\n FINE PARTITA PER ESAURIMENTO LETTERE NEL TABELLONE!");
    if (game.board_emptied_by == BoardEmptiedBy::Player) {
      console.write("\n IL GIOCATORE HA RICEVUTO IL BONUS ZERO LETTERE DI 100 PUNTI!");
    } else if (game.board_emptied_by == BoardEmptiedBy::Computer) {
      console.write("\n IL COMPUTER HA RICEVUTO IL BONUS ZERO LETTERE DI 100 PUNTI!");
    }
    return true;
  }
  if (game.turn_counter >= kLastTurn + 1) {
    console.write("\n\n ATTENZIONE! Non si puo' giocare piu' di 16 turni.");
    console.write("\n Si consiglia al giocatore di usare in media parole piu' lunghe!");
    return true;
  }
  return false;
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
                 const std::function<std::string()>& review) {
  if (game.player.total == game.computer.total) {
    console.write("\n\n GIOCATORE E COMPUTER HANNO PAREGGIATO!");
  } else if (game.player.total > game.computer.total) {
    console.write("\n\n HA VINTO IL GIOCATORE!");
  } else {
    console.write("\n\n HA VINTO IL COMPUTER!");
  }
  console.leave_on_exit(result_line(game));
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
  for (;;) {
    console.make_room(kGameScreenColumns, kGameScreenRows);
    draw_game_screen(console, game.state, game.board);
    if (check_game_end(console, game.state)) return GameEnd::Over;
    switch (player_turn(console, game.state, game.board, game.inventory)) {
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
        computer_turn(game.state, game.board, game.inventory, rng);
        continue;
    }
  }
}

unsigned clock_seed() { return static_cast<unsigned>(std::time(nullptr)); }

int run_games(Console& console, Random& rng, const SeedSource& seed_source,
              const RecordSink& record, GameKeeper* keeper, const PlayOptions& play) {
  const auto ended = [keeper] {
    if (keeper) keeper->ended();
  };
  try {
    for (;;) {
      if (keeper) keeper->dealing();
      std::optional<Game> game = start_game(console, rng, seed_source, play);
      if (!game) return 0;
      if (keeper) keeper->began(*game);
      switch (play_game(console, rng, *game)) {
        case GameEnd::Quit:
          keep_given_up(console, record, *game);
          ended();
          return 0;
        case GameEnd::Abandoned:  // the colour menu clears the screen next
          keep_given_up(console, record, *game, true);
          ended();
          continue;
        case GameEnd::Over: {
          const auto keep = [&] {
            keep_record(console, record, *game, outcome_by_totals(game->state));
            ended();
          };
          const auto review = [&game] { return review_of_game(*game); };
          if (!finish_game(console, game->state, keep, review)) return 0;
          continue;
        }
      }
    }
  } catch (const EndOfInput&) {
    console.write("\n");
    return 0;
  }
}

int run_program(Console& console, Random& rng, const SeedSource& seed_source,
                const RecordSink& record, GameKeeper* keeper, const PlayOptions& play) {
  try {
    show_intro_screen(console);
  } catch (const EndOfInput&) {
    console.write("\n");
    return 0;
  }
  if (keeper) {
    if (const std::optional<int> status = keeper->resume(console, rng, seed_source, record)) {
      return *status;
    }
  }
  return run_games(console, rng, seed_source, record, keeper, play);
}

}  // namespace spiraletto
