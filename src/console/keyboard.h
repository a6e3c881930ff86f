// The keyboard of a terminal on standard input: a line through the line
// editor (the terminal's own line mode where there is none), one key at a
// pause or past the size notice, and, between keys, the screen drawn again
// when a signal or Ctrl-L asks for it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/board_pointer.h"
#include "console/key_router.h"
#include "console/line_editor.h"
#include "console/screen_marks.h"
#include "console/screen_output.h"
#include "console/terminal_input.h"
#include "console/terminal_modes.h"

namespace spiraletto {

class Keyboard {
 public:
  // Only where standard input is a terminal.  `editing_changed` is called
  // when a line starts or stops being edited (the restore text says so).
  // `mouse`: clicks may be reported while a prompt about the Board waits.
  Keyboard(TerminalModes& modes, ScreenOutput& output, std::function<void()> editing_changed,
           bool mouse = true);
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // A line edited in the line editor: the paste markers are on.
  bool editing_line() const { return editing_ && editor_ != nullptr; }
  // Mouse reporting is on: a prompt about the Board waits.
  bool reporting_mouse() const { return editing_line() && mouse_on_; }

  // The next line the player enters; nullopt once input has ended.
  // `pointer`, when given, answers for the Board while the line is typed
  // in the line editor: marks, clicks, Tab and the line under the prompt.
  std::optional<std::string> read_line(const BoardPointer* pointer = nullptr);
  // What to tell the player about bytes typed for the last line that could
  // not be taken (the locale's encoding refused them); nullopt: none.
  std::optional<std::string> take_refused_notice() { return std::exchange(refused_notice_, {}); }
  // Exactly one key, without Enter and without echo; what was typed after
  // it stays for the next answer.  False once input has ended.
  bool wait_for_key();
  // Shows the size notice until the window is large enough for `needed` or
  // a key goes on anyway.  False once input has ended.
  bool make_room(terminal::WindowSize needed);

 private:
  std::optional<std::string> read_edited_line(const BoardPointer* pointer);
  std::optional<std::string> read_typed_line();
  bool next_editor_char(wchar_t& c);
  bool wait_drawing();
  void redraw_prompt();

  // ---- a prompt about the Board
  void start_pointing(const BoardPointer& pointer);
  void stop_pointing();
  void lay_out();
  void repaint();
  void tab();
  void click(const keys::MouseClick& at);
  void replace_line(std::string_view line);
  std::optional<ScreenSpot> pointer_spot(std::optional<ScreenSpot> shown) const;
  std::vector<ScreenMark> shown_marks(std::vector<ScreenMark> marks) const;
  void ring();

  TerminalModes& modes_;
  ScreenOutput& output_;
  std::function<void()> editing_changed_;
  bool editing_ = false;
  std::optional<std::string> refused_notice_;
  TerminalInput input_;
  KeyRouter keys_{input_};
  std::unique_ptr<LineEditor> editor_;

  const bool mouse_;
  bool mouse_on_ = false;
  const BoardPointer* pointer_ = nullptr;
  ScreenLayout layout_;
  int columns_ = 0;
  int reserved_rows_ = 1;  // kept free under the prompt
  int preview_row_ = 0;    // where the line under the prompt stands
  ScreenMarks marks_;
  std::optional<std::string> painted_line_;   // the line the marks stand for
  std::string preview_;                       // the line under the prompt, as shown
  std::vector<PointedClick> clicks_;          // accepted at this prompt
  std::vector<PointedClick> earlier_clicks_;  // accepted at the one before
  std::vector<std::string> tab_lines_;        // what Tab gives in turn
  std::size_t tab_index_ = 0;
};

}  // namespace spiraletto
