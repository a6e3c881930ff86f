// A crash gives the terminal back before the program dies as it would have:
// each case runs in a child whose standard output is a pipe, with the
// restoring handlers installed, and the parent reads what was written and
// how the child ended.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "console/terminal.h"

namespace spiraletto::terminal {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the sanitizer reports a fault and exits itself
#else
constexpr bool kSanitized = false;
#endif

// Deep enough to overflow any stack; the bound only keeps the compiler from
// calling the recursion endless.
int deep(int depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  if (depth > 100000000) return frame[0];
  return deep(depth + 1) + frame[0];
}

struct Ending {
  std::string written;
  int status = 0;
};

Ending run_child(const std::function<void()>& crash) {
  int out[2];
  EXPECT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    install_restore_handlers(nullptr);
    set_restore_text("<restored>", "");
    crash();
    ::_exit(0);
  }
  ::close(out[1]);
  Ending ending;
  char chunk[256];
  for (ssize_t got = 0; (got = ::read(out[0], chunk, sizeof chunk)) > 0;) {
    ending.written.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(out[0]);
  ::waitpid(child, &ending.status, 0);
  return ending;
}

TEST(CrashRestore, EveryCrashRestoresThenEndsByItsSignal) {
  struct Case {
    const char* name;
    std::function<void()> crash;
    int signal;
  };
  const std::vector<Case> cases = {
      // On a thread of its own: the test's own frame would catch it.
      {"an exception nobody catches",
       [] { std::thread([] { throw std::runtime_error("uncaught"); }).join(); }, SIGABRT},
      {"abort", [] { std::abort(); }, SIGABRT},
      {"a stack overflow", [] { deep(0); }, SIGSEGV},
      {"SIGBUS from outside", [] { ::raise(SIGBUS); }, SIGBUS},
      {"SIGFPE from outside", [] { ::raise(SIGFPE); }, SIGFPE},
      {"SIGILL from outside", [] { ::raise(SIGILL); }, SIGILL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ending ending = run_child(c.crash);
    EXPECT_EQ(ending.written.substr(0, 10), "<restored>");
    if (kSanitized && c.signal != SIGABRT) continue;
    ASSERT_TRUE(WIFSIGNALED(ending.status));
    EXPECT_EQ(WTERMSIG(ending.status), c.signal);
  }
}

}  // namespace
}  // namespace spiraletto::terminal
