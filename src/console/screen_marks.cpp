/*
 * Turns marks on a text into the terminal bytes that draw them, and terminal positions back into
 * spots of the text. ScreenLayout measures the lines once, in its constructor, and then answers in
 * both directions from their first rows and the scroll. ScreenMarks compares the marks wanted with
 * those standing and rewrites just the differing stretches, placed and read through the layout it
 * is given, so that layout must match what the terminal shows. The grid functions at the end
 * convert between cell numbers and the same line and column spots.
 */
#include "console/screen_marks.h"

#include <algorithm>
#include <map>
#include <utility>

namespace spiraletto {

namespace {

bool is_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }
bool is_control(char byte) { return static_cast<unsigned char>(byte) < 0x20; }

// The columns a line takes: one for each character, none for a control
// byte (the bell).
int width_of(std::string_view text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char byte) {
    return !is_continuation(byte) && !is_control(byte);
  }));
}

// The byte where column `column` of `text` starts; the text's size past it.
std::size_t byte_of(std::string_view text, int column) {
  // Bytes that take no column are passed over, so the result is the first byte of a visible
  // character, never the middle of one: in "éa" column 1 starts at byte 2.
  int seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (is_continuation(text[i]) || is_control(text[i])) continue;
    if (seen == column) return i;
    ++seen;
  }
  return text.size();
}

// The attribute a mark stands out by, and the one it leaves.
enum class Look : unsigned char { Plain, Named, Next };

Look look_of(MarkKind kind) { return kind == MarkKind::Named ? Look::Named : Look::Next; }

// The shortest change of attributes from one look to another.
std::string_view change(Look from, Look to) {
  // Each look is one attribute (4 and 24 switch underline on and off, 7 and 27 inverse), so going
  // between two marks has to end the old one as well as start the new.
  if (from == to) return {};
  switch (to) {
    case Look::Plain:
      return from == Look::Named ? "\x1b[24m" : "\x1b[27m";
    case Look::Named:
      return from == Look::Next ? "\x1b[27;4m" : "\x1b[4m";
    case Look::Next:
      return from == Look::Named ? "\x1b[24;7m" : "\x1b[7m";
  }
  return {};
}

using Key = std::pair<int, int>;  // line, column

struct Change {
  int width = 0;
  Look look = Look::Plain;
};

}  // namespace

// The lines are views into `text`, which must outlive the layout.
ScreenLayout::ScreenLayout(std::string_view text, int columns, int rows, int reserved_rows,
                           int pinned_lines)
    : columns_(columns) {
  int row = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    Line line;
    line.text =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    line.first_row = row;
    const int width = width_of(line.text);
    // Rounded up: 200 columns in a window of 80 take (200 + 79) / 80 = 3 rows, and exactly 80 take
    // one.
    line.rows = columns > 0 && width > columns ? (width + columns - 1) / columns : 1;
    row += line.rows;
    lines_.push_back(line);
    if (static_cast<int>(lines_.size()) == pinned_lines) pinned_rows_ = row;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // Stays 0 when the text has fewer lines than were to be pinned; then everything scrolls.
  if (pinned_rows_ > 0) pinned_lines_ = pinned_lines;
  // With 30 rows of text, 2 reserved and a window of 24, the first 8 rows have scrolled off.
  if (rows > 0) scrolled_ = std::max(0, row + reserved_rows - rows);
}

std::optional<ScreenLayout::Place> ScreenLayout::place_of(ScreenSpot spot) const {
  if (spot.line < 0 || spot.line >= static_cast<int>(lines_.size()) || spot.column < 0) {
    return std::nullopt;
  }
  const Line& line = lines_[static_cast<std::size_t>(spot.line)];
  if (spot.column >= width_of(line.text)) return std::nullopt;
  const int wrap = columns_ > 0 ? spot.column / columns_ : 0;
  if (spot.line < pinned_lines_) return Place{line.first_row + wrap, spot.column - wrap * columns_};
  // A scrolled line may land on a negative row or on one the pinned lines occupy; both fall below
  // `pinned_rows_` and count as out of sight.
  const int row = line.first_row + wrap - scrolled_;
  if (row < pinned_rows_) return std::nullopt;
  return Place{row, spot.column - wrap * columns_};
}

std::optional<ScreenSpot> ScreenLayout::spot_at(int row, int column) const {
  // Undoes the scroll of place_of, which pinned rows never had.
  const int unscrolled = row < pinned_rows_ ? row : row + scrolled_;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (unscrolled < line.first_row || unscrolled >= line.first_row + line.rows) continue;
    // With an unknown width each line has one row, so the product is 0 and `column` stands alone.
    const int at = (unscrolled - line.first_row) * columns_ + column;
    if (at >= width_of(line.text)) return std::nullopt;
    return ScreenSpot{static_cast<int>(i), at};
  }
  return std::nullopt;
}

std::string_view ScreenLayout::text_at(ScreenSpot spot, int width) const {
  if (spot.line < 0 || spot.line >= static_cast<int>(lines_.size())) return {};
  const std::string_view text = lines_[static_cast<std::size_t>(spot.line)].text;
  const std::size_t from = byte_of(text, spot.column);
  return text.substr(from, byte_of(text, spot.column + width) - from);
}

int ScreenLayout::last_row() const {
  return lines_.empty() ? 0 : lines_.back().first_row - scrolled_;
}

void ScreenMarks::update(std::vector<ScreenMark> wanted, const ScreenLayout& layout,
                         std::string& out) {
  // Ordered by line, then column, so the writing below runs left to right along a row and can use
  // short moves.
  std::map<Key, Change> changes;
  for (const ScreenMark& mark : standing_) {
    // Every standing mark is first set to be wiped; the wanted ones then cancel that or replace it
    // with their own look.
    changes[{mark.at.line, mark.at.column}] = {mark.width, Look::Plain};
  }
  for (const ScreenMark& mark : wanted) {
    const Key key{mark.at.line, mark.at.column};
    const auto was = std::find(standing_.begin(), standing_.end(), mark);
    if (was != standing_.end()) {
      changes.erase(key);  // stands already as wanted
    } else {
      changes[key] = {mark.width, look_of(mark.kind)};
    }
  }
  // A mark skipped below for having no place on the window counts as standing too, and is not
  // tried again until forget().
  standing_ = std::move(wanted);
  if (changes.empty()) return;

  out +=
      "\x1b"
      "7";  // the cursor and its attributes, put back at the end
  Look look = Look::Plain;
  std::optional<ScreenLayout::Place> cursor;
  for (const auto& [key, change_to] : changes) {
    const ScreenSpot spot{key.first, key.second};
    const std::optional<ScreenLayout::Place> place = layout.place_of(spot);
    const std::optional<ScreenLayout::Place> end =
        layout.place_of({spot.line, spot.column + change_to.width - 1});
    // A stretch that is partly out of sight or wraps onto another row is left undrawn, since it is
    // written in one go from a single position.
    if (!place || !end || end->row != place->row) continue;
    if (cursor && cursor->row == place->row && cursor->column <= place->column) {
      if (place->column > cursor->column) {
        // After a stretch of 5 columns at column 10 the cursor is at 15, so one at 17 needs a move
        // of 2; an adjacent one needs none.
        out += "\x1b[" + std::to_string(place->column - cursor->column) + "C";
      }
    } else {
      out +=
          "\x1b[" + std::to_string(place->row + 1) + ";" + std::to_string(place->column + 1) + "H";
    }
    out += change(look, change_to.look);
    look = change_to.look;
    out += layout.text_at(spot, change_to.width);
    cursor = ScreenLayout::Place{place->row, place->column + change_to.width};
  }
  // Restoring the saved attributes also ends the last look, so no change back to Plain is written.
  out +=
      "\x1b"
      "8";
}

std::string line_under_prompt(int row, std::string_view text, int columns) {
  std::string out =
      "\x1b"
      "7\x1b[" +
      std::to_string(row + 1) + ";1H\x1b[K";
  // One column is left free at the right edge, so the text cannot wrap.
  out += columns > 0 ? text.substr(0, byte_of(text, columns - 1)) : text;
  out +=
      "\x1b"
      "8";
  return out;
}

}  // namespace spiraletto

namespace spiraletto {

namespace {

constexpr int kGridSide = 25;

int digits_of(int cell) { return cell < 10 ? 1 : cell < 100 ? 2 : 3; }
int cell_width(const BoardGrid& grid, int cell) { return grid.positions ? 2 + digits_of(cell) : 1; }

}  // namespace

// Cell 130 is on row 5, column 5 of the grid, and 5 columns wide when positions are shown.
ScreenMark grid_cell_stretch(const BoardGrid& grid, int cell) {
  ScreenMark stretch;
  stretch.at = {grid.first_line + cell / kGridSide,
                grid.first_column + grid.pitch * (cell % kGridSide)};
  stretch.width = cell_width(grid, cell);
  return stretch;
}

std::optional<int> grid_cell_at(const BoardGrid& grid, ScreenSpot spot) {
  const int row = spot.line - grid.first_line;
  const int from = spot.column - grid.first_column;
  // Tested before dividing: a negative offset would round towards zero into column 0, and a pitch
  // of 0 cannot divide.
  if (row < 0 || row >= kGridSide || from < 0 || grid.pitch <= 0) return std::nullopt;
  const int column = from / grid.pitch;
  if (column >= kGridSide) return std::nullopt;
  const int cell = row * kGridSide + column;
  // The gap between two cells belongs to neither.
  if (from % grid.pitch >= cell_width(grid, cell)) return std::nullopt;
  return cell;
}

}  // namespace spiraletto
