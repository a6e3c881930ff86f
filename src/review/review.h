// The review of a finished game: for every turn of the player, the move
// played and the exact best move that the Board offered at that turn, and
// the share of those best moves' points that the player took.  A game is a
// function of its Board's seed and the player's moves, so the review plays
// it again by the rules of a move (player/move.h) and the computer's own
// turn, and searches the best move at every prompt.  Never talks to the console: the text it
// gives is shown by whoever asked for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.h"
#include "review/best_move.h"

namespace spiraletto {

// What the review needs of one finished game: the game loop makes it of the
// game it has just played, the review's file and the record keep it.
struct GameLog {
  std::int64_t time = 0;  // when it ended: seconds since 1970 UTC, as its record says
  unsigned seed = 0;      // the Board's seed
  int level = 1;
  bool calibration = false;  // switched on at the first prompt
  int player_total = 0;      // the final totals: a replay that ends elsewhere is refused
  int computer_total = 0;
  std::vector<PlayedMove> moves;
  bool strict = false;  // played on known words only (--rigoroso)

  bool operator==(const GameLog&) const = default;
};

struct ReviewTurn {
  int turn = 0;         // the turn as the screen showed it (0 first)
  std::string move;     // the player's word, or "passo"
  int move_points = 0;  // as the score line showed them
  int gain = 0;         // what the move added to the player's total
  BestMove best;        // of the Board as it stood at that turn
  // False for a word the player confirmed that counts for nothing (neither
  // the Dictionary nor the lexicon holds it): its gain is left out of the
  // share.
  bool counts = true;
};

struct Review {
  std::int64_t time = 0;  // when the game ended, as its log says
  unsigned seed = 0;      // the Board's seed, which deals the same Board again
  int level = 1;
  bool strict = false;  // the same Board is dealt again for a strict game
  std::vector<ReviewTurn> turns;
  long player_points = 0;  // the sum of the gains of the turns whose move counts
  long best_points = 0;    // the sum of the best moves' points
  // The share, floored; 100 when nothing was on offer.  Never above 100:
  // the best move ranges over every word that counts.
  int percent = 100;
};

// Plays the log's game again and reviews every turn of the player.  nullopt
// when the moves do not replay to the log's totals (a game of another
// release's rules, a damaged log).
std::optional<Review> review_game(const GameLog& log);

// The share of the best moves that the player took in that game, in per
// cent; nullopt when the moves do not replay.
std::optional<int> review_percent(const GameLog& log);

// The review as the player reads it: a heading (the local date and time the
// game ended, its level, and the command that deals its Board again), one
// line per turn, the sums and the share.  Each line ends with "\n" and
// fits 80 columns: a best move too long for its line goes on under it.
std::string review_text(const Review& review);

// A game in which the player plays the best move at every turn (a pass
// when there is none) until it ends: for the benchmarks and the tests.
// Without moves if the game refused one of them.
GameLog best_play_log(unsigned seed, int level);

}  // namespace spiraletto
