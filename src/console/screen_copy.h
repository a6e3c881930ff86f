// What stands on the terminal's screen: everything written since the screen
// was last cleared, with the player's answers as they were echoed.  The
// console draws the screen again from it after a suspend, a resize or
// Ctrl-L.  Pure: no terminal needed.
#pragma once

#include <string>
#include <string_view>

#include "console/typed_text.h"

namespace spiraletto {

class ScreenCopy {
 public:
  void clear() { text_.clear(); }
  // Text the program wrote, bytes as written.
  void add(std::string_view written) { text_.append(written); }
  // A line the player typed and entered, in its visible form (a control
  // byte as ^X, as the line editor showed it; a Tab kept), then the line end
  // that Enter made.  `encoding`: how the line splits into characters (the
  // program's own texts are UTF-8).
  void add_answer(std::string_view line, TextEncoding encoding = TextEncoding::Utf8);

  // The bytes from `from` to `to` replaced by `text` (a screen drawn in
  // another form).
  void replace(std::size_t from, std::size_t to, std::string_view text) {
    text_.replace(from, to - from, text);
  }

  // Everything since the last clear.
  const std::string& text() const { return text_; }
  // The line the cursor stands on: what was written since the last "\n".
  std::string_view last_line() const;
  // Everything above it, up to and including the last "\n".
  std::string_view above_last_line() const;

 private:
  std::string text_;
};

// `text` with each of its lines broken at blanks so that none is wider than
// `columns` (0: unknown, nothing broken); a line broken goes on after one
// blank, as the game's lines start.  A word wider than a line stays whole,
// and a blank that ends the text is kept (a prompt's).
std::string wrapped_at_words(std::string_view text, int columns);

// Text as it is drawn again: a bell has rung once already and is left out.
std::string without_bells(std::string_view text);

// Columns a text takes on the screen: one for each character of UTF-8, none
// for a control byte.
int columns_of(std::string_view text);

}  // namespace spiraletto
