/*
 * Fits one rating per level for the player's side and one for the computer's, by maximum
 * likelihood on the logistic curve that expected_score states in rating points. fit_strength first
 * refuses tables that cannot have a finite answer, then takes Newton steps: each pass builds the
 * gradient and the information matrix from the scores, and inverse turns them into a step. The
 * inverse of the last information matrix also gives the error margins. The work is done in natural
 * units and scaled to rating points at the end.
 */
#include "strength_fit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace spiraletto::measure {

namespace {

// Ratings per natural unit of the logistic: 400 / ln 10.
const double kScale = 400.0 / std::numbers::ln10;
constexpr double kZ95 = 1.959963984540054;
constexpr int kMaxIterations = 100;
constexpr double kTolerance = 1e-9;   // the largest step, in rating points
constexpr double kLongestStep = 2.0;  // natural units: about 350 points
constexpr double kRunaway = 1e5;      // a rating this far out has no finite maximum

using Matrix = std::vector<std::vector<double>>;

// The inverse of a symmetric positive-definite matrix, by Gauss-Jordan
// elimination; nullopt when it is singular.
std::optional<Matrix> inverse(Matrix a) {
  const std::size_t n = a.size();
  Matrix inv(n, std::vector<double>(n, 0.0));
  for (std::size_t i = 0; i < n; ++i) inv[i][i] = 1.0;
  for (std::size_t col = 0; col < n; ++col) {
    std::size_t pivot = col;
    for (std::size_t r = col + 1; r < n; ++r) {
      // Taking the largest entry left in the column as pivot keeps rounding errors small and
      // avoids dividing by a zero on the diagonal.
      if (std::abs(a[r][col]) > std::abs(a[pivot][col])) pivot = r;
    }
    if (std::abs(a[pivot][col]) < 1e-300) return std::nullopt;
    std::swap(a[pivot], a[col]);
    std::swap(inv[pivot], inv[col]);
    // Copied first, because the loop overwrites a[col][col] with 1; f below is copied for the same
    // reason.
    const double d = a[col][col];
    for (std::size_t k = 0; k < n; ++k) {
      a[col][k] /= d;
      inv[col][k] /= d;
    }
    for (std::size_t r = 0; r < n; ++r) {
      if (r == col || a[r][col] == 0.0) continue;
      const double f = a[r][col];
      for (std::size_t k = 0; k < n; ++k) {
        a[r][k] -= f * a[col][k];
        inv[r][k] -= f * inv[col][k];
      }
    }
  }
  return inv;
}

}  // namespace

// Equal ratings give 0.5, and 400 points ahead gives 1 / (1 + 0.1), about 0.91.
double expected_score(double rating, double opponent) {
  return 1.0 / (1.0 + std::pow(10.0, (opponent - rating) / 400.0));
}

std::optional<StrengthFit> fit_strength(const ScoreTable& scores, std::string* why) {
  const auto fail = [why](const char* text) -> std::optional<StrengthFit> {
    if (why != nullptr) *why = text;
    return std::nullopt;
  };
  const std::size_t n = scores.size();
  if (n == 0) return fail("no levels");
  for (const auto& row : scores) {
    if (row.size() != n) return fail("the table is not square");
  }
  // Parameters in natural units: the player's levels 0..n-1, then the
  // computer's levels 2..n at n..2n-2 (the first computer's level is 0).
  const std::size_t m = 2 * n - 1;
  const auto player_index = [](std::size_t i) { return i; };
  // Only differences of ratings enter the model, so one must be fixed or the matrix would be
  // singular. With n = 8, j = 1 maps to 8 and j = 7 to 14, the last of 15 parameters.
  const auto computer_index = [n](std::size_t j) -> std::optional<std::size_t> {
    if (j == 0) return std::nullopt;
    return n + j - 1;
  };
  // Adds up each level's games and points on both sides; the computer's points are the games less
  // the player's. A side with full or no points would push its rating to infinity. Passing does
  // not guarantee a finite fit, so the checks inside the loop are needed too.
  for (std::size_t i = 0; i < n; ++i) {
    double pg = 0;
    double pp = 0;
    double cg = 0;
    double cp = 0;
    for (std::size_t j = 0; j < n; ++j) {
      pg += scores[i][j].games;
      pp += scores[i][j].player_points;
      cg += scores[j][i].games;
      cp += scores[j][i].games - scores[j][i].player_points;
    }
    if (pg <= 0 || cg <= 0) return fail("a level has no games");
    if (pp <= 0 || pp >= pg || cp <= 0 || cp >= cg) {
      return fail("a side won or lost every game it played: no finite rating");
    }
  }

  std::vector<double> theta(m, 0.0);
  Matrix information;
  int iteration = 0;
  for (;; ++iteration) {
    std::vector<double> gradient(m, 0.0);
    information.assign(m, std::vector<double>(m, 0.0));
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = 0; j < n; ++j) {
        const PairScore& s = scores[i][j];
        if (s.games <= 0) continue;
        const std::size_t a = player_index(i);
        const std::optional<std::size_t> b = computer_index(j);
        const double diff = theta[a] - (b ? theta[*b] : 0.0);
        const double p = 1.0 / (1.0 + std::exp(-diff));
        // Points scored less points expected, and below it the weight of the games. For 120 points
        // in 200 games at equal ratings, p = 0.5, g = 20 and w = 50; were this the only pair, the
        // step would be 0.4 units, about 69 rating points.
        const double g = s.player_points - s.games * p;
        const double w = s.games * p * (1.0 - p);
        gradient[a] += g;
        information[a][a] += w;
        if (b) {
          // The computer's rating enters diff with a minus, hence the reversed sign here and in
          // the two cross terms.
          gradient[*b] -= g;
          information[*b][*b] += w;
          information[a][*b] -= w;
          information[*b][a] -= w;
        }
      }
    }
    if (iteration >= kMaxIterations) return fail("the fit did not converge");
    const std::optional<Matrix> inv = inverse(information);
    if (!inv) return fail("the games do not tie the levels together");
    std::vector<double> step(m, 0.0);
    double largest = 0;
    for (std::size_t r = 0; r < m; ++r) {
      for (std::size_t k = 0; k < m; ++k) step[r] += (*inv)[r][k] * gradient[k];
      largest = std::max(largest, std::abs(step[r]));
    }
    // A long first step from far away can overshoot; Newton's own steps
    // take over near the maximum.
    const double damping = largest > kLongestStep ? kLongestStep / largest : 1.0;
    // From here largest is the step really taken, in rating points, as kTolerance expects.
    largest *= damping * kScale;
    for (std::size_t r = 0; r < m; ++r) {
      theta[r] += damping * step[r];
      if (std::abs(theta[r]) * kScale > kRunaway)
        return fail("a rating ran away: no finite maximum");
    }
    if (largest < kTolerance) break;
  }
  // This matrix was built just before the last step, which moved each rating by less than
  // kTolerance, so it still serves for the margins.
  const std::optional<Matrix> covariance = inverse(information);
  if (!covariance) return fail("the games do not tie the levels together");

  StrengthFit fit;
  fit.iterations = iteration + 1;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t a = player_index(i);
    fit.player.push_back(
        {kAnchorRating + kScale * theta[a], kZ95 * kScale * std::sqrt((*covariance)[a][a])});
    const std::optional<std::size_t> b = computer_index(i);
    if (b) {
      fit.computer.push_back(
          {kAnchorRating + kScale * theta[*b], kZ95 * kScale * std::sqrt((*covariance)[*b][*b])});
    } else {
      // The fixed level has no error of its own; the other margins are relative to it.
      fit.computer.push_back({kAnchorRating, 0.0});
    }
  }
  return fit;
}

}  // namespace spiraletto::measure
