// Restoring the terminal from signal handlers.  Everything a handler touches
// is a fixed buffer filled beforehand; it calls only write, tcgetattr,
// tcsetattr and the signal functions, all async-signal-safe.  A crash is
// handled on a stack of its own, so that one caused by a stack overflow is
// handled too, and an exception nobody catches restores before the program
// ends as it would have.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "console/terminal.h"

namespace spiraletto::terminal {

namespace {

template <std::size_t Capacity>
struct Text {
  char bytes[Capacity];
  std::size_t size;
};

struct RestoreRecord {
  termios saved;
  bool has_termios;
  Text<256> restore;                 // written on the way out
  Text<256> resume_colours;          // written when the program continues after a stop
  Text<kFarewellCapacity> farewell;  // written after restoring when a signal ends the program
  bool installed;
};

// The signals that end the program on request, the one that stops it, and
// the crashes.
constexpr std::array<int, 10> kAllSignals = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGTSTP,
                                             SIGSEGV, SIGBUS,  SIGFPE, SIGILL,  SIGABRT};

bool is_crash(int sig) {
  return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL || sig == SIGABRT;
}

RestoreRecord g_record{};
std::array<struct sigaction, kAllSignals.size()> g_previous{};
std::array<bool, kAllSignals.size()> g_replaced{};
std::terminate_handler g_previous_terminate = nullptr;

// The crash handlers' own stack: a crash may come from the stack overflowing.
alignas(16) char g_crash_stack[64 * 1024];

template <std::size_t Capacity>
void write_all(const Text<Capacity>& text) {
  std::size_t done = 0;
  while (done < text.size) {
    const ssize_t n = ::write(STDOUT_FILENO, text.bytes + done, text.size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;
    }
  }
}

void restore_now() {
  write_all(g_record.restore);
  if (g_record.has_termios) ::tcsetattr(STDIN_FILENO, TCSANOW, &g_record.saved);
}

// Lets `sig` through its default action now.
void raise_default(int sig) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(sig, &action, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, sig);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(sig);
}

void on_fatal_signal(int sig) {
  restore_now();
  write_all(g_record.farewell);
  raise_default(sig);  // ends the process with the signal's own status
}

// After a crash the terminal is put back, the farewell written (the game
// kept on disk resumes at the next start: the player should know it), and
// the signal goes on to what would have handled it without this program's
// handler: the default action (a core dump where the system keeps one), or a
// handler that was there before (a sanitizer's, which reports the fault).
void on_crash(int sig) {
  restore_now();
  write_all(g_record.farewell);
  for (std::size_t i = 0; i < kAllSignals.size(); ++i) {
    if (kAllSignals[i] != sig) continue;
    const auto previous = g_previous[i].sa_handler;
    const bool handled_before = previous != SIG_DFL && previous != SIG_IGN;
    if (!handled_before) break;
    ::sigaction(sig, &g_previous[i], nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, sig);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(sig);
    break;  // that handler came back: the default action after all
  }
  raise_default(sig);
}

// An exception nobody caught: the terminal back, then the end as it would
// have been (a message on standard error, then abort).
[[noreturn]] void on_terminate() {
  restore_now();
  if (g_previous_terminate != nullptr) g_previous_terminate();
  std::abort();
}

void use_crash_stack() {
  stack_t stack{};
  stack.ss_sp = g_crash_stack;
  stack.ss_size = sizeof g_crash_stack;
  stack.ss_flags = 0;
  ::sigaltstack(&stack, nullptr);
}

void on_stop_signal(int sig);

void catch_signal(int sig, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int other : kAllSignals) sigaddset(&action.sa_mask, other);
  action.sa_flags = SA_RESTART | (is_crash(sig) ? SA_ONSTACK : 0);
  ::sigaction(sig, &action, previous);
}

void on_stop_signal(int sig) {
  const int saved_errno = errno;
  // The key mode in force now (a pause's, or the line editor's), to put back.
  termios current{};
  const bool has_current = g_record.has_termios && ::tcgetattr(STDIN_FILENO, &current) == 0;
  restore_now();
  raise_default(sig);  // stops here until SIGCONT
  catch_signal(sig, on_stop_signal, nullptr);
  if (has_current) ::tcsetattr(STDIN_FILENO, TCSANOW, &current);
  write_all(g_record.resume_colours);
  errno = saved_errno;
}

template <std::size_t Capacity>
void copy_text(Text<Capacity>& to, std::string_view from) {
  to.size = std::min(from.size(), sizeof to.bytes);
  if (to.size > 0) std::memcpy(to.bytes, from.data(), to.size);
}

sigset_t all_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kAllSignals) sigaddset(&set, sig);
  return set;
}

}  // namespace

void install_restore_handlers(const termios* saved) {
  if (g_record.installed) return;
  g_record.has_termios = saved != nullptr;
  if (saved) g_record.saved = *saved;
  use_crash_stack();
  for (std::size_t i = 0; i < kAllSignals.size(); ++i) {
    const int sig = kAllSignals[i];
    struct sigaction current {};
    ::sigaction(sig, nullptr, &current);
    g_replaced[i] = current.sa_handler != SIG_IGN;  // an ignored signal stays ignored
    if (!g_replaced[i]) continue;
    void (*handler)(int) = sig == SIGTSTP ? on_stop_signal : on_fatal_signal;
    if (is_crash(sig)) handler = on_crash;
    catch_signal(sig, handler, &g_previous[i]);
  }
  g_previous_terminate = std::set_terminate(on_terminate);
  g_record.installed = true;
}

void remove_restore_handlers() {
  if (!g_record.installed) return;
  for (std::size_t i = 0; i < kAllSignals.size(); ++i) {
    if (g_replaced[i]) ::sigaction(kAllSignals[i], &g_previous[i], nullptr);
  }
  std::set_terminate(g_previous_terminate);
  g_record.installed = false;
}

void set_restore_text(std::string_view restore, std::string_view resume_colours) {
  // No handler may see a half-copied text.
  const sigset_t block = all_signals();
  sigset_t previous;
  ::sigprocmask(SIG_BLOCK, &block, &previous);
  copy_text(g_record.restore, restore);
  copy_text(g_record.resume_colours, resume_colours);
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void set_farewell_text(std::string_view farewell) {
  const sigset_t block = all_signals();
  sigset_t previous;
  ::sigprocmask(SIG_BLOCK, &block, &previous);
  copy_text(g_record.farewell, farewell);
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void restore_terminal() {
  const sigset_t block = all_signals();
  sigset_t previous;
  ::sigprocmask(SIG_BLOCK, &block, &previous);
  restore_now();
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace spiraletto::terminal
