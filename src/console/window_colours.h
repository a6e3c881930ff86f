// The window's colours: which way this terminal takes them (the dynamic
// colours that recolour the whole window, SGR for the text written after,
// or the Linux console's palette), the probe that tells, and what puts the
// terminal's own colours back.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "console/screen_output.h"
#include "console/terminal_modes.h"

namespace spiraletto {

enum class ColourMethod { Untested, Dynamic, Sgr, LinuxPalette };

class WindowColours {
 public:
  // `changed` is called whenever what restores the colours, or what sets
  // them again after a suspend, has changed.
  WindowColours(ScreenOutput& output, TerminalModes& modes, std::function<void()> changed);

  // Sets the pair `code` ("0B": background, then text), probing the
  // terminal the first time.
  void set(std::string_view code);
  // The terminal's own colours again, where the program's own are in force.
  void own_off();

  // What puts the terminal's own colours back; empty while they were never
  // changed.
  std::string_view reset() const;
  // What sets the colours in force; empty: the terminal's own.
  const std::string& now() const { return now_; }

 private:
  bool probe_dynamic();

  ScreenOutput& output_;
  TerminalModes& modes_;
  std::function<void()> changed_;
  ColourMethod method_ = ColourMethod::Untested;
  std::string_view reset_;
  bool ever_set_ = false;
  std::string now_;
};

}  // namespace spiraletto
