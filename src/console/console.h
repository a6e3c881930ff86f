// The Console: the one way the game talks to the player. The rules never
// print; the screens, prompts and game loop write through this interface.
#pragma once

#include <deque>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "console/board_pointer.h"
#include "console/typed_text.h"

namespace spiraletto {

// Thrown by read_line and pause when standard input has ended. The program's
// top level catches it, writes "\n", restores the terminal and exits with 0.
struct EndOfInput {};

class Console {
 public:
  virtual ~Console() = default;

  // Writes `text` exactly, bytes unchanged.
  virtual void write(std::string_view text) = 0;
  // Flushes what was written, then gives the next line without its line end
  // ("\n", or "\r\n"); a last line without "\n" still counts.
  // Throws EndOfInput when no line is left.
  virtual std::string read_line() = 0;
  // As read_line, for a prompt about the Board: on a terminal `pointer`
  // answers for the cells marked while the line is typed, the clicks, Tab
  // and the line under the prompt.  Elsewhere, as here, a line as any other.
  virtual std::string read_pointed_line(const BoardPointer& /*pointer*/) { return read_line(); }
  // Writes a screen with the Board on it (after clear_screen and whatever
  // heads the screen).  Here, as in plain mode, its full form exactly; a
  // terminal shows the form that fits its window, and another on a resize.
  virtual void write_board_screen(const BoardScreen& screen) { write(screen.full.text); }
  // Text that the game adds on a terminal (a verdict, a notice): there each
  // of its lines is broken at blanks to fit the window's width.  Here, as
  // in plain mode, written as it is.
  virtual void write_fitted(std::string_view text) { write(text); }
  // Clears the window and puts the cursor at the top left.
  virtual void clear_screen() = 0;
  // Sets the whole window's colour pair; `code` is two hex digits,
  // background then text (e.g. "0B"). Text already shown takes it too.
  virtual void set_colours(std::string_view code) = 0;
  // The colours the player picked in the colour menu (its preview and the
  // screens after it).  They are set as set_colours sets the program's own,
  // also where the player asked for no colours of the program's (NO_COLOR):
  // this choice is the player's own.
  virtual void set_chosen_colours(std::string_view code) { set_colours(code); }
  // Writes "Premi un tasto per continuare...", waits for one key (a line in
  // plain mode), then writes "\n".  Throws EndOfInput when input has ended.
  virtual void pause() = 0;
  // Sends what was written to the screen now, for text that must stand there
  // while the program works without reading (the thinking message).
  virtual void flush() {}
  // Asks for a window of at least `columns` x `rows` before drawing a screen
  // that needs them.  On a terminal whose window is smaller, a notice stands
  // instead until the window is large enough or the player presses a key to
  // go on anyway; anywhere else nothing happens and nothing is written.
  // Throws EndOfInput when input ends during the notice.
  virtual void make_room(int /*columns*/, int /*rows*/) {}
  // One line about the program rather than the game (e.g. that a game could
  // not be recorded).  Plain mode, as here: after what was written is flushed,
  // the line goes to standard error, so the transcript stays the game's own.
  // On a terminal it stands on the screen where the game's text is.
  virtual void notice(std::string_view text);
  // A notice that the next screen would clear at once (a game given up):
  // as notice(), and on a terminal (standard input and output both) the
  // pause after it, so that the player can read it.  Consoles that are not
  // the terminal's override this to give the notice alone.
  virtual void notice_before_clear(std::string_view text);
  // How the player's text is split into characters (its length, its letters)
  // and how the game writes it where it repeats it (see as_repeated).  Here,
  // as in plain mode: bytes, repeated exactly.  A terminal console gives the
  // locale's encoding and shows control characters visibly.
  virtual TypedText typed_text() const { return {}; }
  // The text to leave on the shell's screen when the program has ended (the
  // last game's result line, or the day's share text of several lines),
  // written as it is once the game's own screen is gone: it is the game's
  // own text, never bytes from outside.  Only a terminal needs it;
  // elsewhere, as here, nothing: the transcript holds the result already.
  virtual void leave_on_exit(std::string_view /*line*/) {}
  // Whether the game may add text of its own to the specified screens (the
  // Italian dictionary's verdict at the question, the strict mode on the
  // game screen): only in terminal mode, where standard output is a
  // terminal.  Elsewhere, as here, not: plain mode's transcript stays
  // exactly the specified one.
  virtual bool shows_extras() const { return false; }

  // Whether the question to play again also takes "R", the review of the
  // game just finished: only on a terminal, where the player reads it.
  // Plain mode keeps the question and its answers as they are.
  virtual bool offers_review() const { return false; }

  // A line of the program's own under the main menu's prompt, just written
  // (the level it suggests): on a terminal that takes control sequences it
  // stands under the prompt and the cursor stays at the prompt; elsewhere,
  // as here, nothing is written, so the menu stays the specified one.
  virtual void write_menu_hint() {}
};

inline constexpr std::string_view kPausePrompt = "Premi un tasto per continuare...";

// The program's name, which starts every message of its own on standard
// error ("spiraletto: ...").
inline constexpr std::string_view kProgramName = "spiraletto";

// Plain mode over streams: clear_screen and set_colours write nothing, pause
// consumes one line. The output is a transcript comparable byte for byte.
class StreamConsole : public Console {
 public:
  StreamConsole(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

  void write(std::string_view text) override;
  std::string read_line() override;
  void clear_screen() override {}
  void set_colours(std::string_view) override {}
  void pause() override;
  void flush() override;
  void notice_before_clear(std::string_view text) override { notice(text); }

 protected:
  std::istream& in_;
  std::ostream& out_;
};

// A console for tests: answer lines in, transcript out. It behaves as plain
// mode does (a pause consumes one answer) and also logs every clear, colour
// change and flush, in order, as "<clear>", "<colours XX>" and "<flush>";
// notices are kept apart, out of the transcript.
class ScriptedConsole final : public Console {
 public:
  ScriptedConsole() = default;
  explicit ScriptedConsole(std::vector<std::string> answers);

  void answer(std::string line) { answers_.push_back(std::move(line)); }
  // Measures and repeats the player's text as `form` says (plain by default).
  void set_typed_text(TypedText form) { typed_text_ = form; }
  // Takes the extras of terminal mode into the transcript (off by default).
  void set_shows_extras(bool shows) { shows_extras_ = shows; }

  // Everything written, pause prompts included, as plain mode would print it.
  const std::string& transcript() const { return transcript_; }
  // The clears, colour changes and flushes in order.
  const std::vector<std::string>& controls() const { return controls_; }
  // The transcript since the last clear_screen.
  std::string_view since_last_clear() const;
  std::size_t answers_left() const { return answers_.size(); }
  const std::vector<std::string>& notices() const { return notices_; }

  void write(std::string_view text) override;
  std::string read_line() override;
  void clear_screen() override;
  void set_colours(std::string_view code) override;
  void pause() override;
  void flush() override { controls_.emplace_back("<flush>"); }
  void notice(std::string_view text) override { notices_.emplace_back(text); }
  void notice_before_clear(std::string_view text) override { notice(text); }
  TypedText typed_text() const override { return typed_text_; }
  void leave_on_exit(std::string_view line) override { exit_line_ = line; }
  // The last line handed to leave_on_exit; empty when none.
  const std::string& exit_line() const { return exit_line_; }
  bool shows_extras() const override { return shows_extras_; }

 private:
  std::deque<std::string> answers_;
  std::string transcript_;
  std::vector<std::string> controls_;
  std::vector<std::string> notices_;
  std::string exit_line_;
  std::size_t last_clear_ = 0;
  TypedText typed_text_;
  bool shows_extras_ = false;
};

}  // namespace spiraletto
