#include "console/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "console/keys.h"

namespace spiraletto {

namespace {

// How long the rest of a key's byte sequence may take to arrive, per byte.
constexpr int kKeyTailWaitMs = 40;

volatile sig_atomic_t g_redraw_due = 0;

void on_redraw_signal(int /*sig*/) { g_redraw_due = 1; }

void watch(int sig, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = on_redraw_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the wait must end
  ::sigaction(sig, &action, previous);
}

}  // namespace

TerminalInput::TerminalInput(int fd) : fd_(fd) {
  watch(SIGWINCH, &previous_winch_);
  watch(SIGCONT, &previous_cont_);
  sigset_t block;
  sigemptyset(&block);
  sigaddset(&block, SIGWINCH);
  sigaddset(&block, SIGCONT);
  ::sigprocmask(SIG_BLOCK, &block, &previous_mask_);
  wait_mask_ = previous_mask_;
  sigdelset(&wait_mask_, SIGWINCH);
  sigdelset(&wait_mask_, SIGCONT);
}

TerminalInput::~TerminalInput() {
  ::sigaction(SIGWINCH, &previous_winch_, nullptr);
  ::sigaction(SIGCONT, &previous_cont_, nullptr);
  ::sigprocmask(SIG_SETMASK, &previous_mask_, nullptr);
}

// Reads what is there now; false when the input has ended.
bool TerminalInput::read_some() {
  char chunk[4096];
  ssize_t got = 0;
  do {
    got = ::read(fd_, chunk, sizeof chunk);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    ended_ = true;
    return false;
  }
  buffer_.append(chunk, static_cast<std::size_t>(got));
  return true;
}

TerminalInput::Wake TerminalInput::wait_for_more() {
  for (;;) {
    // The handlers run only inside ppoll, so the flag cannot change between
    // this test and the wait.
    if (g_redraw_due != 0) {
      g_redraw_due = 0;
      return Wake::Redraw;
    }
    if (ended_) return Wake::Ended;
    pollfd fd{fd_, POLLIN, 0};
    const int ready = ::ppoll(&fd, 1, nullptr, &wait_mask_);
    if (ready > 0) return read_some() ? Wake::Bytes : Wake::Ended;
    if (ready < 0 && errno != EINTR) {
      ended_ = true;  // no way to wait: as good as ended
    }
  }
}

// Signals stay blocked here: one that comes now waits for the next
// wait_for_more.
bool TerminalInput::more_within(int ms) {
  if (ended_) return false;
  pollfd fd{fd_, POLLIN, 0};
  const timespec wait{0, static_cast<long>(ms) * 1000000L};
  if (::ppoll(&fd, 1, &wait, nullptr) <= 0) return false;
  return read_some();
}

// A mouse report whose rest came late is dropped whole: its rest goes as a
// key of its own that nothing takes (ESC and its numbers, no sequence that
// the editor or the Board reads), never as text of the line.
std::string TerminalInput::take_key() {
  if (!mouse_cut_.empty()) {
    const keys::MouseRest rest = keys::mouse_rest(mouse_cut_, buffer_);
    if (rest.length > 0) {
      std::string key =
          std::string(1, keys::kEscape) + buffer_.substr(rest.numbers, rest.length - rest.numbers);
      mouse_cut_ = rest.ended ? std::string() : mouse_cut_ + buffer_.substr(0, rest.length);
      buffer_.erase(0, rest.length);
      return key;
    }
    mouse_cut_.clear();
  }
  std::size_t length = keys::key_length(buffer_);
  while (length == 0 && more_within(kKeyTailWaitMs)) length = keys::key_length(buffer_);
  if (length == 0) {
    length = keys::cut_key_length(buffer_);
    if (keys::may_start_mouse_report(std::string_view(buffer_).substr(0, length))) {
      mouse_cut_ = buffer_.substr(0, length);
    }
  }
  std::string key = buffer_.substr(0, length);
  buffer_.erase(0, length);
  return key;
}

}  // namespace spiraletto
