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

namespace spiraletto {
namespace {

// The full screen's grid and the compact one's: a letter and its Position
// every six columns, or a letter every two after the row's first Position.
constexpr BoardGrid kFull{2, 1, 6, true};
constexpr BoardGrid kCompact{2, 4, 2, false};

TEST(BoardGrid, EveryCornerCellMapsBothWaysOnEitherForm) {
  struct Case {
    const char* name;
    BoardGrid grid;
    int cell;
    ScreenSpot at;
    int width;
  };
  const Case cases[] = {
      {"full, top left", kFull, 0, {2, 1}, 3},
      {"full, top right", kFull, 24, {2, 145}, 4},
      {"full, bottom left", kFull, 600, {26, 1}, 5},
      {"full, bottom right", kFull, 624, {26, 145}, 5},
      {"compact, top left", kCompact, 0, {2, 4}, 1},
      {"compact, top right", kCompact, 24, {2, 52}, 1},
      {"compact, bottom left", kCompact, 600, {26, 4}, 1},
      {"compact, bottom right", kCompact, 624, {26, 52}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScreenMark stretch = grid_cell_stretch(c.grid, c.cell);
    EXPECT_EQ(stretch.at, c.at);
    EXPECT_EQ(stretch.width, c.width);
    EXPECT_EQ(grid_cell_at(c.grid, c.at), c.cell);
    EXPECT_EQ(grid_cell_at(c.grid, {c.at.line, c.at.column + c.width - 1}), c.cell);
    EXPECT_EQ(grid_cell_at(c.grid, {c.at.line, c.at.column + c.width}), std::nullopt)
        << "the blank after the cell";
    EXPECT_EQ(grid_cell_at(c.grid, {c.at.line - (c.cell < 25 ? 1 : -1), c.at.column}), std::nullopt)
        << "off the Board";
  }
  EXPECT_EQ(grid_cell_at(kCompact, {2, 3}), std::nullopt) << "the row's first Position";
}

// A notice line above the screen moves the Board down a line: the grid as
// drawn, and the layout of the text, map a click to the cell under it.
TEST(BoardGrid, AClickUnderANoticeLineMapsToTheCellDrawnThere) {
  const std::string screen = " Il disco è pieno.\n" + board_screen();
  BoardGrid drawn = kFull;
  drawn.first_line += 1;
  const ScreenLayout layout(screen, 151, 44, 1);
  EXPECT_EQ(layout.spot_at(2, 1), std::nullopt) << "the blank line over the Board";
  const std::optional<ScreenSpot> top_left = layout.spot_at(3, 1);
  ASSERT_TRUE(top_left.has_value());
  EXPECT_EQ(grid_cell_at(drawn, *top_left), 0);
  EXPECT_EQ(grid_cell_at(kFull, *top_left), 25) << "as if no notice stood: the row under it";
  const std::optional<ScreenSpot> bottom_right = layout.spot_at(27, 146);
  ASSERT_TRUE(bottom_right.has_value());
  EXPECT_EQ(grid_cell_at(drawn, *bottom_right), 624);
}

// With its first lines pinned, the lines under them scroll alone: the Board
// stays where it was drawn however long the text under it grows.
TEST(ScreenLayout, PinnedLinesStayWhileTheRestScrolls) {
  std::string text;
  for (int line = 0; line < 5; ++line) text += "pinned " + std::to_string(line) + "\n";
  for (int line = 0; line < 6; ++line) text += "tail " + std::to_string(line) + "\n";
  text += "prompt";
  const ScreenLayout layout(text, 80, 8, 1, 5);
  EXPECT_EQ(layout.spot_at(0, 0), (ScreenSpot{0, 0}));
  EXPECT_EQ(layout.spot_at(4, 0), (ScreenSpot{4, 0}));
  // 12 lines and a free row in 8 rows: the tail scrolled by 5.
  EXPECT_EQ(layout.spot_at(5, 0), (ScreenSpot{10, 0}));
  EXPECT_EQ(layout.last_row(), 6);
  EXPECT_EQ(layout.place_of({9, 0}), std::nullopt) << "scrolled away under the pinned lines";
  ASSERT_TRUE(layout.place_of({2, 3}).has_value());
  EXPECT_EQ(layout.place_of({2, 3})->row, 2);
}

}  // namespace
}  // namespace spiraletto
