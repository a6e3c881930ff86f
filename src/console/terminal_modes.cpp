/*
 * Reads the input terminal's settings once, derives the other modes from that copy and switches
 * between them with tcsetattr. Restoring is delegated to the terminal functions, armed in the
 * constructor and disarmed on release.
 */
#include "console/terminal_modes.h"

#include <unistd.h>

#include <cstdlib>

#include "console/terminal.h"

namespace spiraletto {

namespace {

termios quiet_mode(const termios& found) {
  termios quiet = found;
  quiet.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  quiet.c_lflag |= ISIG;
  // One byte minimum and no timer: a read blocks until a key arrives.
  quiet.c_cc[VMIN] = 1;
  quiet.c_cc[VTIME] = 0;
  return quiet;
}

}  // namespace

TerminalModes::TerminalModes() {
  escapes_ = terminal::escapes_wanted(::isatty(STDOUT_FILENO) == 1, std::getenv("TERM"));
  // True only once tcgetattr has filled found_, so later switches never apply empty settings.
  key_mode_ = ::isatty(STDIN_FILENO) == 1 && ::tcgetattr(STDIN_FILENO, &found_) == 0;
  if (key_mode_) quiet_ = quiet_mode(found_);
  handlers_ = escapes_ || key_mode_;
  if (handlers_) terminal::install_restore_handlers(key_mode_ ? &found_ : nullptr);
}

TerminalModes::~TerminalModes() { release(); }

// Runs even where no handlers were installed, and again from the destructor after an explicit
// call.
void TerminalModes::release() { terminal::remove_restore_handlers(); }

void TerminalModes::quiet() {
  if (key_mode_) ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet_);
}

void TerminalModes::polled() {
  if (!key_mode_) return;
  termios polled = quiet_;
  // Changed on a copy, so quiet() still restores the blocking read.
  polled.c_cc[VMIN] = 0;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &polled);
}

void TerminalModes::as_found() {
  if (key_mode_) ::tcsetattr(STDIN_FILENO, TCSANOW, &found_);
}

void TerminalModes::set_restore(std::string_view colour_reset, std::string_view colours,
                                bool editing_line, bool reporting_mouse) const {
  if (!escapes_) return;
  terminal::set_restore_text(terminal::leaving_text(colour_reset),
                             terminal::resuming_text(colours, editing_line, reporting_mouse));
}

void TerminalModes::restore() const {
  if (handlers_) terminal::restore_terminal();
}

}  // namespace spiraletto
