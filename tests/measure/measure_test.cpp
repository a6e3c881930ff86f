/*
 * Tests the rating fit, the self-play that supplies its input, and the two text forms of the
 * results. Most tests work backwards: table_of turns chosen ratings into the points they predict,
 * and the fit has to return the ratings it started from. Tables are indexed by the player's level
 * first and the computer's second, both from 0, while the levels themselves count from 1. The
 * computer's first rating is the anchor at 1000, so each synthetic table starts its computer
 * ratings there.
 */
#include "measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "self_play.h"
#include "strength_fit.h"

namespace spiraletto::measure {
namespace {

// The expected points of every pair for known ratings: the fit must give
// those ratings back exactly, as the maximum of the likelihood is where the
// expected points meet the observed ones.
ScoreTable table_of(const std::vector<double>& player, const std::vector<double>& computer,
                    double games) {
  // One row for each player rating, one column for each computer rating. The points stay
  // fractional: under the 400-point logistic, 1150 against 1000 over 200 games gives about 140.7.
  // Rounding them would move the maximum and break the 1e-6 comparisons.
  ScoreTable scores(player.size(), std::vector<PairScore>(computer.size()));
  for (std::size_t i = 0; i < player.size(); ++i) {
    for (std::size_t j = 0; j < computer.size(); ++j) {
      scores[i][j] = {games, games * expected_score(player[i], computer[j])};
    }
  }
  return scores;
}

// Only rating differences affect the points, so the absolute values come back only because
// computer[0] equals the anchor. The half-width shrinks with the square root of the games, hence
// 200 against 800.
TEST(StrengthFit, GivesBackTheRatingsOfASyntheticTable) {
  const std::vector<double> player = {1150, 1320, 1400, 1800};
  const std::vector<double> computer = {1000, 1100, 1500, 1650};
  const std::optional<StrengthFit> fit = fit_strength(table_of(player, computer, 200));
  ASSERT_TRUE(fit);
  for (std::size_t i = 0; i < player.size(); ++i) {
    EXPECT_NEAR(fit->player[i].rating, player[i], 1e-6) << i;
    EXPECT_NEAR(fit->computer[i].rating, computer[i], 1e-6) << i;
  }
  EXPECT_EQ(fit->computer[0].half_width, 0);  // the anchor
  // Four times the games halve the intervals.
  const std::optional<StrengthFit> more = fit_strength(table_of(player, computer, 800));
  ASSERT_TRUE(more);
  for (std::size_t i = 0; i < player.size(); ++i) {
    EXPECT_GT(fit->player[i].half_width, 0);
    EXPECT_NEAR(more->player[i].half_width * 2, fit->player[i].half_width, 1e-6);
  }
}

TEST(StrengthFit, TheIntervalOfOnePairIsTheLogisticsOwn) {
  // One player's level against the anchor, 100 games at 76%: the rating
  // from the odds, the interval from the binomial's variance.
  const ScoreTable scores = {{{100, 76}}};
  // Worked out, 76 to 24 is odds of about 3.17, which puts the player some 200 points above the
  // anchor, near 1200. The half-width is 1.96 * 173.7 / 4.27, about 80 points.
  const std::optional<StrengthFit> fit = fit_strength(scores);
  ASSERT_TRUE(fit);
  const double scale = 400 / std::log(10.0);
  EXPECT_NEAR(fit->player[0].rating, 1000 + scale * std::log(76.0 / 24.0), 1e-6);
  EXPECT_NEAR(fit->player[0].half_width, 1.959964 * scale / std::sqrt(100 * 0.76 * 0.24), 1e-3);
}

TEST(StrengthFit, NoFiniteMaximumIsSaidSo) {
  std::string why;
  ScoreTable all_won = table_of({1200, 1300}, {1000, 1100}, 10);
  // The second player level now takes 10 points of 10 from both opponents, so a higher rating
  // always fits better and no finite one is best.
  all_won[1][0].player_points = all_won[1][1].player_points = 10;
  EXPECT_FALSE(fit_strength(all_won, &why));
  EXPECT_NE(why.find("every game"), std::string::npos) << why;
  ScoreTable unplayed = table_of({1200, 1300}, {1000, 1100}, 10);
  // Without games in its row, nothing ties this level's rating to the others.
  unplayed[1][0] = unplayed[1][1] = {};
  EXPECT_FALSE(fit_strength(unplayed, &why));
  EXPECT_FALSE(fit_strength({}, &why));
}

TEST(SelfPlay, TwoLevelsAndAFewGames) {
  MeasureOptions options;
  options.first_level = 1;
  options.last_level = 2;
  options.games_per_pair = 3;
  options.threads = 2;
  long last = 0;
  // Two player levels by two computer levels by three games make the 12. The callback changes a
  // plain long without a lock, so even with two threads it relies on calls that come one at a
  // time, in rising order.
  const ScoreTable scores = play_pairs(options, [&last](long done, long total) {
    EXPECT_EQ(total, 12);
    EXPECT_EQ(done, last + 1);
    last = done;
  });
  EXPECT_EQ(last, 12);
  ASSERT_EQ(scores.size(), 2u);
  for (const auto& row : scores) {
    for (const PairScore& s : row) {
      EXPECT_EQ(s.games, 3);
      EXPECT_GE(s.player_points, 0);
      EXPECT_LE(s.player_points, 3);
    }
  }
  // The same seeds play the same games, whatever the threads.
  options.threads = 1;
  const ScoreTable again = play_pairs(options);
  for (std::size_t i = 0; i < 2; ++i) {
    for (std::size_t j = 0; j < 2; ++j)
      EXPECT_EQ(again[i][j].player_points, scores[i][j].player_points);
  }
}

TEST(SelfPlay, AGameIsPlayedOutByTheRules) {
  // Lopsided pairings both ways and an even one; the outcome is told from the player's side, so a
  // higher player total is Won.
  for (const auto& [player, computer] : {std::pair{1, 8}, std::pair{8, 1}, std::pair{4, 4}}) {
    const SelfPlayResult result = play_self_game(7, player, computer);
    EXPECT_GT(result.turns, 3) << player << computer;
    EXPECT_LE(result.turns, 16);
    EXPECT_GT(result.player_total + result.computer_total, 0);
    const Outcome by_totals = result.player_total > result.computer_total   ? Outcome::Won
                              : result.player_total < result.computer_total ? Outcome::Lost
                                                                            : Outcome::Drawn;
    EXPECT_EQ(result.outcome, by_totals);
  }
}

TEST(TableSource, NamesEveryLevelTheGamesTheCommandAndTheCommit) {
  // Starting at the anchor makes the fit return these values unchanged, so the last one can be
  // looked for as the literal 1350.0.
  const std::vector<double> ratings = {1000, 1050, 1100, 1150, 1200, 1250, 1300, 1350};
  const std::optional<StrengthFit> fit = fit_strength(table_of(ratings, ratings, 100));
  ASSERT_TRUE(fit);
  const std::string source =
      table_source(*fit, table_of(ratings, ratings, 100),
                   {"measure-levels --games 100", "abc123", "2026-01-01 10:00 UTC", 5, ""});
  for (const char* part : {"ELEMENTARE", "IPER-ARDUO", ".games_per_pair = 100",
                           "\"measure-levels --games 100\"", "\"abc123\"", "{1350.0, "}) {
    EXPECT_NE(source.find(part), std::string::npos) << part;
  }
}

TEST(Counts, ReadBackAsPrinted) {
  ScoreTable scores = table_of({1200, 1300}, {1000, 1100}, 9);
  // Half a point has to survive the printing, so the value is set by hand to one that a decimal
  // text holds exactly.
  scores[0][1].player_points = 4.5;
  const std::optional<ScoreTable> read = parse_counts("Counts:\n" + counts_text(scores, 3));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 2u);
  EXPECT_EQ((*read)[0][1].games, 9);
  EXPECT_EQ((*read)[0][1].player_points, 4.5);
  EXPECT_EQ(fewest_games(*read), 9);
  // A line holds two levels, the games and the points. The last text has four lines, as a full
  // table of two levels would, but repeats 1 1 and lacks 1 2, so counting lines is not enough to
  // accept it.
  for (const char* bad : {"", "1 1 10 5\n1 2 10 5\n2 1 10 5\n",           // not square
                          "1 1 10 5\n1 2 10 11\n2 1 10 5\n2 2 10 5\n",    // points over games
                          "1 1 10 5\n1 1 10 5\n2 1 10 5\n2 2 10 5\n"}) {  // a pair twice
    EXPECT_FALSE(parse_counts(bad)) << bad;
  }
}

}  // namespace
}  // namespace spiraletto::measure
