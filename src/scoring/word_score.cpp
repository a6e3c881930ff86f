/*
 * Measures the path that a word takes over the Board, turns it into points that fall as the path
 * grows, and keeps each side's zigzag count.
 */
#include <cmath>

#include "scoring/scoring.h"

namespace spiraletto {

double hop_distance(Position a, Position b) {
  const int dr = row_of(b) - row_of(a);
  const int dc = column_of(b) - column_of(a);
  return std::sqrt(static_cast<double>(dc * dc + dr * dr));
}

double path_length(std::span<const Position> positions) {
  double path = 0.0;
  for (std::size_t i = 1; i < positions.size(); ++i)
    path += hop_distance(positions[i - 1], positions[i]);
  return path;
}

// With a constant of 10, four letters on a path of 3 give 90 / 3 = 30; three diagonal hops, about
// 4.24, give 21.
int word_score(int letters, double path, int scoring_constant) {
  const int numerator = scoring_constant * (letters - 1) * (letters - 1);
  return static_cast<int>(std::floor(numerator / path));
}

void add_zigzags(GameState& game, Side side, std::string_view word) {
  // Only the words of the first eight turns count towards the zigzag bonus.
  if (word.empty() || game.turn_counter > 8) return;
  game.side(side).zigzag_count += static_cast<int>(word.size()) - 1;
}

}  // namespace spiraletto
