// Line editing at the prompts: arrows, Home/End, backspace, no history, no
// completion.  The editor takes its characters from the console, which
// decides what a key is and draws the screen again when it must.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace spiraletto {

class LineEditor {
 public:
  // Gives the editor its next character; false when the input has ended.
  using CharSource = std::function<bool(wchar_t&)>;

  virtual ~LineEditor() = default;
  // Reads one line after `prompt`, which the editor writes itself from the
  // start of the cursor's line.  The line without its end; nullopt at the
  // end of input (Ctrl-D on an empty line included).
  virtual std::optional<std::string> read(const std::string& prompt) = 0;
  // While a line is read: takes the window's size again and draws the
  // prompt and the line anew, from the start of the cursor's line, with the
  // cursor where it was.
  virtual void redraw() = 0;
  // While a line is read: the text typed so far (in the locale's encoding)
  // and how many characters it has.
  virtual std::string line() const = 0;
  virtual std::size_t line_characters() const = 0;
};

// The editor over standard input and output, or nullptr where the program
// was built without line editing.
std::unique_ptr<LineEditor> open_line_editor(LineEditor::CharSource next_char);

}  // namespace spiraletto
