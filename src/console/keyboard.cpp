#include "console/keyboard.h"

#include <unistd.h>

#include <clocale>
#include <utility>

#include "console/terminal.h"
#include "console/typed_text.h"

namespace spiraletto {

namespace {

using Wake = TerminalInput::Wake;
using Route = KeyRouter::Route;

// What a player reads where the line editor could not take bytes typed: the
// locale's encoding has no character for them.
std::string refused_bytes_notice(std::string_view refused) {
  return "Caratteri non accettati (" + visible_controls(refused, TextEncoding::Bytes) +
         "): la codifica dei caratteri in uso (LC_CTYPE) non li ammette. Per le lettere "
         "accentate avvia il gioco con un locale UTF-8, per esempio LANG=C.UTF-8.";
}

}  // namespace

Keyboard::Keyboard(TerminalModes& modes, ScreenOutput& output,
                   std::function<void()> editing_changed)
    : modes_(modes),
      output_(output),
      editing_changed_(std::move(editing_changed)),
      input_(STDIN_FILENO) {
  // The editor writes its echo to standard output: only a terminal there.
  if (::isatty(STDOUT_FILENO) == 1) {
    std::setlocale(LC_CTYPE, "");  // else non-ASCII bytes are dropped
    editor_ = open_line_editor([this](wchar_t& c) { return next_editor_char(c); });
  }
}

Keyboard::~Keyboard() = default;

std::optional<std::string> Keyboard::read_line() {
  return editor_ ? read_edited_line() : read_typed_line();
}

// The editor assumes its line starts at column 0: go back there and let it
// write the text already on this line again, as its prompt.  The bell has
// rung already and must not ring again at every redraw.  While the line is
// read, a paste is marked, so that it stays text of this one line.
std::optional<std::string> Keyboard::read_edited_line() {
  const std::string prompt = without_bells(output_.last_line());
  output_.emit("\r");
  if (modes_.escapes()) output_.emit(terminal::kPasteOn);
  editing_ = true;
  editing_changed_();
  output_.flush();
  std::optional<std::string> line = editor_->read(prompt);
  editing_ = false;
  const std::string refused = keys_.line_done();
  if (modes_.escapes()) output_.emit(terminal::kPasteOff);
  editing_changed_();
  output_.flush();
  modes_.quiet();
  if (line && !refused.empty()) refused_notice_ = refused_bytes_notice(refused);
  return line;
}

// Gives the line editor its next character.  Between keys it draws the
// screen again when a signal or Ctrl-L asks for it.
bool Keyboard::next_editor_char(wchar_t& c) {
  for (;;) {
    if (keys_.take_char(c)) return true;
    if (!input_.bytes().empty()) {
      const Route route = keys_.sort(output_.size_notice_up());
      if (route == Route::GoOn) output_.accept_size();
      if (route == Route::GoOn || route == Route::Redraw) redraw_prompt();
      if (route != Route::More) continue;
    }
    switch (input_.wait_for_more()) {
      case Wake::Bytes:
        break;
      case Wake::Redraw:
        redraw_prompt();
        break;
      case Wake::Ended:
        return false;
    }
  }
}

// Without the line editor: the terminal's own line mode and echo while the
// line is typed.
std::optional<std::string> Keyboard::read_typed_line() {
  output_.flush();
  modes_.as_found();
  for (;;) {
    if (std::optional<std::string> line = terminal::take_line(input_.bytes())) {
      modes_.quiet();
      return line;
    }
    if (!wait_drawing()) {
      modes_.quiet();
      std::string last = std::exchange(input_.bytes(), {});
      if (last.empty()) return std::nullopt;
      return last;  // a last line without its end
    }
  }
}

void Keyboard::redraw_prompt() {
  if (output_.redraw(true)) editor_->redraw();
}

// A key while the size notice stands goes on at that size and is not the
// pause's key.
bool Keyboard::wait_for_key() {
  output_.flush();
  for (;;) {
    if (!input_.bytes().empty()) {
      input_.take_key();
      if (!output_.size_notice_up()) return true;
      output_.accept_size();
      output_.redraw(false);
      continue;
    }
    if (!wait_drawing()) return false;
  }
}

// Waits for more input, drawing the screen again whenever a signal asks for
// it meanwhile.  False when input has ended.
bool Keyboard::wait_drawing() {
  for (;;) {
    switch (input_.wait_for_more()) {
      case Wake::Bytes:
        return true;
      case Wake::Redraw:
        output_.redraw(false);
        break;
      case Wake::Ended:
        return false;
    }
  }
}

// The notice stands, drawn again whenever the window's size changes or the
// program goes on after a suspend, until the window is large enough or a
// key is pressed.  The key's window size is remembered, so that the player
// is not asked again at every turn.
bool Keyboard::make_room(terminal::WindowSize needed) {
  for (;;) {
    if (!output_.too_small_for(needed)) return true;
    output_.show_size_notice(needed);
    const Wake wake = input_.bytes().empty() ? input_.wait_for_more() : Wake::Bytes;
    if (wake == Wake::Ended) return false;
    if (wake == Wake::Bytes) {
      input_.take_key();
      output_.accept_size();
      return true;
    }
  }
}

}  // namespace spiraletto
