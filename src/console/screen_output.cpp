#include "console/screen_output.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace spiraletto {

namespace {

using terminal::WindowSize;

constexpr std::size_t kFlushThreshold = 1 << 16;

// The window's size as the terminal reports it; 0 x 0 when it cannot tell.
WindowSize window_size() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row};
}

// The rows that the lines of `text` ending in "\n" take in a window of
// `columns` (0: unknown, a row each).
int rows_of(std::string_view text, int columns) {
  int rows = 0;
  int width = 0;
  for (const char byte : text) {
    if (byte == '\n') {
      rows += columns > 0 && width > columns ? (width + columns - 1) / columns : 1;
      width = 0;
    } else if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80 &&
               static_cast<unsigned char>(byte) >= 0x20) {
      ++width;
    }
  }
  return rows;
}

// Margins that keep the first `top` rows in place: what is written under
// them scrolls in the rows left.  It homes the cursor.
std::string scroll_region(int top, int rows) {
  return "\x1b[" + std::to_string(top + 1) + ";" + std::to_string(rows) + "r";
}
constexpr std::string_view kWholeWindowScrolls = "\x1b[r";

}  // namespace

void ScreenOutput::write_board_screen(const BoardScreen& screen) {
  board_ = screen;
  const std::string& text = copy_.text();
  board_line_ = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  board_begin_ = text.size();
  const WindowSize present = window_size();
  compact_shown_ = compact_for(present);
  if (escapes_ && compact_shown_) {
    // The cursor stays under the lines written since the clear.
    emit(
        "\x1b"
        "7");
    place_view(present);
    emit(
        "\x1b"
        "8");
  } else {
    place_view(present);
  }
  write(shown_view().text);
  board_end_ = copy_.text().size();
}

// The full form where the window holds it or its size is unknown.
bool ScreenOutput::compact_for(WindowSize window) const {
  if (!board_ || !board_->compact || window.columns <= 0 || window.rows <= 0) return false;
  return window.columns < board_->full.columns || window.rows < board_->full.rows;
}

const BoardView& ScreenOutput::shown_view() const {
  return compact_shown_ ? *board_->compact : board_->full;
}

// The lines that stay in place, and the margins that keep them there.
void ScreenOutput::place_view(WindowSize window) {
  const BoardView& view = shown_view();
  pinned_lines_ = view.pinned_lines > 0 ? board_line_ + view.pinned_lines : 0;
  if (!escapes_ || pinned_lines_ == 0) return;
  // The pinned lines are the view's whole text, which may wrap in a window
  // narrower than it.
  const int top = rows_of(copy_.text().substr(0, board_begin_) + view.text + "\n", window.columns);
  if (window.rows <= top + 1) {
    pinned_lines_ = 0;  // a window too small for the margins: it all scrolls
    return;
  }
  emit(scroll_region(top, window.rows));
  region_set_ = true;
}

void ScreenOutput::reset_region() {
  if (!region_set_) return;
  emit(kWholeWindowScrolls);
  region_set_ = false;
}

std::optional<BoardGrid> ScreenOutput::shown_grid() const {
  if (!board_) return std::nullopt;
  BoardGrid grid = shown_view().grid;
  grid.first_line += board_line_;
  return grid;
}

std::optional<BoardGrid> ScreenOutput::full_grid() const {
  if (!board_) return std::nullopt;
  return board_->full.grid;
}

void ScreenOutput::write(std::string_view text) {
  pending_.append(text);
  copy_.add(text);
  if (!text.empty()) blank_ = false;
  if (pending_.size() >= kFlushThreshold) flush();
}

void ScreenOutput::emit(std::string_view control) { pending_.append(control); }

void ScreenOutput::flush() {
  std::size_t done = 0;
  while (done < pending_.size()) {
    // The system may take only part of the buffer, so the loop goes on from what is done.
    const ssize_t n = ::write(STDOUT_FILENO, pending_.data() + done, pending_.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (!(n < 0 && errno == EINTR)) {
      break;  // output is gone; nothing more can be shown
    }
  }
  pending_.clear();
}

void ScreenOutput::clear() {
  copy_.clear();
  board_.reset();
  compact_shown_ = false;
  pinned_lines_ = 0;
  notices_.clear();
  under_prompt_.clear();
  needs_ = std::exchange(next_needs_, std::nullopt);
  if (!escapes_) return;
  reset_region();
  emit(terminal::kClearScreen);
  blank_ = true;
}

void ScreenOutput::add_answer(std::string_view line, TextEncoding encoding) {
  copy_.add_answer(line, encoding);
}

void ScreenOutput::notice(std::string_view text) {
  if (escapes_) notices_.emplace_back(text);
  // Broken at blanks to fit the window, never in the middle of a word.
  const std::string fitted = wrapped_at_words(" " + std::string(text), window_size().columns);
  if (copy_.last_line().empty()) {
    write(fitted + "\n");
  } else {
    write("\n" + fitted);
  }
}

void ScreenOutput::write_farewell() {
  // Assigned, not appended: whatever was still pending for the game's screen is dropped.
  pending_ = exit_line_;
  for (const std::string& text : notices_) pending_ += "SPIRALETTO: " + text + "\n";
  flush();
}

WindowSize ScreenOutput::window() { return window_size(); }

bool ScreenOutput::too_small_for(WindowSize needed) const {
  return terminal::size_notice_due(window_size(), needed, accepted_);
}

// Only the lines that the window holds, so that the sizes at its top never
// scroll away.
void ScreenOutput::show_size_notice(WindowSize needed) {
  const WindowSize present = window_size();
  // Broken at blanks, so that a narrow window shows the sizes whole.
  std::string notice = wrapped_at_words(terminal::size_notice(present, needed), present.columns);
  if (present.rows > 0) {
    std::size_t end = 0;
    while (end != std::string::npos) {
      const std::size_t next = notice.find('\n', end + 1);
      const std::size_t upto = next == std::string::npos ? notice.size() : next;
      if (rows_of(notice.substr(0, upto) + "\n", present.columns) > present.rows) {
        notice.resize(end);
        break;
      }
      end = next;
    }
  }
  reset_region();
  emit(terminal::kClearScreen);
  emit(notice);
  flush();
}

void ScreenOutput::accept_size() { accepted_ = window_size(); }

bool ScreenOutput::redraw(bool above_prompt) {
  if (!escapes_) return false;
  if (needs_ && too_small_for(*needs_)) {
    show_size_notice(*needs_);
    notice_up_ = true;
    return false;
  }
  notice_up_ = false;
  reset_region();
  emit(terminal::kClearScreen);
  if (board_) {
    const WindowSize present = window_size();
    const bool compact = compact_for(present);
    if (compact != compact_shown_) {
      compact_shown_ = compact;
      const std::string& text = shown_view().text;
      copy_.replace(board_begin_, board_end_, text);
      board_end_ = board_begin_ + text.size();
    }
    place_view(present);
  }
  emit(without_bells(above_prompt ? copy_.above_last_line() : std::string_view(copy_.text())));
  draw_under_prompt(above_prompt);
  flush();
  return true;
}

void ScreenOutput::write_under_prompt(std::string_view line) {
  under_prompt_ = line;
  draw_under_prompt(false);
  flush();
}

// Two lines down, then back up to the prompt: the moves are relative, so
// that a screen that scrolled to make room still puts the cursor back.  A
// window too narrow for the line to stay one line gets none.
// `cursor_at_line_start`: the prompt's line is still to be drawn, by the
// line editor, from its first column.
void ScreenOutput::draw_under_prompt(bool cursor_at_line_start) {
  if (under_prompt_.empty() || !escapes_) return;
  const int column = cursor_at_line_start ? 1 : columns_of(copy_.last_line()) + 1;
  const int columns = window_size().columns;
  if (columns > 0 && (column > columns || columns_of(under_prompt_) + 1 >= columns)) return;
  emit("\n\n " + under_prompt_);
  emit("\x1b[2A\x1b[" + std::to_string(column) + "G");
}

}  // namespace spiraletto
