#include "console/screen_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spiraletto {
namespace {

// A screen of the game's shape: a title, a blank line, then 25 lines of 25
// cells of six columns, each "A 123 " (the first column blank).
std::string board_screen() {
  std::string text = std::string(70, ' ') + "SPIRALETTO\n\n";
  for (int row = 0; row < 25; ++row) {
    text += ' ';
    for (int column = 0; column < 25; ++column) {
      const std::string number = std::to_string(row * 25 + column);
      text += static_cast<char>('A' + (row + column) % 21);
      text += ' ' + number + std::string(4 - number.size(), ' ');
    }
    text += '\n';
  }
  return text + "\n QUALE PAROLA VUOI INSERIRE? ";
}

ScreenMark cell(int p, MarkKind kind = MarkKind::Next) {
  const int digits = p < 10 ? 1 : p < 100 ? 2 : 3;
  return {{2 + p / 25, 1 + 6 * (p % 25)}, 2 + digits, kind};
}

TEST(ScreenLayout, PlacesFollowTheWrappedAndScrolledLines) {
  const std::string text = "title\n" + std::string(25, 'x') + "\nlast";
  const ScreenLayout wide(text, 80, 24, 1);
  ASSERT_TRUE(wide.place_of({1, 12}).has_value());
  EXPECT_EQ(wide.place_of({1, 12})->row, 1);
  EXPECT_EQ(wide.place_of({1, 25}), std::nullopt) << "past the line's end";
  EXPECT_EQ(wide.last_row(), 2);

  // Ten columns: the long line takes three rows; in four rows with one kept
  // free under the last line, the title and a row of it scrolled away.
  const ScreenLayout narrow(text, 10, 4, 1);
  EXPECT_EQ(narrow.place_of({0, 0}), std::nullopt);
  ASSERT_TRUE(narrow.place_of({1, 23}).has_value());
  EXPECT_EQ(narrow.place_of({1, 23})->row, 1);
  EXPECT_EQ(narrow.place_of({1, 23})->column, 3);
  EXPECT_EQ(narrow.spot_at(1, 3), (ScreenSpot{1, 23}));
  EXPECT_EQ(narrow.spot_at(1, 8), std::nullopt) << "past the line's end";
  EXPECT_EQ(narrow.last_row(), 2);
}

TEST(ScreenMarks, OnlyTheCellsWhoseMarkChangesAreWrittenAgain) {
  const std::string text = board_screen();
  const ScreenLayout layout(text, 151, 44, 1);
  ScreenMarks marks;
  std::string out;
  marks.update({cell(0), cell(26, MarkKind::Named), cell(624)}, layout, out);
  EXPECT_EQ(out,
            "\x1b"
            "7\x1b[3;2H\x1b[7mA 0\x1b[4;8H\x1b[27;4mC 26\x1b[27;146H\x1b[24;7mG 624\x1b"
            "8");

  out.clear();
  marks.update({cell(0), cell(26, MarkKind::Named), cell(624)}, layout, out);
  EXPECT_EQ(out, "") << "nothing changed, nothing written";

  out.clear();
  marks.update({cell(0), cell(26, MarkKind::Next), cell(27)}, layout, out);
  EXPECT_EQ(out,
            "\x1b"
            "7\x1b[4;8H\x1b[7mC 26\x1b[2CD 27\x1b[27;146H\x1b[27mG 624\x1b"
            "8")
      << "on one line the cursor moves on over the blanks";
}

// Marking costs a few hundred bytes a key on a full Board: every letter of
// the word typed so far is marked, each key adding one letter's cells, and
// dropping the whole word at once stays within the same bound.
TEST(ScreenMarks, AKeyOnAFullBoardWritesAtMostTwoKilobytes) {
  const std::string text = board_screen();
  const ScreenLayout layout(text, 151, 44, 1);
  // 150 letters in play, one cell in four or five, as a Board full at the
  // start of a game; every seventh of them the same letter.
  std::vector<std::vector<ScreenMark>> by_letter(7);
  for (int p = 0, n = 0; p < 625 && n < 150; p += (n % 3 == 0 ? 5 : 4), ++n) {
    by_letter[static_cast<std::size_t>(n % 7)].push_back(cell(p));
  }
  ScreenMarks marks;
  std::vector<ScreenMark> wanted;
  std::size_t largest = 0;
  for (const auto& letter : by_letter) {
    wanted.insert(wanted.end(), letter.begin(), letter.end());
    std::string out;
    marks.update(wanted, layout, out);
    largest = std::max(largest, out.size());
  }
  std::string dropped;
  marks.update({}, layout, dropped);
  EXPECT_LE(largest, 2048u);
  EXPECT_LE(dropped.size(), 2048u) << "all 150 cells unmarked at once";
  RecordProperty("bytes_largest_key", static_cast<int>(largest));
  RecordProperty("bytes_word_dropped", static_cast<int>(dropped.size()));
}

TEST(ScreenMarks, TheLineUnderThePromptKeepsTheCursor) {
  EXPECT_EQ(line_under_prompt(40, " varrebbe 12 punti, bonus compresi", 151),
            "\x1b"
            "7\x1b[41;1H\x1b[K varrebbe 12 punti, bonus compresi\x1b"
            "8");
  EXPECT_EQ(line_under_prompt(3, "abcdef", 4),
            "\x1b"
            "7\x1b[4;1H\x1b[Kabc\x1b"
            "8")
      << "cut to the window, so that the screen never scrolls";
}

}  // namespace
}  // namespace spiraletto
