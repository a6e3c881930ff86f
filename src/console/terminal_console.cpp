// The terminal console put together: the modes and their restore, the
// output with its screen copy, the window's colours and the keyboard.  Each
// stream decides for itself: what is not a terminal is read and written as
// plain mode does.
#include "console/terminal_console.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "console/keyboard.h"
#include "console/screen_output.h"
#include "console/terminal.h"
#include "console/terminal_modes.h"
#include "console/window_colours.h"

namespace spiraletto {

namespace {

// NO_COLOR set and not empty: the player wants no colours of the program's.
bool no_colour_wanted() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && *value != '\0';
}

class TerminalConsole final : public Console {
 public:
  TerminalConsole(bool mouse, std::function<std::string()> menu_hint);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void write(std::string_view text) override { output_.write(text); }
  void write_fitted(std::string_view text) override {
    output_.write(wrapped_at_words(text, ScreenOutput::window().columns));
  }
  void notice_before_clear(std::string_view text) override;
  void write_board_screen(const BoardScreen& screen) override {
    output_.write_board_screen(screen);
  }
  std::string read_line() override { return read_answer(nullptr); }
  std::string read_pointed_line(const BoardPointer& pointer) override {
    return read_answer(&pointer);
  }
  void clear_screen() override { output_.clear(); }
  void set_colours(std::string_view code) override;
  void set_chosen_colours(std::string_view code) override { colours_.set(code); }
  void pause() override;
  void flush() override { output_.flush(); }
  void make_room(int columns, int rows) override;
  void notice(std::string_view text) override;
  TypedText typed_text() const override { return typed_text_; }
  void leave_on_exit(std::string_view line) override;
  bool shows_extras() const override { return ::isatty(STDOUT_FILENO) == 1; }
  bool offers_review() const override { return modes_.key_mode() && modes_.escapes(); }
  void write_menu_hint() override;

 private:
  std::string read_answer(const BoardPointer* pointer);
  void update_restore();

  TerminalModes modes_;
  ScreenOutput output_{modes_.escapes()};
  WindowColours colours_{output_, modes_, [this] { update_restore(); }};
  const bool no_colour_ = no_colour_wanted();
  const TypedText typed_text_ = detect_typed_text();
  std::unique_ptr<Keyboard> keyboard_;  // standard input is a terminal
  terminal::FdLineReader reader_{STDIN_FILENO};
  std::function<std::string()> menu_hint_;
};

TerminalConsole::TerminalConsole(bool mouse, std::function<std::string()> menu_hint)
    : menu_hint_(std::move(menu_hint)) {
  if (modes_.key_mode()) {
    keyboard_ = std::make_unique<Keyboard>(
        modes_, output_, [this] { update_restore(); }, mouse);
  }
  update_restore();
  if (modes_.escapes()) output_.emit(terminal::kAltScreenOn);
  modes_.quiet();
}

TerminalConsole::~TerminalConsole() {
  output_.flush();
  keyboard_.reset();
  modes_.restore();
  modes_.release();
  // The game's screen is gone with the alternate screen: its last result
  // and the notices still standing on it go on the shell's screen.
  output_.write_farewell();
}

// What the signal handlers write on the way out and after a suspend.
void TerminalConsole::update_restore() {
  modes_.set_restore(colours_.reset(), colours_.now(), keyboard_ && keyboard_->editing_line(),
                     keyboard_ && keyboard_->reporting_mouse());
}

void TerminalConsole::set_colours(std::string_view code) {
  if (no_colour_) {
    colours_.own_off();
  } else {
    colours_.set(code);
  }
}

// Under the prompt, kept by the screen so that a redraw shows it again.
void TerminalConsole::write_menu_hint() {
  if (!menu_hint_ || !modes_.escapes() || ::isatty(STDOUT_FILENO) != 1) return;
  output_.write_under_prompt(menu_hint_());
}

// On a terminal the notice is a line of the screen, under what stands there.
// A notice may carry bytes from outside (a path, a version read from a
// file): it is written in its visible form.
void TerminalConsole::notice(std::string_view text) {
  if (::isatty(STDOUT_FILENO) != 1) {
    Console::notice(text);
    return;
  }
  output_.notice(shown_from_outside(text));
}

// The key's prompt on a line of its own, under the notice.
void TerminalConsole::notice_before_clear(std::string_view text) {
  notice(text);
  if (::isatty(STDIN_FILENO) != 1 || ::isatty(STDOUT_FILENO) != 1) return;
  if (!output_.last_line().empty()) output_.write("\n ");
  pause();
}

// The result and the share text are the game's own, with line breaks meant
// as such: they go on the shell's screen as they are, to be pasted whole.
void TerminalConsole::leave_on_exit(std::string_view line) {
  if (!modes_.escapes()) return;
  output_.set_exit_line(line);
  terminal::set_farewell_text(output_.exit_line());
}

std::string TerminalConsole::read_answer(const BoardPointer* pointer) {
  if (!keyboard_) {
    output_.flush();
    std::optional<std::string> plain = reader_.next();
    if (!plain) throw EndOfInput{};
    return std::move(*plain);  // not echoed: the screen goes on where it stood
  }
  std::optional<std::string> line = keyboard_->read_line(pointer);
  if (!line) throw EndOfInput{};
  output_.add_answer(*line, typed_text_.encoding);
  if (std::optional<std::string> refused = keyboard_->take_refused_notice()) notice(*refused);
  return std::move(*line);
}

void TerminalConsole::pause() {
  output_.write(kPausePrompt);
  output_.flush();
  const bool went_on = keyboard_ ? keyboard_->wait_for_key() : reader_.next().has_value();
  if (!went_on) throw EndOfInput{};
  output_.write("\n");
}

void TerminalConsole::make_room(int columns, int rows) {
  const terminal::WindowSize needed{columns, rows};
  output_.need_next(needed);
  if (!modes_.escapes() || !keyboard_) return;
  if (!keyboard_->make_room(needed)) throw EndOfInput{};
}

}  // namespace

std::unique_ptr<Console> open_terminal_console(bool mouse, std::function<std::string()> menu_hint) {
  return std::make_unique<TerminalConsole>(mouse, std::move(menu_hint));
}

}  // namespace spiraletto
