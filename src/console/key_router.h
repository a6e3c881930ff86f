// What the keys typed at a line prompt mean: text and the line editor's own
// keys go on to the editor, Ctrl-L asks for the screen again, a paste is
// text of the line, and every other escape sequence (PageUp, F5) does
// nothing.  The editor then takes what it was given one character at a time.
#pragma once

#include <cwchar>
#include <string>
#include <string_view>

#include "console/keys.h"
#include "console/terminal_input.h"

namespace spiraletto {

class KeyRouter {
 public:
  explicit KeyRouter(TerminalInput& input) : input_(input) {}

  enum class Route {
    Sorted,  // the key went to the editor, or was dropped
    Redraw,  // Ctrl-L: the screen again
    GoOn,    // a key while the size notice stands: go on at this size
    More,    // more bytes must come first
    Tab,     // Tab at a prompt about the Board
    Click,   // a press of the mouse's first button (last_click())
  };
  // Sorts the next key in the input's bytes (there must be some).
  // `size_notice_up`: the size notice stands, and a key means go on.
  Route sort(bool size_notice_up);

  // The next character for the editor, of the locale's encoding; false when
  // none is ready.
  bool take_char(wchar_t& c);

  // The line has been read: a paste or a quote still open ends with it.
  // Gives the bytes typed for it that the locale's encoding refused (they
  // could not be given to the editor).
  std::string line_done();

  // While a prompt about the Board waits, Tab and clicks are routed to it;
  // else Tab is text and every mouse report is dropped.
  void set_pointing(bool pointing) { pointing_ = pointing; }
  const keys::MouseClick& last_click() const { return last_click_; }
  // Keys for the editor as if typed, after those still waiting.
  void type(std::string_view keys) { for_editor_ += keys; }

 private:
  Route sort_pasted();

  TerminalInput& input_;
  std::string for_editor_;  // keys handed on to the line editor, not yet taken
  bool pasting_ = false;    // between the paste markers
  bool quoting_ = false;    // Ctrl-V went to the editor: the next byte is text
  bool after_cr_ = false;
  bool pointing_ = false;
  keys::MouseClick last_click_;
  std::string refused_;  // bytes the locale's encoding refused, this line
};

}  // namespace spiraletto
