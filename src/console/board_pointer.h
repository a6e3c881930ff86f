// What a prompt that takes clicks tells the console about the screen above
// it: which cells to mark for the line typed so far, what a click or Tab
// adds to the line, and the line shown under it.  The console only draws and
// reads the keys; the game decides every answer, without changing itself.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace spiraletto {

// A place on the screen as the program wrote it since the screen was last
// cleared: the line (0 the first) and the column in it, before the terminal
// wraps anything.
struct ScreenSpot {
  int line = 0;
  int column = 0;
  friend bool operator==(const ScreenSpot&, const ScreenSpot&) = default;
};

// How a marked stretch of the screen stands out.
enum class MarkKind : unsigned char {
  Named,  // already on the line: underlined
  Next,   // what to look for now: reverse video
};

// A stretch of one screen line to mark, and how.
struct ScreenMark {
  ScreenSpot at;
  int width = 0;
  MarkKind kind = MarkKind::Next;
  friend bool operator==(const ScreenMark&, const ScreenMark&) = default;
};

// Where a screen draws the Board: the line of its top row, counted from
// the screen's first line, the column of a row's first cell, the columns
// from one cell to the next, and whether a letter is followed by a blank
// and its Position's digits (else a cell is its letter alone).
struct BoardGrid {
  int first_line = 0;
  int first_column = 0;
  int pitch = 1;
  bool positions = false;
};

// The stretch of the screen a cell's letter (and Position) takes.
ScreenMark grid_cell_stretch(const BoardGrid& grid, int cell);
// The cell whose letter or Position stands at `spot`; nullopt elsewhere.
std::optional<int> grid_cell_at(const BoardGrid& grid, ScreenSpot spot);

// One way of drawing a screen with the Board on it: its text (ending with
// no newline), where the Board stands in it, the window it needs, and how
// many of its first lines stay in place while what follows scrolls under
// them (0: the whole window scrolls).
struct BoardView {
  std::string text;
  BoardGrid grid;
  int columns = 0;
  int rows = 0;
  int pinned_lines = 0;
};

// A screen with the Board, as the rules draw it and, for a smaller window,
// in a compact form; the console shows the one that fits its window.  The
// spots a BoardPointer speaks of are always those of `full`, counted from
// the screen's first line, whichever form stands.
struct BoardScreen {
  BoardView full;
  std::optional<BoardView> compact;
};

// A click accepted at a prompt: where, and at which character of the line
// its text went (so that a later prompt can take it up).
struct PointedClick {
  ScreenSpot spot;
  std::size_t at_character = 0;
};

class BoardPointer {
 public:
  virtual ~BoardPointer() = default;

  // The stretches to mark while `line` is the line typed so far.
  virtual std::vector<ScreenMark> marks(std::string_view line) const = 0;
  // The text that a click at `spot` adds at the end of `line`; nullopt: the
  // click means nothing there (the bell).
  virtual std::optional<std::string> click(std::string_view line, ScreenSpot spot) const = 0;
  // The lines that Tab turns `line` into, the first one first: the next
  // Tab gives the next one in place of the one before, and so on round.
  // Empty: Tab means nothing here (the bell).
  virtual std::vector<std::string> tab_lines(std::string_view line) const = 0;
  // The line under the prompt for `line`; empty: none.
  virtual std::string preview(std::string_view line) const = 0;
  // What the line starts with, from the clicks accepted at the prompt
  // before (empty when none or they do not fit).
  virtual std::string prefill(std::span<const PointedClick> earlier) const = 0;
};

}  // namespace spiraletto
