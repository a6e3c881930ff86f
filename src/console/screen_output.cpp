/*
 * Gathers terminal output in one pending buffer and keeps a copy of the screen's text, from which
 * redraw writes the screen again. Text goes to both, control sequences to the buffer alone, so
 * they keep their order but are not repeated by a redraw. A size given to need_next counts from
 * the next clear on.
 */
#include "console/screen_output.h"

#include <sys/ioctl.h>
#include <unistd.h>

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

}  // namespace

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
  notices_.clear();
  // Takes the request and empties it: a screen that asked for no size has none to meet.
  needs_ = std::exchange(next_needs_, std::nullopt);
  if (!escapes_) return;
  emit(terminal::kClearScreen);
  blank_ = true;
}

void ScreenOutput::add_answer(std::string_view line, TextEncoding encoding) {
  copy_.add_answer(line, encoding);
}

void ScreenOutput::notice(std::string_view text) {
  if (escapes_) notices_.emplace_back(text);
  // An empty last line takes the notice and is ended; after a prompt or other text the notice gets
  // a new line, left open.
  if (copy_.last_line().empty()) {
    write(" " + std::string(text) + "\n");
  } else {
    write("\n " + std::string(text));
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

void ScreenOutput::show_size_notice(WindowSize needed) {
  emit(terminal::kClearScreen);
  emit(terminal::size_notice(window_size(), needed));
  flush();
}

void ScreenOutput::accept_size() { accepted_ = window_size(); }

bool ScreenOutput::redraw(bool above_prompt) {
  if (!escapes_) return false;
  if (needs_ && too_small_for(*needs_)) {
    // The notice bypasses the copy, so a later redraw in a larger window can still bring the
    // screen back.
    show_size_notice(*needs_);
    notice_up_ = true;
    return false;
  }
  notice_up_ = false;
  emit(terminal::kClearScreen);
  emit(without_bells(above_prompt ? copy_.above_last_line() : std::string_view(copy_.text())));
  flush();
  return true;
}

}  // namespace spiraletto
