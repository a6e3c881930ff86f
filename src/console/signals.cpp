// Restoring the terminal from signal handlers.  Everything a handler touches
// is a fixed buffer filled beforehand; it calls only write, tcgetattr,
// tcsetattr and the signal functions, all async-signal-safe.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "console/terminal.h"

namespace spiraletto::terminal {

namespace {

struct Text {
  char bytes[256];
  std::size_t size;
};

struct RestoreRecord {
  termios saved;
  bool has_termios;
  Text restore;         // written on the way out
  Text resume_colours;  // written when the program continues after a stop
  Text farewell;        // written after restoring when a signal ends the program
  bool installed;
};

RestoreRecord g_record{};
std::array<struct sigaction, 5> g_previous{};
std::array<bool, 5> g_replaced{};

constexpr std::array<int, 5> kAllSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};

void write_all(const Text& text) {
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

void on_stop_signal(int sig);

void catch_signal(int sig, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int other : kAllSignals) sigaddset(&action.sa_mask, other);
  action.sa_flags = SA_RESTART;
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

void copy_text(Text& to, std::string_view from) {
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
  for (std::size_t i = 0; i < kAllSignals.size(); ++i) {
    const int sig = kAllSignals[i];
    struct sigaction current {};
    ::sigaction(sig, nullptr, &current);
    g_replaced[i] = current.sa_handler != SIG_IGN;  // an ignored signal stays ignored
    if (!g_replaced[i]) continue;
    catch_signal(sig, sig == SIGTSTP ? on_stop_signal : on_fatal_signal, &g_previous[i]);
  }
  g_record.installed = true;
}

void remove_restore_handlers() {
  if (!g_record.installed) return;
  for (std::size_t i = 0; i < kAllSignals.size(); ++i) {
    if (g_replaced[i]) ::sigaction(kAllSignals[i], &g_previous[i], nullptr);
  }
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
