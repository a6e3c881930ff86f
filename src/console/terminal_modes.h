// The terminal's modes while the program holds it, and their restore on
// every way out: the modes found at start, the quiet mode kept between
// reads, and what the signal handlers put back.
#pragma once

#include <termios.h>

#include <string_view>

namespace spiraletto {

class TerminalModes {
 public:
  // Looks at both standard streams: control sequences go out only where
  // standard output is a terminal that takes them, keys are single only
  // where standard input is a terminal.  Installs the restoring handlers
  // where either holds.
  TerminalModes();
  ~TerminalModes();
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;

  // Standard output takes control sequences.
  bool escapes() const { return escapes_; }
  // Standard input is a terminal: single keys, no echo between reads.
  bool key_mode() const { return key_mode_; }

  // Single keys without echo, so that keys typed while the program works are
  // kept for the next prompt without being drawn over the screen.  Ctrl-C
  // and Ctrl-Z still act.
  void quiet();
  // As quiet, but a read returns at once when nothing is there.
  void polled();
  // The terminal's own line mode and echo, as they were found.
  void as_found();

  // What the handlers write on the way out and after a suspend:
  // `colour_reset` unless empty, the shell's screen back; on resuming, the
  // `colours` in force, the paste markers while a line is edited and mouse
  // reporting while a prompt about the Board waits.
  void set_restore(std::string_view colour_reset, std::string_view colours, bool editing_line,
                   bool reporting_mouse = false) const;
  // Puts everything back now, as a handler would (the normal way out).
  void restore() const;
  // Gives the signals back to the handlers found at start.
  void release();

 private:
  bool escapes_ = false;
  bool key_mode_ = false;
  bool handlers_ = false;
  termios found_{};
  termios quiet_{};
};

}  // namespace spiraletto
