#include "console/terminal_console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/keys.h"
#include "console/line_editor.h"
#include "console/screen_copy.h"
#include "console/terminal.h"
#include "console/terminal_input.h"

namespace spiraletto {

namespace {

using namespace terminal;
using Wake = TerminalInput::Wake;

// The colour probe: the whole answer within a second, then a short grace for
// a late reply before pending input is discarded.
constexpr int kProbeReplyMs = 1000;
constexpr int kProbeGraceMs = 100;
// Output is written out when this much is pending, so memory stays bounded.
constexpr std::size_t kFlushThreshold = 1 << 16;
// The line editor's quoted insert (Ctrl-V): the byte after it is text.
constexpr char kQuoteKey = 0x16;

enum class ColourMethod { Untested, Dynamic, Sgr, LinuxPalette };

bool term_is_linux_console(const char* term) {
  return term != nullptr && std::strncmp(term, "linux", 5) == 0;
}

// NO_COLOR set and not empty: the player wants no colours of the program's.
bool no_colour_wanted() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && *value != '\0';
}

// Waits up to `ms` for input on standard input.
bool input_within(int ms) {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&fd, 1, ms);
    if (ready >= 0) return ready > 0;
    if (errno != EINTR) return false;
  }
}

// The terminal's mode whenever no line is being read: single keys, no echo,
// so that keys typed while the program works are kept for the next prompt
// without being drawn over the screen.  Ctrl-C and Ctrl-Z still act.
termios quiet_mode(const termios& found) {
  termios quiet = found;
  quiet.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  quiet.c_lflag |= ISIG;
  quiet.c_cc[VMIN] = 1;
  quiet.c_cc[VTIME] = 0;
  return quiet;
}

// The window's size as the terminal reports it; 0 x 0 when it cannot tell.
WindowSize window_size() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row};
}

// Takes one character of the locale's encoding from the front of `bytes`.
// A byte that starts none is dropped, as the line editor itself does; a
// character still cut off waits for its rest.
bool take_char(std::string& bytes, wchar_t& c) {
  while (!bytes.empty()) {
    std::mbstate_t state{};
    const std::size_t used = std::mbrtowc(&c, bytes.data(), bytes.size(), &state);
    if (used == static_cast<std::size_t>(-2)) return false;
    if (used == static_cast<std::size_t>(-1)) {
      bytes.erase(0, 1);
      continue;
    }
    bytes.erase(0, used == 0 ? 1 : used);
    return true;
  }
  return false;
}

class TerminalConsole final : public Console {
 public:
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void write(std::string_view text) override;
  std::string read_line() override;
  void clear_screen() override;
  void set_colours(std::string_view code) override;
  void set_chosen_colours(std::string_view code) override;
  void pause() override;
  void flush() override;
  void make_room(int columns, int rows) override;
  void notice(std::string_view text) override;
  TypedText typed_text() const override { return typed_text_; }
  void leave_on_exit(std::string_view line) override;
  bool offers_review() const override { return key_mode_ && escapes_; }

 private:
  void emit(std::string_view control);
  void apply_colours(std::string_view code);
  void own_colours_off();
  bool probe_dynamic_colours();
  void enter_quiet_mode();
  void update_restore_text();

  std::string read_edited_line();
  std::string read_typed_line();
  void wait_for_key();
  bool wait_drawing();
  bool next_editor_char(wchar_t& c);
  bool sort_input();
  bool sort_pasted();

  bool redraw(bool above_prompt);
  void redraw_prompt();
  void show_size_notice(WindowSize needed);

  bool escapes_ = false;   // standard output takes control sequences
  bool key_mode_ = false;  // standard input is a terminal: single keys
  bool no_colour_ = false;
  bool colours_changed_ = false;
  bool screen_blank_ = false;  // cleared, nothing written since
  bool reading_line_ = false;
  bool pasting_ = false;  // between the paste markers
  bool quoting_ = false;  // Ctrl-V went to the editor: the next byte is text
  bool after_cr_ = false;
  bool notice_up_ = false;  // the size notice stands instead of the screen
  ColourMethod method_ = ColourMethod::Untested;
  std::string_view colour_reset_;
  std::string colours_now_;  // what sets the colours in force; empty: the terminal's own
  termios saved_{};
  termios quiet_{};
  std::string pending_;  // written, not yet flushed
  ScreenCopy screen_;
  std::string for_editor_;                       // keys handed on to the line editor, not yet taken
  std::optional<WindowSize> next_screen_needs_;  // asked by make_room for the next screen
  std::optional<WindowSize> screen_needs_;       // what the screen standing now needs
  std::optional<WindowSize> accepted_size_;      // too small, but the player went on
  std::string exit_line_;                        // the last game's result, for the shell's screen
  std::vector<std::string> notices_shown_;       // the notices on the screen standing now
  std::unique_ptr<TerminalInput> input_;
  std::unique_ptr<LineEditor> editor_;
  FdLineReader reader_{STDIN_FILENO};
  const TypedText typed_text_ = detect_typed_text();
};

TerminalConsole::TerminalConsole() {
  const char* term = std::getenv("TERM");
  escapes_ = escapes_wanted(::isatty(STDOUT_FILENO) == 1, term);
  key_mode_ = ::isatty(STDIN_FILENO) == 1 && ::tcgetattr(STDIN_FILENO, &saved_) == 0;
  no_colour_ = no_colour_wanted();
  if (escapes_ && term_is_linux_console(term)) method_ = ColourMethod::LinuxPalette;
  colour_reset_ = method_ == ColourMethod::LinuxPalette ? kRestoreLinuxPalette : kRestoreColours;
  if (key_mode_) {
    quiet_ = quiet_mode(saved_);
    input_ = std::make_unique<TerminalInput>(STDIN_FILENO);
    // The editor writes its echo to standard output: only a terminal there.
    if (::isatty(STDOUT_FILENO) == 1) {
      std::setlocale(LC_CTYPE, "");  // else non-ASCII bytes are dropped
      editor_ = open_line_editor([this](wchar_t& c) { return next_editor_char(c); });
    }
  }
  if (escapes_ || key_mode_) install_restore_handlers(key_mode_ ? &saved_ : nullptr);
  update_restore_text();
  if (escapes_) emit(kAltScreenOn);
  enter_quiet_mode();
}

TerminalConsole::~TerminalConsole() {
  flush();
  editor_.reset();
  if (escapes_ || key_mode_) restore_terminal();
  remove_restore_handlers();
  input_.reset();
  // The game's screen is gone with the alternate screen: its last result
  // and the notices still standing on it go on the shell's screen.
  pending_ = exit_line_;
  for (const std::string& text : notices_shown_) pending_ += "SPIRALETTO: " + text + "\n";
  flush();
}

void TerminalConsole::write(std::string_view text) {
  pending_.append(text);
  screen_.add(text);
  if (!text.empty()) screen_blank_ = false;
  if (pending_.size() >= kFlushThreshold) flush();
}

void TerminalConsole::emit(std::string_view control) {
  pending_.append(control);  // same stream as the text, so order holds
}

void TerminalConsole::flush() {
  std::size_t done = 0;
  while (done < pending_.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, pending_.data() + done, pending_.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (!(n < 0 && errno == EINTR)) {
      break;  // output is gone; nothing more can be shown
    }
  }
  pending_.clear();
}

void TerminalConsole::enter_quiet_mode() {
  if (key_mode_) ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet_);
}

// What the signal handlers write on the way out and after a suspend.
void TerminalConsole::update_restore_text() {
  if (!escapes_) return;
  set_restore_text(leaving_text(colours_changed_ ? colour_reset_ : std::string_view{}),
                   resuming_text(colours_now_, reading_line_ && editor_ != nullptr));
}

// On a terminal the notice is a line of the screen, under what stands there.
void TerminalConsole::notice(std::string_view text) {
  if (::isatty(STDOUT_FILENO) != 1) {
    Console::notice(text);
    return;
  }
  if (escapes_) notices_shown_.emplace_back(text);
  if (screen_.last_line().empty()) {
    write(" " + std::string(text) + "\n");
  } else {
    write("\n " + std::string(text));
  }
}

void TerminalConsole::leave_on_exit(std::string_view line) {
  if (!escapes_) return;
  exit_line_ = std::string(line) + "\n";
  set_farewell_text(exit_line_);
}

void TerminalConsole::clear_screen() {
  screen_.clear();
  notices_shown_.clear();
  screen_needs_ = std::exchange(next_screen_needs_, std::nullopt);
  if (!escapes_) return;
  emit(kClearScreen);
  screen_blank_ = true;
}

// ------------------------------------------------------------------ colours

void TerminalConsole::set_colours(std::string_view code) {
  if (no_colour_) {
    own_colours_off();
  } else {
    apply_colours(code);
  }
}

void TerminalConsole::set_chosen_colours(std::string_view code) { apply_colours(code); }

// The program's own colours where the player wants none: the terminal's
// own, also when a colour chosen for the game before is in force.
void TerminalConsole::own_colours_off() {
  if (!escapes_ || colours_now_.empty()) return;
  emit(colour_reset_);
  if (method_ == ColourMethod::Sgr && screen_blank_) emit(kClearScreen);
  colours_now_.clear();
  update_restore_text();
}

void TerminalConsole::apply_colours(std::string_view code) {
  if (!escapes_) return;
  if (!colours_changed_) {
    colours_changed_ = true;
    update_restore_text();
  }
  if (method_ == ColourMethod::Untested || method_ == ColourMethod::Dynamic) {
    emit(dynamic_colours(code));
    if (method_ == ColourMethod::Untested) {
      method_ = !key_mode_ || probe_dynamic_colours() ? ColourMethod::Dynamic : ColourMethod::Sgr;
    }
  }
  switch (method_) {
    case ColourMethod::LinuxPalette:
      colours_now_ = linux_palette_colours(code);
      break;
    case ColourMethod::Sgr:
      colours_now_ = sgr_colours(code);
      break;
    default:
      colours_now_ = dynamic_colours(code);
      break;
  }
  if (method_ != ColourMethod::Dynamic) emit(colours_now_);
  // SGR colours only the text written from now on; a screen still blank is
  // cleared again so that its whole background takes the new colour.
  if (method_ == ColourMethod::Sgr && screen_blank_) emit(kClearScreen);
  update_restore_text();
}

// Asks the terminal whether it knows the window's background colour: one
// that ignores the dynamic colours does not answer that question.  Echo and
// line mode are off before the question goes out: a terminal may answer at
// once, and an answer arriving while echo is on is printed on the screen.
bool TerminalConsole::probe_dynamic_colours() {
  flush();
  termios polled = quiet_;
  polled.c_cc[VMIN] = 0;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &polled);
  emit(kColourQuery);
  flush();

  std::string replies;
  ProbeReply verdict = ProbeReply::Incomplete;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kProbeReplyMs);
  while (verdict == ProbeReply::Incomplete && replies.size() < 4096) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0 || !input_within(static_cast<int>(left))) break;
    char chunk[256];
    const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (got <= 0) break;
    replies.append(chunk, static_cast<std::size_t>(got));
    verdict = classify_probe_reply(replies);
  }
  // A late reply must never reach the next answer.
  ::poll(nullptr, 0, kProbeGraceMs);
  ::tcflush(STDIN_FILENO, TCIFLUSH);
  enter_quiet_mode();
  // No answer at all (the terminal may simply be slow): keep the dynamic colours.
  return verdict != ProbeReply::NoDynamicColours;
}

// ------------------------------------------------------------------- input

std::string TerminalConsole::read_line() {
  std::string line;
  if (editor_) {
    line = read_edited_line();
  } else if (key_mode_) {
    line = read_typed_line();
  } else {
    flush();
    std::optional<std::string> plain = reader_.next();
    if (!plain) throw EndOfInput{};
    return std::move(*plain);  // not echoed: the screen goes on where it stood
  }
  screen_.add_answer(line);
  return line;
}

// The editor assumes its line starts at column 0: go back there and let it
// write the text already on this line again, as its prompt.  The bell has
// rung already and must not ring again at every redraw.  While the line is
// read, a paste is marked, so that it stays text of this one line.
std::string TerminalConsole::read_edited_line() {
  const std::string prompt = without_bells(screen_.last_line());
  emit("\r");
  if (escapes_) emit(kPasteOn);
  reading_line_ = true;
  update_restore_text();
  flush();
  std::optional<std::string> line = editor_->read(prompt);
  reading_line_ = false;
  pasting_ = false;
  quoting_ = false;
  for_editor_.clear();
  if (escapes_) emit(kPasteOff);
  update_restore_text();
  flush();
  enter_quiet_mode();
  if (!line) throw EndOfInput{};
  return std::move(*line);
}

// Without the line editor: the terminal's own line mode and echo while the
// line is typed.
std::string TerminalConsole::read_typed_line() {
  flush();
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  for (;;) {
    if (std::optional<std::string> line = take_line(input_->bytes())) {
      enter_quiet_mode();
      return std::move(*line);
    }
    if (!wait_drawing()) {
      enter_quiet_mode();
      std::string last = std::exchange(input_->bytes(), {});
      if (last.empty()) throw EndOfInput{};
      return last;  // a last line without its end
    }
  }
}

// Gives the line editor its next character.  Between keys it draws the
// screen again when a signal or Ctrl-L asks for it.
bool TerminalConsole::next_editor_char(wchar_t& c) {
  for (;;) {
    if (take_char(for_editor_, c)) return true;
    if (!input_->bytes().empty() && sort_input()) continue;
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

// Decides what the next key typed means at a line prompt: text and the
// editor's own keys go on to the editor, Ctrl-L draws the screen again, a
// paste is text of the line, and every other escape sequence (PageUp, F5)
// does nothing.  A key while the size notice stands goes on at that size.
// False when more bytes must come first.
bool TerminalConsole::sort_input() {
  if (pasting_) return sort_pasted();
  if (quoting_) {  // after Ctrl-V the next byte is text, whatever it is
    std::string& bytes = input_->bytes();
    for_editor_ += bytes.front();
    bytes.erase(0, 1);
    quoting_ = false;
    return true;
  }
  const std::string key = input_->take_key();
  if (notice_up_) {
    accepted_size_ = window_size();
    redraw_prompt();
  } else if (key == keys::kPasteStart) {
    pasting_ = true;
    after_cr_ = false;
  } else if (key.size() == 1 && key[0] == keys::kRedrawKey) {
    redraw_prompt();
  } else if (key[0] != keys::kEscape || keys::editor_binds(key)) {
    for_editor_ += key;
    quoting_ = key.size() == 1 && key[0] == kQuoteKey;
  }
  return true;
}

// Pasted text up to the end marker: line breaks become blanks, and nothing
// in it is a key.
bool TerminalConsole::sort_pasted() {
  std::string& bytes = input_->bytes();
  const std::size_t end = bytes.find(keys::kPasteEnd);
  const std::size_t text =
      end != std::string::npos ? end : bytes.size() - keys::paste_end_prefix(bytes);
  if (end == std::string::npos && text == 0) return false;
  for_editor_ += keys::pasted_text(std::string_view(bytes).substr(0, text), after_cr_);
  bytes.erase(0, end != std::string::npos ? end + keys::kPasteEnd.size() : text);
  if (end != std::string::npos) pasting_ = false;
  return true;
}

void TerminalConsole::pause() {
  write(kPausePrompt);
  flush();
  if (key_mode_) {
    wait_for_key();
  } else if (!reader_.next()) {
    throw EndOfInput{};
  }
  write("\n");
}

// Exactly one key, without Enter and without echo; what was typed after it
// stays for the next answer.  A key while the size notice stands goes on at
// that size and is not the pause's key.
void TerminalConsole::wait_for_key() {
  flush();
  for (;;) {
    if (!input_->bytes().empty()) {
      input_->take_key();
      if (!notice_up_) return;
      accepted_size_ = window_size();
      redraw(false);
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
        redraw(false);
        break;
      case Wake::Ended:
        return false;
    }
  }
}

// ------------------------------------------------------------ the screen

// Draws the screen standing now again from its copy, or the size notice
// where the window has become too small for it.  `above_prompt`: the line
// being edited is left to the editor.  True when the screen was drawn.
bool TerminalConsole::redraw(bool above_prompt) {
  if (!escapes_) return false;
  if (screen_needs_ && size_notice_due(window_size(), *screen_needs_, accepted_size_)) {
    show_size_notice(*screen_needs_);
    notice_up_ = true;
    return false;
  }
  notice_up_ = false;
  emit(kClearScreen);
  emit(without_bells(above_prompt ? screen_.above_last_line() : std::string_view(screen_.text())));
  flush();
  return true;
}

void TerminalConsole::redraw_prompt() {
  if (redraw(true)) editor_->redraw();
}

void TerminalConsole::show_size_notice(WindowSize needed) {
  emit(kClearScreen);
  emit(size_notice(window_size(), needed));
  flush();
}

// The notice stands, drawn again whenever the window's size changes or the
// program goes on after a suspend, until the window is large enough or a
// key is pressed.  The key's window size is remembered, so that the player
// is not asked again at every turn.
void TerminalConsole::make_room(int columns, int rows) {
  const WindowSize needed{columns, rows};
  next_screen_needs_ = needed;
  if (!escapes_ || !key_mode_) return;
  for (;;) {
    if (!size_notice_due(window_size(), needed, accepted_size_)) return;
    show_size_notice(needed);
    const Wake wake = input_->bytes().empty() ? input_->wait_for_more() : Wake::Bytes;
    if (wake == Wake::Ended) throw EndOfInput{};
    if (wake == Wake::Bytes) {
      input_->take_key();
      accepted_size_ = window_size();
      return;
    }
  }
}

}  // namespace

std::unique_ptr<Console> open_terminal_console() { return std::make_unique<TerminalConsole>(); }

}  // namespace spiraletto
