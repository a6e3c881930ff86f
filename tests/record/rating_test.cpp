/*
 * Checks how recorded games turn into a strength estimate and what is then told to the player.
 * Game lines are formatted and parsed back into GameRecord values, a RatingBuilder takes them one
 * at a time through glicko_update, and the resulting rating drives the suggested level, the menu
 * hint and the printed strength page with its charts. The rating tests share a fixed table of
 * level strengths, so they do not depend on measured figures. Many expected values are worked out
 * beside the builder with the same functions, which makes the order of the games part of what is
 * compared.
 */
#include "record/rating.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "record/statistics.h"

namespace spiraletto {
namespace {

// A table of the levels with round figures, 100 points apart.
LevelStrength fixture_table() {
  LevelStrength table;
  for (int i = 0; i < kLevelCount; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // Level n sits at index n - 1. Level 1 gets a half-width of 0, the edge case of a strength
    // with no uncertainty; level 8 gets 1700 and 40 + 4 * 7 = 68, the figures looked for in the
    // printed table.
    table.computer[at] = {1000.0 + 100.0 * i, i == 0 ? 0.0 : 40.0 + 4.0 * i};
    table.player[at] = {1300.0 + 100.0 * i, 60.0};
  }
  table.games_per_pair = 7;
  return table;
}

// Goes through format_record, so that the tests read the layout the program itself writes.
std::string line_of(int level, Outcome outcome, std::optional<int> share = std::nullopt) {
  GameRecord r;
  r.time = 1700000000;
  r.level = level;
  r.outcome = outcome;
  r.review_percent = share;
  std::string line = format_record(r);
  // format_record ends its line with a line break; it is dropped here so that the result can go
  // straight to parse_record, and the file test can choose its own line ends.
  line.pop_back();
  return line;
}

TEST(Glicko, GlickmansWorkedExample) {
  const Glicko before{1500, 200, 0.06};
  // Each opponent is given as rating, deviation and score. All three games belong to one period,
  // so they are weighed together against the rating held before it.
  const Glicko after = glicko_update(before, {{1400, 30, 1.0}, {1550, 100, 0.0}, {1700, 300, 0.0}});
  EXPECT_NEAR(after.rating, 1464.06, 0.02);
  EXPECT_NEAR(after.deviation, 151.52, 0.01);
  EXPECT_NEAR(after.volatility, 0.05999, 0.00001);  // the paper cuts 0.059996 short
}

TEST(Glicko, AnEmptyPeriodOnlyWidensTheDeviation) {
  const Glicko after = glicko_update({1500, 200, 0.06}, {});
  EXPECT_EQ(after.rating, 1500);
  // 173.7178 converts between the rating scale and the internal scale of Glicko-2, and 0.0036 is
  // the volatility 0.06 squared. The deviation goes from 200 to about 200.27.
  EXPECT_NEAR(after.deviation, 173.7178 * std::sqrt(std::pow(200 / 173.7178, 2) + 0.0036), 1e-9);
}

TEST(Rating, EachLineIsOnePeriodAgainstItsLevel) {
  const LevelStrength table = fixture_table();
  struct Case {
    int level;
    Outcome outcome;
    double score;
  };
  const std::vector<Case> cases = {
      {1, Outcome::Won, 1.0},     {4, Outcome::Drawn, 0.5}, {8, Outcome::Lost, 0.0},
      {6, Outcome::GivenUp, 0.0}, {2, Outcome::Won, 1.0},   {7, Outcome::Won, 1.0},
  };
  RatingBuilder builder(table);
  // A default Glicko has to be the state the builder starts from, or the two would differ from the
  // first game on.
  Glicko straight;
  for (const Case& c : cases) {
    const std::optional<GameRecord> record = parse_record(line_of(c.level, c.outcome));
    ASSERT_TRUE(record);
    builder.add(*record);
    const auto& level = table.computer[static_cast<std::size_t>(c.level - 1)];
    // An RD of a quarter of the interval's width: half the half-width.
    straight = glicko_update(straight, {{level.rating, level.half_width / 2, c.score}});
    // Compared after every game, so that a failure names the first level at which the two part.
    EXPECT_DOUBLE_EQ(builder.current().rating, straight.rating) << c.level;
    EXPECT_DOUBLE_EQ(builder.current().deviation, straight.deviation) << c.level;
  }
  // One entry per game, each the rating after it; the starting rating is not in the history.
  EXPECT_EQ(builder.history().size(), cases.size());
  EXPECT_DOUBLE_EQ(builder.history().back(), straight.rating);
}

TEST(Rating, TheChangeIsOverTheLastTenGames) {
  const LevelStrength table = fixture_table();
  RatingBuilder builder(table);
  const GameRecord won = *parse_record(line_of(3, Outcome::Won));
  for (int i = 0; i < 4; ++i) builder.add(won);
  EXPECT_EQ(builder.rating_ten_games_ago(), kGlickoStartRating);  // fewer than ten: the start
  for (int i = 0; i < 11; ++i) builder.add(won);
  // Fifteen games are in by now, the latest at index 14, so ten games earlier is index 14 - 10 =
  // 4, the rating after the fifth game.
  EXPECT_DOUBLE_EQ(builder.rating_ten_games_ago(), builder.history()[4]);
}

// The record read as --statistiche reads it: its unreadable lines and lines
// of an older layout among the rest, and every kind of game (the day's, a
// practice on its Board, a friend's challenge answered) one period each.
TEST(Rating, OverTheLinesOfTheRecordThatCanBeRead) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "rating_record";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "partite").string();
  GameRecord day = *parse_record(line_of(3, Outcome::Won));
  day.day = 20270104;
  day.strict = true;
  GameRecord practice = day;
  // The copy brought the day along; without it this is a practice game, still marked strict.
  practice.day.reset();
  practice.outcome = Outcome::Lost;
  GameRecord answered = *parse_record(line_of(6, Outcome::GivenUp));
  answered.challenge = "1000-0629-1WSP-0500-4Y6";
  {
    // The inner block closes the file, and so flushes it, before run_statistics opens it; trunc
    // drops whatever an earlier run left under the same name.
    std::ofstream file(path, std::ios::trunc);
    file << format_record(day) << format_record(practice) << format_record(answered)
         << line_of(2, Outcome::Won) << "\n"
         << "rubbish\n\n"
         << "1\t2024-01-01T10:00:00Z\t5\t0\t300\t200\tvinta\t12\tCASA\t40\t7\n"  // the first layout
         << line_of(9 - 1, Outcome::Lost) << "\n"
         << "1\t2024-01-01T10:00:00Z\t9\t0\t300\t200\tvinta\t12\tCASA\t40\t7\n"  // no level 9
         << "2\t2024-01-01T10:00:00Z\t5\t0\t300\t200\tvinta\t12\tCASA\t40\t7\n"  // another version
         << line_of(4, Outcome::Drawn);                                          // no line end
  }
  const LevelStrength table = fixture_table();
  RatingBuilder builder(table);
  // The callback holds the builder by reference and adds each record as it is read, so the rating
  // follows the order of the lines in the file.
  const StatisticsSection section{[&builder](const GameRecord& r) { builder.add(r); }, {}};
  std::ostringstream out;
  ASSERT_FALSE(run_statistics(RecordPlace{true, path}, out, section));
  RatingBuilder straight(table);
  // The seven readable lines in file order. The level 5 win is the line in the first layout; the
  // rubbish, the empty line, level 9 and version 2 add nothing.
  for (const auto& [level, outcome] : std::vector<std::pair<int, Outcome>>{{3, Outcome::Won},
                                                                           {3, Outcome::Lost},
                                                                           {6, Outcome::GivenUp},
                                                                           {2, Outcome::Won},
                                                                           {5, Outcome::Won},
                                                                           {8, Outcome::Lost},
                                                                           {4, Outcome::Drawn}}) {
    straight.add(*parse_record(line_of(level, outcome)));
  }
  EXPECT_EQ(builder.games(), 7);
  EXPECT_DOUBLE_EQ(builder.current().rating, straight.current().rating);
  std::filesystem::remove_all(dir);
}

TEST(Rating, TheLevelToPlayNext) {
  const LevelStrength table = fixture_table();
  struct Case {
    double rating;
    int level;
  };
  // Ratings beyond either end of the table stay at levels 1 and 8. 1049 and 1051 lie on either
  // side of 1050, halfway between levels 1 and 2.
  for (const Case c : {Case{500, 1}, Case{1000, 1}, Case{1049, 1}, Case{1051, 2}, Case{1430, 5},
                       Case{1700, 8}, Case{2500, 8}}) {
    const LevelSuggestion next = suggest_level(c.rating, table);
    EXPECT_EQ(next.level, c.level) << c.rating;
    EXPECT_NEAR(next.expected, expected_level_score(c.rating, next.level, table), 1e-12);
  }
  // 1300 is exactly the rating of level 4, hence an even game.
  EXPECT_NEAR(suggest_level(1300, table).expected, 0.5, 1e-12);
  EXPECT_EQ(starting_level(table), 6);  // DIFFICILE at 1500, ARDUO above it
  LevelStrength strong = table;
  // The levels now run from 2000 to 2700, all above the starting 1500, so the lowest is the
  // nearest.
  for (auto& level : strong.computer) level.rating += 1000;
  EXPECT_EQ(starting_level(strong), 1);
}

TEST(Rating, TheLevelMenusHint) {
  const LevelStrength table = fixture_table();
  RatingBuilder builder(table);
  EXPECT_EQ(menu_hint(builder, table), "CONSIGLIO: per cominciare, il livello 6 DIFFICILE");
  // Three games lost at level 1 bring 1500 down to about 750: level 1 is
  // the nearest to an even game.
  for (int i = 0; i < 3; ++i) builder.add(*parse_record(line_of(1, Outcome::Lost)));
  const Glicko& now = builder.current();
  const LevelSuggestion next = suggest_level(now.rating, table);
  ASSERT_EQ(next.level, 1);
  EXPECT_EQ(menu_hint(builder, table), "CONSIGLIO: il livello 1 ELEMENTARE, punteggio atteso " +
                                           std::to_string(std::lround(100 * next.expected)) +
                                           "% (forza " + std::to_string(std::lround(now.rating)) +
                                           " ± " + std::to_string(std::lround(2 * now.deviation)) +
                                           ")");
}

TEST(Chart, RowsOfAKnownSeries) {
  // 0 to 16 eighths over two rows: empty, an eighth, half a row, a full
  // row, a row and a half, both full, clipped above; a negative value is no
  // value at all.
  const std::vector<double> values = {0, 1, 4, 8, 12, 16, 20, -1};
  // Rows come top first, eight eighths each. The value 12 fills the lower row and leaves 4 for the
  // upper one, drawn as a half block.
  EXPECT_EQ(chart_rows(values, 0, 16, 2, ChartGlyphs::Blocks),
            (std::vector<std::string>{"    ▄██ ", " ▁▄████ "}));
  // Ascii has coarser steps: an eighth is a dot, half a row a colon, a full row a hash.
  EXPECT_EQ(chart_rows(values, 0, 16, 2, ChartGlyphs::Ascii),
            (std::vector<std::string>{"    :## ", " .:#### "}));
  // No values still give the three rows asked for, each empty.
  EXPECT_EQ(chart_rows({}, 0, 1, 3, ChartGlyphs::Ascii), (std::vector<std::string>(3)));
}

bool plain_text(const std::string& text) {
  for (const char c : text) {
    // Plain char may be signed; unsigned, the bytes of "±" and the blocks are 0x80 or more and
    // pass as text.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && c != '\n') return false;
    if (byte == 0x7F) return false;
  }
  return true;
}

TEST(StrengthText, NoGameYet) {
  const LevelStrength table = fixture_table();
  std::ostringstream out;
  print_strength(out, RatingBuilder(table), ChartGlyphs::Ascii, table);
  const std::string text = out.str();
  // The line breaks on both sides pin the whole line, so a longer figure cannot match by accident.
  EXPECT_NE(text.find("\nELEMENTARE   1000 ± 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nIPER-ARDUO   1700 ± 68\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nPROSSIMO LIVELLO: DIFFICILE "), std::string::npos) << text;
  EXPECT_EQ(text.find("FORZA DOPO"), std::string::npos);  // no chart without games
  EXPECT_EQ(text.find("ATTESO"), std::string::npos);      // nor expectations
  EXPECT_TRUE(plain_text(text));
}

TEST(StrengthText, TheRatingTheLevelsTheNextAndTheCharts) {
  const LevelStrength table = fixture_table();
  RatingBuilder builder(table);
  for (int i = 0; i < 30; ++i) {
    // Levels cycle through 3, 4 and 5, every fourth game is lost from the first on, and only even
    // games carry a share, from 40 to 68. The second chart thus has to cope with games that have
    // no value.
    builder.add(*parse_record(line_of(3 + i % 3, i % 4 == 0 ? Outcome::Lost : Outcome::Won,
                                      i % 2 == 0 ? std::optional<int>(40 + i) : std::nullopt)));
  }
  for (const ChartGlyphs glyphs : {ChartGlyphs::Ascii, ChartGlyphs::Blocks}) {
    std::ostringstream out;
    print_strength(out, builder, glyphs, table);
    const std::string text = out.str();
    const Glicko& now = builder.current();
    // The figure after "±" is twice the deviation, as in the menu hint.
    const std::string forza = "\nFORZA: " + std::to_string(std::lround(now.rating)) + " ± " +
                              std::to_string(std::lround(2 * now.deviation)) + " (";
    EXPECT_NE(text.find(forza), std::string::npos) << text;
    EXPECT_NE(text.find(" nelle ultime 10 partite)\n"), std::string::npos) << text;
    const LevelSuggestion next = suggest_level(now.rating, table);
    EXPECT_NE(text.find("\nPROSSIMO LIVELLO: " + std::string(level_info(next.level).name) +
                        " (punteggio atteso "),
              std::string::npos);
    EXPECT_NE(text.find("FORZA DOPO OGNI PARTITA (partite 1-30)"), std::string::npos);
    EXPECT_NE(text.find("% COLTO DELLE MOSSE MIGLIORI"), std::string::npos);
    EXPECT_TRUE(plain_text(text));
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      // 80 columns, and 80 bytes for the tools that count bytes; the
      // chart's blocks take three bytes a column.
      EXPECT_LE(line.size(), glyphs == ChartGlyphs::Ascii ? 80u : 7u + 1u + 3u * 60u) << line;
    }
    // Each style must show its own full glyph and none of the other's anywhere in the text.
    EXPECT_EQ(text.find("█") != std::string::npos, glyphs == ChartGlyphs::Blocks);
    EXPECT_EQ(text.find('#') != std::string::npos, glyphs == ChartGlyphs::Ascii);
  }
}

}  // namespace
}  // namespace spiraletto
