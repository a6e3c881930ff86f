/*
 * Turns recorded games into a Glicko-2 rating and the level to suggest from it. rating_of_record
 * feeds parsed lines to RatingBuilder::add, which makes each game a one-game period against a
 * fixed opponent from the measured table and replaces the current rating with glicko_update's
 * result. Each update starts from the last, so the order of the records matters. suggest_level and
 * menu_hint then read the finished rating.
 */
#include "record/rating.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace spiraletto {

namespace {

// Glicko-2's scale: ratings per unit of its internal scale.
constexpr double kGlickoScale = 173.7178;

// Weight of a game, at most 1: the less certain the opponent's rating, the less it counts. A
// deviation of 350 (phi about 2.01) gives about 0.67.
double g_of(double phi) {
  return 1.0 / std::sqrt(1.0 + 3.0 * phi * phi / (std::numbers::pi * std::numbers::pi));
}

double e_of(double mu, double mu_j, double phi_j) {
  return 1.0 / (1.0 + std::exp(-g_of(phi_j) * (mu - mu_j)));
}

// The new volatility (step 5): the root of f by the Illinois algorithm.
double new_volatility(double phi, double sigma, double delta, double v, double tau) {
  // f works on x = ln(sigma squared), hence the exp(x / 2) at the end. tau must be above 0, since
  // f divides by its square.
  const double a = std::log(sigma * sigma);
  const auto f = [&](double x) {
    const double ex = std::exp(x);
    const double d = phi * phi + v + ex;
    return ex * (delta * delta - phi * phi - v - ex) / (2.0 * d * d) - (x - a) / (tau * tau);
  };
  double big_a = a;
  double big_b = 0;
  // The root must lie between big_a and big_b. When the logarithm's argument would not be
  // positive, big_b steps down from a by tau until f is no longer negative.
  if (delta * delta > phi * phi + v) {
    big_b = std::log(delta * delta - phi * phi - v);
  } else {
    int k = 1;
    while (f(a - k * tau) < 0) ++k;
    big_b = a - k * tau;
  }
  double f_a = f(big_a);
  double f_b = f(big_b);
  while (std::abs(big_b - big_a) > kGlickoEpsilon) {
    const double big_c = big_a + (big_a - big_b) * f_a / (f_b - f_a);
    const double f_c = f(big_c);
    // A sign change puts the root between big_b and big_c. Otherwise big_a stays, and halving its
    // f keeps that end from stalling the search.
    if (f_c * f_b <= 0) {
      big_a = big_b;
      f_a = f_b;
    } else {
      f_a /= 2;
    }
    big_b = big_c;
    f_b = f_c;
  }
  return std::exp(big_a / 2);
}

}  // namespace

Glicko glicko_update(const Glicko& before, const std::vector<GlickoGame>& games, double tau) {
  const double mu = (before.rating - kGlickoStartRating) / kGlickoScale;
  const double phi = before.deviation / kGlickoScale;
  const double sigma = before.volatility;
  // Without games v_inverse would stay 0 and v could not be formed.
  if (games.empty()) {
    Glicko after = before;
    after.deviation = std::sqrt(phi * phi + sigma * sigma) * kGlickoScale;
    return after;
  }
  double v_inverse = 0;
  double sum = 0;
  for (const GlickoGame& game : games) {
    const double mu_j = (game.rating - kGlickoStartRating) / kGlickoScale;
    const double phi_j = game.deviation / kGlickoScale;
    const double g = g_of(phi_j);
    const double e = e_of(mu, mu_j, phi_j);
    v_inverse += g * g * e * (1 - e);
    sum += g * (game.score - e);
  }
  const double v = 1.0 / v_inverse;
  const double delta = v * sum;
  const double sigma_new = new_volatility(phi, sigma, delta, v, tau);
  // The deviation first widens by the new volatility, then the games narrow it. From 1500 with
  // deviation 350, a win over an opponent at 1000 with deviation 0 gives about 1531 and deviation
  // 319; a loss gives about 945.
  const double phi_star = std::sqrt(phi * phi + sigma_new * sigma_new);
  const double phi_new = 1.0 / std::sqrt(1.0 / (phi_star * phi_star) + 1.0 / v);
  const double mu_new = mu + phi_new * phi_new * sum;
  return Glicko{kGlickoScale * mu_new + kGlickoStartRating, kGlickoScale * phi_new, sigma_new};
}

double recorded_score(Outcome outcome) {
  switch (outcome) {
    case Outcome::Won:
      return 1.0;
    case Outcome::Drawn:
      return 0.5;
    case Outcome::Lost:
    case Outcome::GivenUp:
      break;
  }
  return 0.0;
}

GlickoGame game_against_level(int level, double score, const LevelStrength& table) {
  const MeasuredRating& opponent = table.computer.at(static_cast<std::size_t>(level - 1));
  // The interval's width is twice its half-width; a quarter of it is the RD.
  return GlickoGame{opponent.rating, opponent.half_width / 2.0, score};
}

void RatingBuilder::add(const GameRecord& record) {
  // Leaving before any change keeps the ring, the count and the history in step.
  if (record.level < 1 || record.level > kLevelCount) return;
  // Stored before the update, so the slot holds the rating this game started from.
  recent_[static_cast<std::size_t>(games_ % kRatingChangeGames)] = current_.rating;
  current_ = glicko_update(
      current_, {game_against_level(record.level, recorded_score(record.outcome), *table_)});
  ++games_;
  if (keep_history_) {
    history_.push_back(current_.rating);
    shares_.push_back(record.review_percent ? *record.review_percent : -1);
  }
}

double RatingBuilder::rating_ten_games_ago() const {
  if (games_ < kRatingChangeGames) return kGlickoStartRating;
  // The next slot to overwrite is the oldest: after 12 games, slot 2 holds the rating before the
  // third.
  return recent_[static_cast<std::size_t>(games_ % kRatingChangeGames)];
}

double expected_level_score(double rating, int level, const LevelStrength& table) {
  const double rated = table.computer.at(static_cast<std::size_t>(level - 1)).rating;
  // Same curve as e_of with an opponent deviation of 0. A rating of 1500 against 1406.7 expects
  // about 0.63.
  return 1.0 / (1.0 + std::pow(10.0, (rated - rating) / 400.0));
}

LevelSuggestion suggest_level(double rating, const LevelStrength& table) {
  LevelSuggestion best;
  // Above the largest possible distance, 0.5, so level 1 is always taken first.
  double nearest = 2.0;
  for (int level = 1; level <= kLevelCount; ++level) {
    const double expected = expected_level_score(rating, level, table);
    if (std::abs(expected - 0.5) < nearest) {
      nearest = std::abs(expected - 0.5);
      best = LevelSuggestion{level, expected};
    }
  }
  return best;
}

int starting_level(const LevelStrength& table) {
  int level = 1;
  for (int l = 1; l <= kLevelCount; ++l) {
    if (table.computer[static_cast<std::size_t>(l - 1)].rating <= kGlickoStartRating) level = l;
  }
  return level;
}

RatingBuilder rating_of_record(const std::string& path, const LevelStrength& table) {
  RatingBuilder rating(table, false);
  std::string why;
  read_lines(
      path,
      [&rating](std::string_view line) {
        if (const std::optional<GameRecord> record = parse_record(line)) rating.add(*record);
      },
      why);
  // The read status is dropped: a missing file leaves games() at 0, which menu_hint answers with a
  // starting level. The builder still points to table.
  return rating;
}

std::string menu_hint(const RatingBuilder& rating, const LevelStrength& table) {
  if (rating.games() == 0) {
    const int level = starting_level(table);
    return "CONSIGLIO: per cominciare, il livello " + std::to_string(level) + " " +
           std::string(level_info(level).name);
  }
  // The hint's ± is twice the deviation, roughly a 95% interval: a deviation of 60 shows as 120.
  const LevelSuggestion next = suggest_level(rating.current().rating, table);
  return "CONSIGLIO: il livello " + std::to_string(next.level) + " " +
         std::string(level_info(next.level).name) + ", punteggio atteso " +
         std::to_string(std::lround(100.0 * next.expected)) + "% (forza " +
         std::to_string(std::lround(rating.current().rating)) + " ± " +
         std::to_string(std::lround(2.0 * rating.current().deviation)) + ")";
}

}  // namespace spiraletto
