#include "console/terminal_console.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "console/terminal.h"

#ifdef SPIRALETTO_HAVE_LIBEDIT
#include <editline/readline.h>
#endif

namespace spiraletto {

namespace {

using namespace terminal;

// How long the rest of a key's byte sequence may take to arrive, per byte.
constexpr int kKeyTailWaitMs = 40;
// The colour probe: the whole answer within a second, then a short grace for
// a late reply before pending input is discarded.
constexpr int kProbeReplyMs = 1000;
constexpr int kProbeGraceMs = 100;
// Output is written out when this much is pending, so memory stays bounded.
constexpr std::size_t kFlushThreshold = 1 << 16;

enum class ColourMethod { Untested, Dynamic, Sgr, LinuxPalette };

bool term_is_linux_console(const char* term) {
  return term != nullptr && std::strncmp(term, "linux", 5) == 0;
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

// Single keys without Enter and without echo for as long as it lives; Ctrl-C
// still interrupts.  The mode found is put back, on the way out of an
// exception too.
class KeyMode {
 public:
  KeyMode() {
    ::tcgetattr(STDIN_FILENO, &before_);
    termios key = before_;
    key.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    key.c_lflag |= ISIG;
    key.c_cc[VMIN] = 1;
    key.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &key);
  }
  ~KeyMode() { ::tcsetattr(STDIN_FILENO, TCSANOW, &before_); }
  KeyMode(const KeyMode&) = delete;
  KeyMode& operator=(const KeyMode&) = delete;

 private:
  termios before_{};
};

// Reads one key and the rest of its bytes (an arrow sends several), so that
// none of them reaches the next answer.  False when input has ended.
bool read_key() {
  char byte = 0;
  ssize_t got = 0;
  do {
    got = ::read(STDIN_FILENO, &byte, 1);
  } while (got < 0 && errno == EINTR);
  if (got != 1) return false;
  for (int tail = 0; tail < 64 && input_within(kKeyTailWaitMs); ++tail) {
    if (::read(STDIN_FILENO, &byte, 1) != 1) break;
  }
  return true;
}

// The window's size as the terminal reports it; 0 x 0 when it cannot tell.
WindowSize window_size() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row};
}

// The handler only has to interrupt the wait: the size is read again after
// every wake-up, whatever woke it.
void on_window_change(int /*sig*/) {}

// While it lives, a change of the window's size (SIGWINCH) wakes
// wait_for_key_or_signal.  The signal is blocked outside the wait, so one that
// comes between reading the size and waiting is not lost: the wait returns
// at once.
class WindowWatch {
 public:
  WindowWatch() {
    struct sigaction action {};
    action.sa_handler = on_window_change;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: the wait must end
    ::sigaction(SIGWINCH, &action, &previous_action_);
    sigset_t block;
    sigemptyset(&block);
    sigaddset(&block, SIGWINCH);
    ::sigprocmask(SIG_BLOCK, &block, &previous_mask_);
    wait_mask_ = previous_mask_;
    sigdelset(&wait_mask_, SIGWINCH);
  }
  ~WindowWatch() {
    ::sigaction(SIGWINCH, &previous_action_, nullptr);
    ::sigprocmask(SIG_SETMASK, &previous_mask_, nullptr);
  }
  WindowWatch(const WindowWatch&) = delete;
  WindowWatch& operator=(const WindowWatch&) = delete;

  enum class Wake { Key, Signal, Failed };
  Wake wait_for_key_or_signal() const {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (::ppoll(&fd, 1, nullptr, &wait_mask_) > 0) return Wake::Key;
    return errno == EINTR ? Wake::Signal : Wake::Failed;
  }

 private:
  struct sigaction previous_action_ {};
  sigset_t previous_mask_{};
  sigset_t wait_mask_{};
};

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
  void pause() override;
  void flush() override;
  void make_room(int columns, int rows) override;
  void notice(std::string_view text) override;
  TypedText typed_text() const override { return typed_text_; }

 private:
  void emit(std::string_view control);
  void wait_for_key();
  bool probe_dynamic_colours();
  std::string read_edited_line();

  bool escapes_ = false;   // standard output takes control sequences
  bool key_mode_ = false;  // standard input is a terminal: single keys
  bool editing_ = false;   // lines are read through the line editor
  bool colours_changed_ = false;
  bool screen_blank_ = false;  // cleared, nothing written since
  ColourMethod method_ = ColourMethod::Untested;
  std::string_view restore_;
  termios saved_{};
  std::string pending_;                      // written, not yet flushed
  std::string line_tail_;                    // text written since the last line break
  std::optional<WindowSize> accepted_size_;  // too small, but the player went on
  FdLineReader reader_{STDIN_FILENO};
  const TypedText typed_text_ = detect_typed_text();
};

TerminalConsole::TerminalConsole() {
  const char* term = std::getenv("TERM");
  escapes_ = escapes_wanted(::isatty(STDOUT_FILENO) == 1, term);
  key_mode_ = ::isatty(STDIN_FILENO) == 1 && ::tcgetattr(STDIN_FILENO, &saved_) == 0;
  if (escapes_ && term_is_linux_console(term)) method_ = ColourMethod::LinuxPalette;
  restore_ = method_ == ColourMethod::LinuxPalette ? kRestoreLinuxPalette : kRestoreColours;
#ifdef SPIRALETTO_HAVE_LIBEDIT
  // The editor writes its echo to standard output: only a terminal there.
  editing_ = key_mode_ && ::isatty(STDOUT_FILENO) == 1;
  if (editing_) {
    ::setenv("EDITRC", "/dev/null", 1);  // no user key bindings
    std::setlocale(LC_CTYPE, "");        // else non-ASCII bytes are dropped
    rl_catch_signals = 0;                // our handlers restore the terminal
    rl_initialize();
    rl_bind_key('\t', rl_insert);  // a Tab is text, never a file-name completion
  }
#endif
  if (escapes_ || key_mode_) install_restore_handlers(key_mode_ ? &saved_ : nullptr);
}

TerminalConsole::~TerminalConsole() {
  flush();
  if (colours_changed_ || key_mode_) restore_terminal();
  remove_restore_handlers();
}

void TerminalConsole::write(std::string_view text) {
  pending_.append(text);
  if (!text.empty()) screen_blank_ = false;
  const std::size_t line_break = text.rfind('\n');
  if (line_break == std::string_view::npos) {
    line_tail_.append(text);
  } else {
    line_tail_.assign(text.substr(line_break + 1));
  }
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

// On a terminal the notice is a line of the screen, under what stands there.
void TerminalConsole::notice(std::string_view text) {
  if (::isatty(STDOUT_FILENO) != 1) {
    Console::notice(text);
  } else if (line_tail_.empty()) {
    write(" " + std::string(text) + "\n");
  } else {
    write("\n " + std::string(text));
  }
}

void TerminalConsole::clear_screen() {
  if (!escapes_) return;
  emit(kClearScreen);
  line_tail_.clear();
  screen_blank_ = true;
}

void TerminalConsole::set_colours(std::string_view code) {
  if (!escapes_) return;
  if (!colours_changed_) {
    colours_changed_ = true;
    set_restore_text(restore_, {});
  }
  if (method_ == ColourMethod::Untested || method_ == ColourMethod::Dynamic) {
    emit(dynamic_colours(code));
    if (method_ == ColourMethod::Untested) {
      method_ = !key_mode_ || probe_dynamic_colours() ? ColourMethod::Dynamic : ColourMethod::Sgr;
    }
  }
  std::string colours;
  switch (method_) {
    case ColourMethod::LinuxPalette:
      colours = linux_palette_colours(code);
      break;
    case ColourMethod::Sgr:
      colours = sgr_colours(code);
      break;
    default:
      colours = dynamic_colours(code);
      break;
  }
  if (method_ != ColourMethod::Dynamic) emit(colours);
  // SGR colours only the text written from now on; a screen still blank is
  // cleared again so that its whole background takes the new colour.
  if (method_ == ColourMethod::Sgr && screen_blank_) emit(kClearScreen);
  set_restore_text(restore_, colours);
}

// Asks the terminal whether it knows the window's background colour: one
// that ignores the dynamic colours does not answer that question.  Echo and
// line mode are off before the question goes out: a terminal may answer at
// once, and an answer arriving while echo is on is printed on the screen.
bool TerminalConsole::probe_dynamic_colours() {
  flush();
  termios quiet = saved_;
  quiet.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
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
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  // No answer at all (the terminal may simply be slow): keep the dynamic colours.
  return verdict != ProbeReply::NoDynamicColours;
}

std::string TerminalConsole::read_line() {
  if (editing_) return read_edited_line();
  flush();
  std::optional<std::string> line = reader_.next();
  if (!line) throw EndOfInput{};
  line_tail_.clear();
  return std::move(*line);
}

std::string TerminalConsole::read_edited_line() {
#ifdef SPIRALETTO_HAVE_LIBEDIT
  // The editor assumes its line starts at column 0: go back there and let it
  // write the text already on this line again, as its prompt.  The bell has
  // rung already and must not ring again at every redraw.
  std::string prompt;
  for (char c : line_tail_) {
    if (c != '\a') prompt += c;
  }
  emit("\r");
  flush();
  char* line = ::readline(prompt.c_str());
  line_tail_.clear();
  if (line == nullptr) throw EndOfInput{};
  std::string text(line);
  std::free(line);
  return text;
#else
  return {};
#endif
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

// One key, without Enter and without echo; Ctrl-C still interrupts.
void TerminalConsole::wait_for_key() {
  const KeyMode mode;
  if (!read_key()) throw EndOfInput{};
}

// The notice stands, redrawn whenever the window's size changes, until the
// window is large enough or a key is pressed.  The key's window size is
// remembered, so that the player is not asked again at every turn.
void TerminalConsole::make_room(int columns, int rows) {
  if (!escapes_ || !key_mode_) return;
  const WindowSize needed{columns, rows};
  if (!size_notice_due(window_size(), needed, accepted_size_)) return;
  const WindowWatch watch;
  const KeyMode mode;
  WindowSize shown;
  for (;;) {
    const WindowSize present = window_size();
    if (!size_notice_due(present, needed, accepted_size_)) return;
    if (present != shown) {
      clear_screen();
      write(size_notice(present, needed));
      flush();
      shown = present;
    }
    switch (watch.wait_for_key_or_signal()) {
      case WindowWatch::Wake::Signal:
        continue;
      case WindowWatch::Wake::Failed:
        return;  // no way to wait: better a crowded screen than none
      case WindowWatch::Wake::Key:
        if (!read_key()) throw EndOfInput{};
        accepted_size_ = window_size();
        return;
    }
  }
}

}  // namespace

std::unique_ptr<Console> open_terminal_console() { return std::make_unique<TerminalConsole>(); }

}  // namespace spiraletto
