/*
 * Checks the fixed texts for the layout of their screens rather than for their wording. The banner
 * tests compare width, indent and characters row by row, then tie the two banners to each other.
 * The intro test takes the first line's width as the measure for the lines after it.
 */
#include "console/texts.h"

#include <gtest/gtest.h>

#include <string>

namespace spiraletto {
namespace {

// The index of the first other character equals the number of blanks before it; a line of nothing
// but blanks gives npos.
std::size_t leading_blanks(std::string_view line) { return line.find_first_not_of(' '); }

bool only_blanks_and_at(std::string_view line) {
  return line.find_first_not_of(" @") == std::string_view::npos;
}

TEST(BannerTest, RowsHaveTheirScreensWidthAndIndent) {
  struct Case {
    const std::array<std::string_view, 5>* banner;
    std::size_t width;
    std::size_t indent;
  };
  for (const Case& c : {Case{&kIntroBanner, 79, 7}, Case{&kMenuBanner, 76, 4}}) {
    const auto& rows = *c.banner;
    // The top row must start exactly at the indent; the rows below may start further right.
    EXPECT_EQ(leading_blanks(rows[0]), c.indent);
    for (std::string_view row : rows) {
      EXPECT_EQ(row.size(), c.width) << '"' << row << '"';
      EXPECT_TRUE(only_blanks_and_at(row)) << row;
      EXPECT_GE(leading_blanks(row), c.indent) << row;
    }
  }
}

TEST(BannerTest, MenuBannerDrawsTheSameLettersAsTheIntro) {
  for (std::size_t r = 0; r < 5; ++r) {
    // The menu's rows are the intro's rows moved three columns to the left.
    EXPECT_EQ(std::string(kMenuBanner[r]), std::string(kIntroBanner[r].substr(3))) << "row " << r;
  }
}

TEST(IntroLinesTest, OneBlankThenTextJustifiedToOneWidth) {
  const std::size_t width = kIntroLines[0].size();
  EXPECT_LE(width, 87u);
  for (std::size_t i = 0; i < kIntroLines.size(); ++i) {
    std::string_view line = kIntroLines[i];
    SCOPED_TRACE(std::string(line));
    EXPECT_LE(line.size(), 87u);
    EXPECT_EQ(leading_blanks(line), 1u);
    EXPECT_NE(line.back(), ' ');
    // Justifying only ever doubles a blank.
    EXPECT_EQ(line.find("   "), std::string_view::npos);
    for (char ch : line) EXPECT_TRUE(ch >= ' ' && ch <= '~');
    // The last line is not justified: it may be shorter and keeps single blanks.
    if (i + 1 < kIntroLines.size()) {
      EXPECT_EQ(line.size(), width);
    } else {
      EXPECT_LE(line.size(), width);
      EXPECT_EQ(line.find("  "), std::string_view::npos);
    }
  }
}

}  // namespace
}  // namespace spiraletto
