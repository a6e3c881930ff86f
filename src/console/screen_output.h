// What the terminal console writes, and the screen it stands for: output
// kept in one buffer so that order holds, the copy of the screen standing
// now, its redraw after a suspend, a resize or Ctrl-L, and the notice that
// stands instead of a screen too large for the window.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/board_pointer.h"
#include "console/screen_copy.h"
#include "console/terminal.h"
#include "console/typed_text.h"

namespace spiraletto {

class ScreenOutput {
 public:
  // `escapes`: standard output takes control sequences.
  explicit ScreenOutput(bool escapes) : escapes_(escapes) {}

  // Text of the screen: kept on the copy, written with the next flush (at
  // once when much is pending, so that memory stays bounded).
  void write(std::string_view text);
  // A control sequence, in order with the text but not on the copy.
  void emit(std::string_view control);
  // Writes out everything pending.
  void flush();

  // A new screen: the copy and the notices on it go, the window is cleared,
  // and the size asked for it (need_next) is the one it needs.
  void clear();
  // Nothing written since the window was cleared.
  bool blank() const { return blank_; }
  // A screen with the Board: the form that fits the window is written, and
  // a redraw takes the other form when the window has changed to fit it.
  void write_board_screen(const BoardScreen& screen);
  // The Board's grid as it stands on the screen now, its first line counted
  // from the screen's first line (notices above it included); nullopt when
  // no Board stands.
  std::optional<BoardGrid> shown_grid() const;
  // The full form's grid, counted likewise: where the spots of a
  // BoardPointer stand.
  std::optional<BoardGrid> full_grid() const;
  // How many first lines of the screen stay in place while the lines under
  // them scroll (0: the whole window scrolls).
  int pinned_lines() const { return pinned_lines_; }

  // A line the player entered, on the copy as it was echoed.
  void add_answer(std::string_view line, TextEncoding encoding);
  // The line the cursor stands on.
  std::string_view last_line() const { return copy_.last_line(); }
  // Everything on the screen since it was cleared, as written.
  const std::string& screen_text() const { return copy_.text(); }

  // A line two rows under the prompt's line, the cursor left where it was:
  // not on the copy, but drawn again with the screen until the next clear.
  // Left out of a window too narrow for it.
  void write_under_prompt(std::string_view line);

  // A line about the program, on the screen under what stands there, and
  // kept to go on the shell's screen at the end.
  void notice(std::string_view text);
  // The last game's result, for the shell's screen.
  void set_exit_line(std::string_view line) { exit_line_ = std::string(line) + "\n"; }
  const std::string& exit_line() const { return exit_line_; }
  // Writes the result and the notices standing now, once the game's screen
  // is gone.
  void write_farewell();

  // ---- the window's size
  // As the terminal reports it; 0 x 0 when it cannot tell.
  static terminal::WindowSize window();
  // What the next screen needs.
  void need_next(terminal::WindowSize needed) { next_needs_ = needed; }
  // Whether the window now is too small for `needed`, and not a size at
  // which the player chose to go on.
  bool too_small_for(terminal::WindowSize needed) const;
  // The notice instead of the screen, for a window too small for `needed`.
  void show_size_notice(terminal::WindowSize needed);
  // The size notice stands instead of the screen.
  bool size_notice_up() const { return notice_up_; }
  // The player went on at the window's present size.
  void accept_size();

  // Draws the screen standing now again from its copy, or the size notice
  // where the window has become too small for it.  `above_prompt`: the line
  // being edited is left to the editor.  True when the screen was drawn.
  bool redraw(bool above_prompt);

 private:
  bool compact_for(terminal::WindowSize window) const;
  const BoardView& shown_view() const;
  void place_view(terminal::WindowSize window);
  void reset_region();
  void draw_under_prompt(bool cursor_at_line_start);

  bool escapes_;
  bool blank_ = false;
  // The screen with the Board standing now: both its forms, the form shown,
  // where its text stands in the copy, and its first line there.
  std::optional<BoardScreen> board_;
  bool compact_shown_ = false;
  std::size_t board_begin_ = 0;
  std::size_t board_end_ = 0;
  int board_line_ = 0;
  int pinned_lines_ = 0;
  bool region_set_ = false;
  bool notice_up_ = false;
  std::string pending_;
  ScreenCopy copy_;
  std::optional<terminal::WindowSize> next_needs_;
  std::optional<terminal::WindowSize> needs_;
  std::optional<terminal::WindowSize> accepted_;
  std::string exit_line_;
  std::string under_prompt_;
  std::vector<std::string> notices_;
};

}  // namespace spiraletto
