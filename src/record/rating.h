// The player's strength: the levels' ratings as measured by the computer
// playing itself (level_strength.cpp, written by tools/measure-levels), and
// the player's Glicko-2 rating over the record, one game a rating period.
#pragma once

#include <array>
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/tables.h"
#include "record/record.h"

namespace spiraletto {

// ---- The levels as measured -----------------------------------------------

struct MeasuredRating {
  double rating = 0;
  double half_width = 0;  // of its 95% interval
};

struct LevelStrength {
  // Each level as the computer plays it: the opponents a player meets.
  std::array<MeasuredRating, kLevelCount> computer;
  // Each level's search playing the player's side, by the player's rules.
  std::array<MeasuredRating, kLevelCount> player;
  int games_per_pair = 0;
  std::string_view command;  // the command that measured it
  std::string_view commit;   // the sources it was measured on
  std::string_view date;     // when, UTC
};

// The table the game was built with.
const LevelStrength& level_strength();

// ---- Glicko-2 ---------------------------------------------------------------

inline constexpr double kGlickoStartRating = 1500.0;
inline constexpr double kGlickoStartDeviation = 350.0;
inline constexpr double kGlickoStartVolatility = 0.06;
inline constexpr double kGlickoTau = 0.5;
inline constexpr double kGlickoEpsilon = 0.000001;

struct Glicko {
  double rating = kGlickoStartRating;
  double deviation = kGlickoStartDeviation;  // RD
  double volatility = kGlickoStartVolatility;
};

// One game of a rating period: the opponent's rating and RD, and the score
// (1 a win, 0.5 a draw, 0 a loss).
struct GlickoGame {
  double rating = 0;
  double deviation = 0;
  double score = 0;
};

// The rating after one rating period with `games` (Glickman's steps 1 to 8,
// the volatility by the Illinois algorithm); an empty period only widens
// the deviation.
Glicko glicko_update(const Glicko& before, const std::vector<GlickoGame>& games,
                     double tau = kGlickoTau);

// The player's score in a recorded game: a win 1, a draw 0.5, a loss or a
// game given up 0.
double recorded_score(Outcome outcome);

// The game against `level` (1 to 8) as the table rates it: its rating and
// an RD of a quarter of its interval's width.
GlickoGame game_against_level(int level, double score, const LevelStrength& table);

// ---- The player's rating over the record ------------------------------------

// How many games back the change of the rating is told.
inline constexpr int kRatingChangeGames = 10;

// The player's rating, game after game, in a fixed amount of memory besides
// the optional history: every readable record is one rating period.
class RatingBuilder {
 public:
  explicit RatingBuilder(const LevelStrength& table = level_strength(), bool keep_history = true)
      : table_(&table), keep_history_(keep_history) {}
  // The table is kept by reference: it must outlive the builder.
  explicit RatingBuilder(LevelStrength&& table, bool keep_history = true) = delete;

  void add(const GameRecord& record);

  int games() const { return games_; }
  const Glicko& current() const { return current_; }
  // The rating before the last ten games (the start before the first).
  double rating_ten_games_ago() const;
  // The rating after each game, oldest first, and the review's share of the
  // best moves in each game (-1 where it has none), when kept.
  const std::vector<double>& history() const { return history_; }
  const std::vector<int>& shares() const { return shares_; }

 private:
  const LevelStrength* table_;
  bool keep_history_;
  Glicko current_;
  int games_ = 0;
  std::array<double, kRatingChangeGames> recent_{};  // ring of ratings before each game
  std::vector<double> history_;
  std::vector<int> shares_;
};

// The expected score of a player rated `rating` against `level` (1 to 8).
double expected_level_score(double rating, int level,
                            const LevelStrength& table = level_strength());

// The level whose expected score for a player rated `rating` is nearest
// 50% (the lower of equals), and that expectation.
struct LevelSuggestion {
  int level = 1;
  double expected = 0.5;
};
LevelSuggestion suggest_level(double rating, const LevelStrength& table = level_strength());

// For a player with no game yet: the highest level that the table places at
// 1500 or below (level 1 when none is).
int starting_level(const LevelStrength& table = level_strength());

// The player's rating over the record at `path`, its readable lines in file
// order, without the history; no game when there is no record or it cannot
// be read.
RatingBuilder rating_of_record(const std::string& path,
                               const LevelStrength& table = level_strength());
RatingBuilder rating_of_record(const std::string& path, LevelStrength&& table) = delete;

// The line under the level menu on a terminal: the level to play next, or
// with no game yet the level to start at.
std::string menu_hint(const RatingBuilder& rating, const LevelStrength& table = level_strength());

// ---- What --statistiche shows ----------------------------------------------

// Block characters for a UTF-8 terminal, ASCII anywhere else.
enum class ChartGlyphs { Blocks, Ascii };

// A chart `height` rows high of `values` (one column each), top row first:
// each column filled from the bottom (`low`) up to its value (`high` fills
// it), the top cell of a column in eighths.  A value below 0 leaves its
// column empty.  No control sequence, only the glyphs and blanks.
std::vector<std::string> chart_rows(const std::vector<double>& values, double low, double high,
                                    int height, ChartGlyphs glyphs);

// The strength's table: the player's rating and its change over the last
// games, the levels as measured (with the player's expected score against
// each), the level to play next, the charts of the rating and of the share
// of the best moves per game, and the figures that make the rating.  With no
// game, the levels and where to start.
void print_strength(std::ostream& out, const RatingBuilder& rating, ChartGlyphs glyphs,
                    const LevelStrength& table = level_strength());

}  // namespace spiraletto
