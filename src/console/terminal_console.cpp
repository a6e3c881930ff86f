// The terminal console put together: the modes and their restore, the
// output with its screen copy, the window's colours, the keys, and the line
// editor at the prompts.  Each stream decides for itself: what is not a
// terminal is read and written as plain mode does.
#include "console/terminal_console.h"

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "console/key_router.h"
#include "console/line_editor.h"
#include "console/screen_output.h"
#include "console/terminal.h"
#include "console/terminal_input.h"
#include "console/terminal_modes.h"
#include "console/window_colours.h"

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

// NO_COLOR set and not empty: the player wants no colours of the program's.
bool no_colour_wanted() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && *value != '\0';
}

class TerminalConsole final : public Console {
 public:
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void write(std::string_view text) override { output_.write(text); }
  std::string read_line() override;
  void clear_screen() override { output_.clear(); }
  void set_colours(std::string_view code) override;
  void set_chosen_colours(std::string_view code) override { colours_.set(code); }
  void pause() override;
  void flush() override { output_.flush(); }
  void make_room(int columns, int rows) override;
  void notice(std::string_view text) override;
  TypedText typed_text() const override { return typed_text_; }
  void leave_on_exit(std::string_view line) override;

 private:
  void update_restore();
  std::string read_edited_line();
  std::string read_typed_line();
  bool next_editor_char(wchar_t& c);
  void wait_for_key();
  bool wait_drawing();
  void redraw_prompt();

  TerminalModes modes_;
  ScreenOutput output_{modes_.escapes()};
  WindowColours colours_{output_, modes_, [this] { update_restore(); }};
  const bool no_colour_ = no_colour_wanted();
  const TypedText typed_text_ = detect_typed_text();
  bool editing_line_ = false;
  std::optional<std::string> refused_notice_;  // said under the line just read
  std::unique_ptr<TerminalInput> input_;
  std::unique_ptr<KeyRouter> keys_;
  std::unique_ptr<LineEditor> editor_;
  terminal::FdLineReader reader_{STDIN_FILENO};
};

TerminalConsole::TerminalConsole() {
  if (modes_.key_mode()) {
    input_ = std::make_unique<TerminalInput>(STDIN_FILENO);
    keys_ = std::make_unique<KeyRouter>(*input_);
    // The editor writes its echo to standard output: only a terminal there.
    if (::isatty(STDOUT_FILENO) == 1) {
      std::setlocale(LC_CTYPE, "");  // else non-ASCII bytes are dropped
      editor_ = open_line_editor([this](wchar_t& c) { return next_editor_char(c); });
    }
  }
  update_restore();
  if (modes_.escapes()) output_.emit(terminal::kAltScreenOn);
  modes_.quiet();
}

TerminalConsole::~TerminalConsole() {
  output_.flush();
  editor_.reset();
  modes_.restore();
  modes_.release();
  keys_.reset();
  input_.reset();
  // The game's screen is gone with the alternate screen: its last result
  // and the notices still standing on it go on the shell's screen.
  output_.write_farewell();
}

// What the signal handlers write on the way out and after a suspend.
void TerminalConsole::update_restore() {
  modes_.set_restore(colours_.reset(), colours_.now(), editing_line_ && editor_ != nullptr);
}

void TerminalConsole::set_colours(std::string_view code) {
  if (no_colour_) {
    colours_.own_off();
  } else {
    colours_.set(code);
  }
}

// On a terminal the notice is a line of the screen, under what stands there.
// A notice and the result line may carry bytes from outside (a path, a
// version read from a file): they are written in their visible form.
void TerminalConsole::notice(std::string_view text) {
  if (::isatty(STDOUT_FILENO) != 1) {
    Console::notice(text);
    return;
  }
  output_.notice(shown_from_outside(text));
}

void TerminalConsole::leave_on_exit(std::string_view line) {
  if (!modes_.escapes()) return;
  output_.set_exit_line(shown_from_outside(line));
  terminal::set_farewell_text(output_.exit_line());
}

// ------------------------------------------------------------------- lines

std::string TerminalConsole::read_line() {
  std::string line;
  if (editor_) {
    line = read_edited_line();
  } else if (modes_.key_mode()) {
    line = read_typed_line();
  } else {
    output_.flush();
    std::optional<std::string> plain = reader_.next();
    if (!plain) throw EndOfInput{};
    return std::move(*plain);  // not echoed: the screen goes on where it stood
  }
  output_.add_answer(line, typed_text_.encoding);
  if (refused_notice_) notice(*std::exchange(refused_notice_, std::nullopt));
  return line;
}

// The editor assumes its line starts at column 0: go back there and let it
// write the text already on this line again, as its prompt.  The bell has
// rung already and must not ring again at every redraw.  While the line is
// read, a paste is marked, so that it stays text of this one line.
std::string TerminalConsole::read_edited_line() {
  const std::string prompt = without_bells(output_.last_line());
  output_.emit("\r");
  if (modes_.escapes()) output_.emit(terminal::kPasteOn);
  editing_line_ = true;
  update_restore();
  output_.flush();
  std::optional<std::string> line = editor_->read(prompt);
  editing_line_ = false;
  const std::string refused = keys_->line_done();
  if (modes_.escapes()) output_.emit(terminal::kPasteOff);
  update_restore();
  output_.flush();
  modes_.quiet();
  if (!line) throw EndOfInput{};
  if (!refused.empty()) refused_notice_ = refused_bytes_notice(refused);
  return std::move(*line);
}

// Gives the line editor its next character.  Between keys it draws the
// screen again when a signal or Ctrl-L asks for it.
bool TerminalConsole::next_editor_char(wchar_t& c) {
  for (;;) {
    if (keys_->take_char(c)) return true;
    if (!input_->bytes().empty()) {
      const Route route = keys_->sort(output_.size_notice_up());
      if (route == Route::GoOn) output_.accept_size();
      if (route == Route::GoOn || route == Route::Redraw) redraw_prompt();
      if (route != Route::More) continue;
    }
    switch (input_->wait_for_more()) {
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
std::string TerminalConsole::read_typed_line() {
  output_.flush();
  modes_.as_found();
  for (;;) {
    if (std::optional<std::string> line = terminal::take_line(input_->bytes())) {
      modes_.quiet();
      return std::move(*line);
    }
    if (!wait_drawing()) {
      modes_.quiet();
      std::string last = std::exchange(input_->bytes(), {});
      if (last.empty()) throw EndOfInput{};
      return last;  // a last line without its end
    }
  }
}

void TerminalConsole::redraw_prompt() {
  if (output_.redraw(true)) editor_->redraw();
}

// ------------------------------------------------------------ single keys

void TerminalConsole::pause() {
  output_.write(kPausePrompt);
  output_.flush();
  if (modes_.key_mode()) {
    wait_for_key();
  } else if (!reader_.next()) {
    throw EndOfInput{};
  }
  output_.write("\n");
}

// Exactly one key, without Enter and without echo; what was typed after it
// stays for the next answer.  A key while the size notice stands goes on at
// that size and is not the pause's key.
void TerminalConsole::wait_for_key() {
  output_.flush();
  for (;;) {
    if (!input_->bytes().empty()) {
      input_->take_key();
      if (!output_.size_notice_up()) return;
      output_.accept_size();
      output_.redraw(false);
      continue;
    }
    if (!wait_drawing()) throw EndOfInput{};
  }
}

// Waits for more input, drawing the screen again whenever a signal asks for
// it meanwhile.  False when input has ended.
bool TerminalConsole::wait_drawing() {
  for (;;) {
    switch (input_->wait_for_more()) {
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
void TerminalConsole::make_room(int columns, int rows) {
  const terminal::WindowSize needed{columns, rows};
  output_.need_next(needed);
  if (!modes_.escapes() || !modes_.key_mode()) return;
  for (;;) {
    if (!output_.too_small_for(needed)) return;
    output_.show_size_notice(needed);
    const Wake wake = input_->bytes().empty() ? input_->wait_for_more() : Wake::Bytes;
    if (wake == Wake::Ended) throw EndOfInput{};
    if (wake == Wake::Bytes) {
      input_->take_key();
      output_.accept_size();
      return;
    }
  }
}

}  // namespace

std::unique_ptr<Console> open_terminal_console() { return std::make_unique<TerminalConsole>(); }

}  // namespace spiraletto
