#include "console/window_colours.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "console/terminal.h"

namespace spiraletto {

namespace {

using namespace terminal;

// The colour probe: the whole answer within a second and these many bytes;
// where it has not come whole, a short grace for a late reply before
// pending input is discarded.
constexpr int kProbeReplyMs = 1000;
constexpr std::size_t kProbeReplyBytes = 4096;
constexpr int kProbeGraceMs = 100;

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

}  // namespace

WindowColours::WindowColours(ScreenOutput& output, TerminalModes& modes,
                             std::function<void()> changed)
    : output_(output), modes_(modes), changed_(std::move(changed)) {
  if (modes_.escapes() && term_is_linux_console(std::getenv("TERM"))) {
    method_ = ColourMethod::LinuxPalette;
  }
  reset_ = method_ == ColourMethod::LinuxPalette ? kRestoreLinuxPalette : kRestoreColours;
}

std::string_view WindowColours::reset() const { return ever_set_ ? reset_ : std::string_view{}; }

void WindowColours::own_off() {
  if (!modes_.escapes() || now_.empty()) return;
  output_.emit(reset_);
  if (method_ == ColourMethod::Sgr && output_.blank()) output_.emit(kClearScreen);
  now_.clear();
  changed_();
}

void WindowColours::set(std::string_view code) {
  if (!modes_.escapes()) return;
  if (!ever_set_) {
    ever_set_ = true;
    changed_();
  }
  if (method_ == ColourMethod::Untested || method_ == ColourMethod::Dynamic) {
    output_.emit(dynamic_colours(code));
    if (method_ == ColourMethod::Untested) {
      method_ = !modes_.key_mode() || probe_dynamic() ? ColourMethod::Dynamic : ColourMethod::Sgr;
    }
  }
  switch (method_) {
    case ColourMethod::LinuxPalette:
      now_ = linux_palette_colours(code);
      break;
    case ColourMethod::Sgr:
      now_ = sgr_colours(code);
      break;
    default:
      now_ = dynamic_colours(code);
      break;
  }
  if (method_ != ColourMethod::Dynamic) output_.emit(now_);
  // SGR colours only the text written from now on; a screen still blank is
  // cleared again so that its whole background takes the new colour.
  if (method_ == ColourMethod::Sgr && output_.blank()) output_.emit(kClearScreen);
  changed_();
}

// Asks the terminal whether it knows the window's background colour: one
// that ignores the dynamic colours does not answer that question.  Echo and
// line mode are off before the question goes out: a terminal may answer at
// once, and an answer arriving while echo is on is printed on the screen.
//
// The replies are read a byte at a time up to the end of the answer to the
// last question (the device attributes, which every terminal gives): no
// reply can come after it, so the game goes on at once, and keys typed
// after it stay for the game.  Only a terminal that has not answered in time
// is given a grace for a late reply, which is then thrown away with
// whatever else is pending, so that it never reaches the next answer.
bool WindowColours::probe_dynamic() {
  output_.flush();
  modes_.polled();
  output_.emit(kColourQuery);
  output_.flush();

  std::string replies;
  ProbeReply verdict = ProbeReply::Incomplete;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kProbeReplyMs);
  while (verdict == ProbeReply::Incomplete && replies.size() < kProbeReplyBytes) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0 || !input_within(static_cast<int>(left))) break;
    char byte = 0;
    const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    replies += byte;
    if (byte == 'c') verdict = classify_probe_reply(replies);
  }
  if (verdict == ProbeReply::Incomplete) {
    ::poll(nullptr, 0, kProbeGraceMs);
    ::tcflush(STDIN_FILENO, TCIFLUSH);
  }
  modes_.quiet();
  // No answer at all (the terminal may simply be slow): keep the dynamic colours.
  return verdict != ProbeReply::NoDynamicColours;
}

}  // namespace spiraletto
