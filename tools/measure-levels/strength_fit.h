// The ratings of the levels by maximum likelihood: one rating for each level
// as the computer plays it and one for each level as it plays the player's
// side, on one logistic scale (400 points: ten to one), a draw counting half.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace spiraletto::measure {

// The games of one player's level against one computer's level.
struct PairScore {
  double games = 0;
  double player_points = 0;  // a win 1, a draw 0.5
};

// scores[i][j]: the player's side at level i + 1 against the computer at
// level j + 1; every row as long as the table.
using ScoreTable = std::vector<std::vector<PairScore>>;

struct Rated {
  double rating = 0;
  double half_width = 0;  // of the 95% interval
};

struct StrengthFit {
  std::vector<Rated> computer;  // the anchor's half-width is 0
  std::vector<Rated> player;
  int iterations = 0;
};

inline constexpr double kAnchorRating = 1000.0;  // the computer's first level

// The expected score of a side rated `rating` against one rated `opponent`.
double expected_score(double rating, double opponent);

// Fits the ratings (the computer's first level held at kAnchorRating) by
// Newton's method on the log-likelihood; the intervals from the inverse of
// the observed information at the maximum.  nullopt with `why` set when
// there is no finite maximum: a level without games, or a side that won or
// lost every game it played.
std::optional<StrengthFit> fit_strength(const ScoreTable& scores, std::string* why = nullptr);

}  // namespace spiraletto::measure
