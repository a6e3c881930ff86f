/*
 * Pins the arithmetic of scoring on a board of 25 rows of 25 columns, where a Position is row * 25
 * + column. Hop distances add up to a word's path, and the path, the word's length and the level's
 * constant K give its score. Zigzags are tallied apart, by side and turn, in the GameState.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scoring/scoring.h"

namespace spiraletto {
namespace {

TEST(HopDistance, WeighsRowsAndColumnsAlike) {
  EXPECT_DOUBLE_EQ(hop_distance(10, 11), 1.0);
  EXPECT_DOUBLE_EQ(hop_distance(0, 3), 3.0);
  EXPECT_DOUBLE_EQ(hop_distance(0, 75), 3.0);
  // 101 is row 4, column 1 and 127 is row 5, column 2: one step each way, so the diagonal.
  EXPECT_DOUBLE_EQ(hop_distance(101, 127), std::sqrt(2.0));
  EXPECT_NEAR(hop_distance(0, 624), 33.941125, 1e-6);
  EXPECT_DOUBLE_EQ(hop_distance(624, 0), hop_distance(0, 624));
  EXPECT_DOUBLE_EQ(hop_distance(24, 25), std::sqrt(24.0 * 24.0 + 1.0));  // row ends do not wrap
}

struct WordScoreCase {
  const char* name;
  std::vector<Position> positions;
  int level;
  double path;
  int score;
};

// Each expected score is K times the square of the number of hops, divided by the path and
// floored. CASA has hops of 1, 3 and 2, so K=45 gives 45 * 9 / 6 = 67.5, hence 67.
TEST(WordScore, WorkedExamplesAreRoundedDown) {
  const std::vector<Position> casa = {0, 1, 4, 6};
  const WordScoreCase cases[] = {
      {"CASA K=50", casa, 4, 6.0, 75},
      {"CASA K=50 level 8", casa, 8, 6.0, 75},
      {"CASA K=45", casa, 3, 6.0, 67},
      {"CASA K=40", casa, 2, 6.0, 60},
      {"CASA K=35", casa, 1, 6.0, 52},
      {"ORO", {100, 101, 127}, 2, 2.414214, 66},
      {"GATTO", {300, 301, 277, 252, 226}, 7, 4.828427, 165},
      {"ZERO", {105, 106, 131, 158}, 8, 4.236068, 106},
      {"neighbours level 1", {10, 11}, 1, 1.0, 35},
      {"neighbours level 5", {10, 11}, 5, 1.0, 50},
      {"three columns", {0, 3}, 4, 3.0, 16},
      {"three rows", {0, 75}, 4, 3.0, 16},
      {"opposite corners level 1", {0, 624}, 1, 33.941125, 1},
      {"ten in a row", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 6, 9.0, 450},
  };
  for (const WordScoreCase& c : cases) {
    const double path = path_length(c.positions);
    EXPECT_NEAR(path, c.path, 1e-6) << c.name;
    EXPECT_EQ(word_score(static_cast<int>(c.positions.size()), path,
                         level_info(c.level).scoring_constant),
              c.score)
        << c.name;
  }
}

TEST(Zigzags, CountOnlyWordsOfTheFirstEightTurns) {
  GameState game = new_game_state(4);
  game.turn_counter = 8;
  // Six letters make five hops, so five zigzags.
  add_zigzags(game, Side::Player, "ABISSO");
  EXPECT_EQ(game.player.zigzag_count, 5);
  add_zigzags(game, Side::Computer, "");  // a pass or no move
  EXPECT_EQ(game.computer.zigzag_count, 0);
  game.turn_counter = 9;
  // On turn 9 the same word adds nothing: the count stays 5, not 10.
  add_zigzags(game, Side::Player, "ABISSO");
  EXPECT_EQ(game.player.zigzag_count, 5);
}

}  // namespace
}  // namespace spiraletto
