// The keys typed on the terminal, read into one buffer that every reader
// shares (the line editor, a pause, the size notice), so that a key typed
// ahead is never lost between them.  Waiting also wakes for a redraw: a
// change of the window's size (SIGWINCH) or going on after a suspend
// (SIGCONT).
#pragma once

#include <signal.h>

#include <string>

namespace spiraletto {

class TerminalInput {
 public:
  // Watches SIGWINCH and SIGCONT for as long as it lives.  Both are blocked
  // outside wait_for_more, so one that comes while the program works is
  // kept and wakes the next wait at once.
  explicit TerminalInput(int fd);
  ~TerminalInput();
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;

  enum class Wake { Bytes, Redraw, Ended };
  // Waits until new bytes are in the buffer, a redraw is due, or the input
  // has ended.  Bytes already in the buffer do not end the wait.
  Wake wait_for_more();

  // The bytes read and not yet taken.
  std::string& bytes() { return buffer_; }
  // Takes the first key from the bytes (there must be some), waiting a
  // moment for the rest of a key that has not fully arrived.
  std::string take_key();

 private:
  bool read_some();
  bool more_within(int ms);

  int fd_;
  std::string buffer_;
  bool ended_ = false;
  // The bytes of a mouse report cut short, while its rest may still come.
  std::string mouse_cut_;
  struct sigaction previous_winch_ {};
  struct sigaction previous_cont_ {};
  sigset_t previous_mask_{};
  sigset_t wait_mask_{};
};

}  // namespace spiraletto
