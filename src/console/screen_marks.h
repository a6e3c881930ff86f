// The marks drawn over the screen while a prompt about the Board waits, and
// where on the terminal a place of the screen stands.  Only the stretches
// whose mark changes are written again, so that a key costs a few hundred
// bytes rather than a screen.  Pure: the bytes are handed back, not written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/board_pointer.h"

namespace spiraletto {

// A screen as the terminal shows it: the program's text since the screen
// was cleared, wrapped at the window's width, scrolled up by what did not
// fit (with `reserved_rows` kept free under its last line).  The first
// `pinned_lines` lines may stay in place, only the lines under them
// scrolling.
class ScreenLayout {
 public:
  ScreenLayout() = default;
  // `columns` or `rows` 0: the window's size is unknown; nothing is taken
  // to wrap or scroll.
  ScreenLayout(std::string_view text, int columns, int rows, int reserved_rows,
               int pinned_lines = 0);

  // The terminal's row and column (from 0) of `spot`, or nullopt where it is
  // not on the window (scrolled away, past its line, or wrapped).
  struct Place {
    int row = 0;
    int column = 0;
  };
  std::optional<Place> place_of(ScreenSpot spot) const;
  // The spot at the terminal's row and column (from 0), or nullopt.
  std::optional<ScreenSpot> spot_at(int row, int column) const;
  // The text of `width` columns at `spot`, as the program wrote it; shorter
  // where its line is.
  std::string_view text_at(ScreenSpot spot, int width) const;
  // The terminal row of the last line's start (where the cursor's line is).
  int last_row() const;

 private:
  struct Line {
    std::string_view text;
    int first_row = 0;  // before scrolling
    int rows = 1;
  };
  std::vector<Line> lines_;
  int columns_ = 0;
  int scrolled_ = 0;
  int pinned_lines_ = 0;
  int pinned_rows_ = 0;
};

// The marks standing on the terminal.
class ScreenMarks {
 public:
  // Appends to `out` what turns the marks standing into `wanted` (the
  // cursor and its attributes kept), and takes `wanted` as standing.
  void update(std::vector<ScreenMark> wanted, const ScreenLayout& layout, std::string& out);
  // The screen was drawn again: no mark stands any more.
  void forget() { standing_.clear(); }
  const std::vector<ScreenMark>& standing() const { return standing_; }

 private:
  std::vector<ScreenMark> standing_;
};

// The line under the prompt, written at `row` with the cursor kept: its old
// text erased, `text` in its place (cut at `columns` when known).
std::string line_under_prompt(int row, std::string_view text, int columns);

}  // namespace spiraletto
