// The game loop: games one after another from the menus to the result.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "game/board.h"
#include "game/game_state.h"
#include "game/random.h"
#include "record/record.h"

namespace spiraletto {

// Gives the seed of the next Board: the clock in seconds, in play.
using SeedSource = std::function<unsigned()>;

// The seed of a Board filled now.
unsigned clock_seed();

// How the games of this run are played, as the command line asks.
struct PlayOptions {
  bool strict = false;  // known words only: a word that no dictionary knows is refused
  bool today = false;   // the board of the day
};

// One game being played: the loop owns all of it; nothing outlives the game.
struct Game {
  GameState state;
  Board board;
  LetterInventory inventory;
  unsigned seed = 0;                 // the Board's seed: the same seed deals the same Board
  bool strict = false;               // played on known words only
  std::optional<std::uint32_t> day;  // YYYYMMDD when this is the board of the day's game
  std::vector<PlayedMove> moves;     // the player's committed moves, for the review

  bool operator==(const Game&) const = default;
};

enum class GameEnd { Quit, Abandoned, Over };

// Keeps the game in progress beyond the life of the program, so that a game
// cut short (a closed window, a signal, a crash) can be resumed at the next
// start; the real one lives in recovery/.  The loop only tells it where each
// game stands, and plays the games through the console it provides.
class GameKeeper {
 public:
  virtual ~GameKeeper() = default;
  // Once, right after the intro screen: may offer a game cut short back to
  // the player.  When the player takes it, the keeper plays it on from where
  // it stood, through run_games with these arguments and itself, so the
  // games after it follow as usual, and gives run_games' exit status;
  // otherwise nullopt, and the games start as usual.
  virtual std::optional<int> resume(Console& console, Random& rng, const SeedSource& seed_source,
                                    const RecordSink& record) = 0;
  // A new Board is about to be dealt: the answers from here on belong to
  // the next game.
  virtual void dealing() = 0;
  // The level was chosen: the game is in progress.  `game` stays where it is
  // until the game ends or the program does.
  virtual void began(const Game& game) = 0;
  // The game is over for good: its result kept, given up ("nuovo") or the
  // program quit ("u").
  virtual void ended() = 0;
};

// A new Board (filled and seeded from `seed_source` before any menu), the
// colour menu and the main menu, then a fresh GameState for the chosen level,
// played as `play` asks.  nullopt when the main menu's exit was chosen.
std::optional<Game> start_game(Console& console, Random& rng, const SeedSource& seed_source,
                               const PlayOptions& play = {});

// The turns of one game: screen, end checks, the player's turn, the
// computer's turn, until the game is over, abandoned ("nuovo") or the
// program quit ("u").
GameEnd play_game(Console& console, Random& rng, Game& game);

// Right after a game screen, in order: both sides passed, the Board emptied
// (with the emptying side's zero-letters line), the sixteenth turn played.
// Writes why the game is over under the screen and gives true; else false.
bool check_game_end(Console& console, const GameState& game);

// The line about a finished game that stays on the shell's screen after the
// program, the player's points first: e.g. "SPIRALETTO: partita vinta 812 a
// 790, livello ALTO" (or "persa", or "pareggiata").
std::string result_line(const GameState& game);

// Writes the result, hands result_line to the console to leave on the
// shell's screen, calls `after_result` (the game's record is kept then,
// and its notice stands under the result) and asks whether to play again.
// Gives true for exactly "S" or "s"; any other answer writes "\n" and gives
// false.  Where the console offers it (a terminal), and `review` is given,
// the question names a third answer, "R", which writes what `review` gives
// and asks again.
bool finish_game(Console& console, const GameState& game,
                 const std::function<void()>& after_result = {},
                 const std::function<std::string()>& review = {});

// From after the intro screen to the end of the program: plays games one
// after another.  Returns the exit status (always 0).  End of input ends it
// cleanly: "\n" is written and 0 returned.
// Every game that ends with a result, and every game given up ("nuovo" or
// "u") after the player's first move, goes to `record`; a game cut short by
// end of input does not.  When `record` fails, the console's notice says so
// and play goes on.  An empty `record` records nothing.
// A `keeper` hears when each game is dealt, begins and ends for good; a game
// cut short by end of input is never ended for it.
// Every new game is played as `play` asks.
int run_games(Console& console, Random& rng, const SeedSource& seed_source,
              const RecordSink& record = {}, GameKeeper* keeper = nullptr,
              const PlayOptions& play = {});

// The whole program: the intro once, then the keeper's offer of a game cut
// short, then run_games.
int run_program(Console& console, Random& rng, const SeedSource& seed_source,
                const RecordSink& record = {}, GameKeeper* keeper = nullptr,
                const PlayOptions& play = {});

}  // namespace spiraletto
