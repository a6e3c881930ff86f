// The game loop: games one after another from the menus to the result.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/console.h"
#include "game/board.h"
#include "game/dealing.h"
#include "game/game_state.h"
#include "game/random.h"
#include "record/record.h"
#include "recovery/keeper.h"

namespace spiraletto {

// Gives the seed of the next Board: the clock in seconds, in play.
using SeedSource = std::function<unsigned()>;

// The seed of a Board filled now.
unsigned clock_seed();

// The time now, in seconds since 1970 UTC; the board of the day's date is
// read from it.
using WallClock = std::function<std::int64_t()>;

// The game of a day (YYYYMMDD) that the player's record already holds.
using DayGameLookup = std::function<std::optional<GameRecord>(std::uint32_t day)>;

// How the games of this run are played, as the command line asks.
struct PlayOptions {
  bool strict = false;    // words that count only: any other is refused with its reason
  bool today = false;     // the board of the day
  bool no_mouse = false;  // clicks never reported: the terminal's own selection stays
  // A friend's challenge code (checked playable): the first game is dealt
  // from it; the games after it as usual.
  std::string challenge;
};

// What the games ask of the world around them, beside the console and the
// random generator: the time, and the days that the record already holds.
// Tests give their own.
struct GameDependencies {
  WallClock clock;          // empty: the system's clock
  DayGameLookup day_games;  // empty: no day's game recorded
  // Takes the day's game for this copy of the program, right before its
  // Board is dealt; false: another copy is playing it.  Empty: always taken.
  std::function<bool()> take_day;
};

// A new game's identity: 64 random bits from the system, never 0, drawn
// apart from the game's generator (which it does not touch).
std::uint64_t fresh_game_identity();

// One game being played: the loop owns all of it; nothing outlives the game.
struct Game {
  GameState state;
  Board board;
  LetterInventory inventory;
  unsigned seed = 0;                 // the Board's seed: the same seed deals the same Board
  bool strict = false;               // played on known words only
  std::optional<std::uint32_t> day;  // YYYYMMDD when this is the board of the day's game
  // YYYYMMDD when this is practice on that day's Board (then `day` is empty).
  std::optional<std::uint32_t> practice_of;
  // Drawn when the game is dealt: whatever keeps the game keys it by this,
  // so that keeping it again is harmless.
  std::uint64_t identity = 0;
  bool italian_dictionary = false;  // the Italian dictionary counted for known words
  bool lexicon = false;             // the lexicon of singular nouns counted (strict play)
  // One mark per turn played: the player's points against the computer's
  // (see today/today.h), for the day's share text.
  std::string turn_marks;
  std::vector<PlayedMove> moves;  // the player's committed moves, for the review
  // The player's total at the end of each turn played, for the game's
  // challenge code.
  std::vector<int> turn_totals;
  // The friend's challenge code this game was dealt from; empty for any other.
  std::string challenge;
  std::string colours;  // the colour pair chosen at the colour menu

  bool operator==(const Game&) const = default;
};

enum class GameEnd { Quit, Abandoned, Over };

// A new Board (filled and seeded from `seed_source` before any menu), the
// colour menu and the main menu, then a fresh GameState for the chosen level,
// played as `play` asks.  nullopt when the main menu's exit was chosen.
std::optional<Game> start_game(Console& console, Random& rng, const SeedSource& seed_source,
                               const PlayOptions& play = {});

// The board of the day (`play.today`): the Board of the local date (by
// `needs.clock`) at the day's level, dealt before any menu, then the colour
// menu and a line naming the day's Board and level in place of the main
// menu.  On a day whose game is already recorded (`needs.day_games`) or was
// played in this run (`played`), that game's result and share text, and the
// offer to play the Board again as practice: a game by the same words that
// is not the day's.  nullopt when the player declines it.  A clock out of the
// years 2000 to 9999 deals an ordinary game, with a notice.  `before_deal`
// runs right before the Board is dealt, after the offer: the answers from
// there on are the game's.
std::optional<Game> start_day_game(Console& console, Random& rng, const SeedSource& seed_source,
                                   const PlayOptions& play, const GameDependencies& needs,
                                   const std::optional<GameRecord>& played = std::nullopt,
                                   const std::function<void()>& before_deal = {});

// A friend's challenge: the Board, level and words of the code `code`, then
// the colour menu and, in place of the main menu, what the challenge deals
// and the friend's total.  nullopt when the code cannot be played here.
// `strict_asked`: the command line asked for strict play, which a challenge
// follows only where the code does; the heading says so when it does not.
std::optional<Game> deal_challenge_game(Console& console, Random& rng, const std::string& code,
                                        bool strict_asked);

// The challenge code of a finished game, to send to a friend; nullopt for
// practice on the day's Board (the day's Board stays the day's).
std::optional<std::string> game_code(const Game& game);

// What a finished challenge game adds under its result: the verdict and the
// reply code, one per line; empty for a game that answered no challenge.
std::string challenge_end_text(const Game& game, const std::optional<std::string>& code);

// The line of a game's challenge code, as the shell and --rivedi show it.
std::string code_line(std::string_view code);

// The day's game of `day` as it was dealt, without asking the record: the
// Board of the day, the colour menu and the day line.  `practice` deals it
// as a game on the same Board, level and words that is not the day's.
Game deal_day_game(Console& console, Random& rng, std::uint32_t day, bool practice);

// Whether a game given up ("nuovo", "u", or declined when offered again
// after it was cut short) leaves a record: once the player has moved, and
// the day's game from its first Board on, since the day is taken when its
// Board is first shown.
bool kept_when_given_up(const Game& game);

// The record of a game that ended with `outcome` at `time`, with all the
// game keeps beside its GameState.
GameRecord game_record(const Game& game, Outcome outcome, std::int64_t time);

// The turns of one game: screen, end checks, the player's turn, the
// computer's turn, until the game is over, abandoned ("nuovo") or the
// program quit ("u").
// `before_acting` is told each event of the game before it acts on it.
GameEnd play_game(Console& console, Random& rng, Game& game,
                  const std::function<void(const GameEvent&)>& before_acting = {});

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
// false.  A game of the day shows its `share` text under the result and
// leaves it, in place of result_line, on the shell's screen.  Where the
// console offers it (a terminal), and `review` is given, the question names a
// third answer, "R", which writes what `review` gives and asks again.
// `shown` (a challenge's verdict and reply code) stands under the result
// where the console shows extras, else goes out as notices (standard error
// in plain mode); `shell` (lines such as the game's challenge code) goes on
// the shell's screen under the rest.
bool finish_game(Console& console, const GameState& game,
                 const std::function<void()>& after_result = {}, std::string_view share = {},
                 const std::function<std::string()>& review = {}, std::string_view shown = {},
                 std::string_view shell = {});

// A kept game rebuilt by applying its events with the rules' functions.
struct RebuiltGame {
  Game game;
  bool over = false;      // ended by a move after five passes: its result is next
  bool given_up = false;  // its last event gave it up
};

// Deals `kept` again from its Dealing and level (with `rng`, which goes on
// from there as the uncut game's did) and applies its events in order, with
// the game screen's counts taken before each as the screen takes them, and
// the computer's turn after each committed move.  Gives why not, in Italian,
// for an event that the rules refuse, one after the game's end or its
// giving up, or a move whose points differ from those it kept.
std::variant<RebuiltGame, std::string> rebuild_game(const KeptGame& kept, Random& rng);

// From after the intro screen to the end of the program: plays games one
// after another.  Returns the exit status (always 0).  End of input ends it
// cleanly: "\n" is written and 0 returned.
// Every game that ends with a result, and every game given up ("nuovo" or
// "u") that kept_when_given_up keeps, goes to `record`; a game cut short by
// end of input does not (the keeper holds it).  When `record` fails, the
// console's notice says so and play goes on.  An empty `record` records
// nothing.  A `keeper` is told each game's deal, its events before they act,
// and its end for good; a game cut short by end of input is never ended for
// it.  Every new game is played as `play` asks, with `needs`; `resumed`, when
// given, is played on first, from its turn in progress.
int run_games(Console& console, Random& rng, const SeedSource& seed_source,
              const RecordSink& record = {}, GameKeeper* keeper = nullptr,
              const PlayOptions& play = {}, RebuiltGame* resumed = nullptr,
              const GameDependencies& needs = {});

// How `game` was dealt.
Dealing dealing_of(const Game& game);

// The whole program: the intro once, then run_games.
int run_program(Console& console, Random& rng, const SeedSource& seed_source,
                const RecordSink& record = {}, const PlayOptions& play = {},
                const GameDependencies& needs = {});

// The whole program with a keeper: the intro once, then the keeper's game
// cut short (rebuilt and offered; given up, settled), then run_games.  A
// cut day's game takes the day (`needs.take_day`) before it is offered.
int run_program(Console& live, GameKeeper& keeper, Random& rng, const SeedSource& seed_source,
                const RecordSink& record = {}, const PlayOptions& play = {},
                const GameDependencies& needs = {});

}  // namespace spiraletto
