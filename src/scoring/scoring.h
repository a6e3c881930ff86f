// Scoring: the word score of a placement and the seven bonuses, for both sides,
// and how a move's points reach the totals.
#pragma once

#include <cmath>
#include <span>
#include <string_view>

#include "game/board.h"
#include "game/game_state.h"

namespace spiraletto {

// ---- Word score ----------------------------------------------------------

// Straight-line distance in cells between two Positions; no axis is weighted.
double hop_distance(Position a, Position b);

// Sum of the hop distances over consecutive Positions, added in letter order.
double path_length(std::span<const Position> positions);

// floor(K * (n - 1)^2 / path).  REQUIRES: 2 <= n <= 10, path > 0 (a
// placement's path is at least n - 1; a bound may pass any shorter one).
int word_score(int letters, double path, int scoring_constant);

// Adds the move's zigzags (letters - 1) to the side's count while the turn
// counter is 8 or less.  An empty `word` (a pass or no move) adds nothing.
void add_zigzags(GameState& game, Side side, std::string_view word);

// ---- Bonuses ---------------------------------------------------------------

// 30 for every Q, 20 for every H, 10 for every Z.
int rare_letter_bonus(std::string_view word);

// How many Positions end in the digit 5 or 8 (is_bonus_position).
int position_bonus_count(std::span<const Position> positions);

// The most bonus Positions one word may hold where they pay: a player's
// line with more is refused, a computer's placement with more dropped.
inline constexpr int kMaxPositionBonuses = 5;

// Whether `level` pays the position bonus: IPER-ARDUO only.  Below it the
// count is neither made nor shown.
inline constexpr bool pays_position_bonus(int level) { return level == kLevelCount; }

// Whether a word with `count` bonus Positions is refused at `level`.
inline constexpr bool too_many_position_bonuses(int level, int count) {
  return pays_position_bonus(level) && count > kMaxPositionBonuses;
}

// The position bonus of a word with `count` bonus Positions: 10 points
// each where the level pays it, else 0.
inline constexpr int position_bonus_points(int level, int count) {
  return pays_position_bonus(level) ? 10 * count : 0;
}

// Whether the hop from `a` to `b` reads the right way: east, south-east or
// south, or north-east; that is, to a column on the right, or straight
// south.  Worked out without a branch: the computer's search scores every
// placement it finds, and the hops fall at random.
inline constexpr bool is_oriented(Position a, Position b) {
  const int ra = row_of(a), ca = column_of(a), rb = row_of(b), cb = column_of(b);
  return (static_cast<int>(cb > ca) | (static_cast<int>(rb > ra) & static_cast<int>(cb == ca))) !=
         0;
}

// Whether `level` pays the reading-direction bonus: levels 6 to 8.
inline constexpr bool pays_reading_direction(int level) { return level >= 6; }

// The reading-direction bonus of a word of `letters` letters of which
// `oriented` hops are oriented: where the level pays it, floor(level *
// (oriented + 1) / letters), the real quotient first, and 0 when no hop is
// oriented; else 0.
inline int reading_direction_points(int level, int oriented, int letters) {
  if (!pays_reading_direction(level) || oriented == 0) return 0;
  const double share = static_cast<double>(oriented + 1) / static_cast<double>(letters);
  return static_cast<int>(std::floor(share * level));
}

// The reading-direction bonus of a word on `positions`
// (reading_direction_points over its oriented hops).
int reading_direction_bonus(std::span<const Position> positions, int level);

// The part of a move's points that its cells decide, alike for both sides:
// the word score, the position bonus and the reading-direction bonus.  The
// rest of what a move earns depends on its word and the game alone.
int placement_points(std::span<const Position> positions, int level);

// 0, 2 or 5 by the word's and the Board's majorities of vowels and consonants.
int compensation_value(std::string_view word, int board_vowels, int board_consonants);

// Whether the side that is behind may have the compensation bonus now.
// Player: before its move is scored.  Computer: after the player's move left.
bool player_may_have_compensation(const GameState& game);
bool computer_may_have_compensation(const GameState& game);

// Scores the player's accepted word (the caller has refused more than five
// position-bonus letters) and books it: move points, position-bonus count,
// dictionary bonus, compensation bonus, zigzags and total.  Reads the counts of
// the last game screen; the letters leave the Board afterwards
// (take_player_word).
void score_player_move(GameState& game, std::string_view word, std::span<const Position> positions);

// What the player's move adds to the player's total in `game`: move points
// (word score, position, rare-letter, reading-direction and zero-letters
// bonuses) plus the dictionary bonus and the compensation that the player's
// scoring gives it.  Scored by score_player_move on a copy of `game`, which
// stays as it is.  REQUIRES: Positions distinct, holding the word's letters.
int player_move_gain(const GameState& game, std::string_view word,
                     std::span<const Position> positions);

struct CandidateScore {
  int value = 0;                 // candidate value, compensation included
  int compensation = 0;          // 0, 2 or 5
  int position_bonus_count = 0;  // level 8 only
};

// Values one placement of a candidate word for the computer; changes nothing.
CandidateScore score_candidate(const GameState& game, std::string_view word,
                               std::span<const Position> positions);

// Whether the computer's word of this turn earns the dictionary bonus: the end
// game, right after the player's pass, level 4 or higher, not given yet.
bool computer_earns_dictionary_bonus(const GameState& game, bool found_word);

// The computer's decided move, as settle_computer_move books it.
struct ComputerMove {
  enum class Kind { Word, Pass, Empty };
  Kind kind = Kind::Pass;
  std::string_view word;  // Kind::Word only
  int move_points = 0;    // candidate value less compensation
  int compensation = 0;
  int position_bonus_count = 0;
  int dictionary_bonus = 0;  // 50 when computer_earns_dictionary_bonus held
};

// Books the computer's move after the Board was updated: its last move
// ("passo" for a pass, empty text for the empty entry), move points,
// compensation, position-bonus count and dictionary bonus; its zigzags; in the
// turn whose counter is 8 the zigzag bonus of both sides; and the totals.
void settle_computer_move(GameState& game, const ComputerMove& move);

// Sets the zigzag multiplier and both zigzag bonuses from the zigzag counts.
void award_zigzag_bonus(GameState& game);

}  // namespace spiraletto
