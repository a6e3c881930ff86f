/*
 * Table-driven checks of the functions that cut a stream of terminal bytes into single keys and
 * turn a paste into text. Length cases run through both the waiting and the no-more-input variant,
 * because the same bytes can be unfinished for one and complete for the other. Paste cases arrive
 * in pieces, since a read may end inside a line break or inside the end marker.
 */
#include "console/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spiraletto::keys {
namespace {

// A length of 0 means the key is still unfinished, not that it is empty. A cut CSI such as Esc [ 1
// 2 gives 0 while waiting and then all 4 bytes, but a cut three-byte character gives 0 and then
// just 1.
struct KeyCase {
  std::string input;
  std::size_t length;  // while more bytes may come
  std::size_t cut;     // once no more come
  const char* what;
};

TEST(Keys, OneKeyIsOneByteOneCharacterOrOneWholeSequence) {
  const std::vector<KeyCase> cases = {
      {"a", 1, 1, "a letter"},
      {"ZQXW", 1, 1, "the first of several letters"},
      {"\r", 1, 1, "Enter"},
      {"\x1b", 0, 1, "Esc alone, or the start of a sequence"},
      {"\x1b[", 0, 2, "a cut CSI"},
      {"\x1b[A", 3, 3, "an arrow"},
      {"\x1b[AZQXW", 3, 3, "an arrow, then a word"},
      {"\x1b[5~", 4, 4, "PageUp"},
      {"\x1b[15~x", 5, 5, "F5"},
      {"\x1b[1;5C", 6, 6, "Ctrl-Right"},
      {"\x1b[M !!x", 6, 6, "a mouse report of the older form"},
      {"\x1b[<0;12;5Mx", 10, 10, "a mouse report of the SGR form"},
      {"\x1b[200~ab", 6, 6, "the paste start marker"},
      {"\x1b[12", 0, 4, "a CSI still without its final byte"},
      {"\x1b[1\a", 3, 3, "a malformed CSI ends before the byte out of place"},
      {"\x1bOA", 3, 3, "an SS3 arrow"},
      {"\x1bO", 0, 2, "a cut SS3"},
      {"\x1b"
       "b",
       2, 2, "Alt-b"},
      {"\x1b\x1b[A", 1, 1, "Esc, then an arrow"},
      {"\xc3\xa0x", 2, 2, "a two-byte UTF-8 letter"},
      {"\xe2\x82\xac", 3, 3, "a three-byte UTF-8 character"},
      {"\xf0\x9f\x98\x80", 4, 4, "a four-byte UTF-8 character"},
      {"\xc3", 0, 1, "a cut UTF-8 character"},
      {"\xe2\x82", 0, 1, "a cut three-byte character"},
      {"\xc3"
       "A",
       1, 1, "a lead byte without its continuation"},
      {"\x80x", 1, 1, "a stray continuation byte"},
      {"\xff", 1, 1, "a byte that is never UTF-8"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(key_length(c.input), c.length);
    EXPECT_EQ(cut_key_length(c.input), c.cut);
  }
  // Empty input shares the value 0 with an unfinished key.
  EXPECT_EQ(key_length(""), 0U);
}

TEST(Keys, TheEditorGetsItsMovesAndNoOtherSequence) {
  for (const char* known : {"\x1b[D", "\x1b[C", "\x1bOH", "\x1b[4~", "\x1b[3~", "\x1b[1;5D"}) {
    // Adding 1 skips the Esc, so a failure message prints as text and the terminal does not act on
    // it.
    EXPECT_TRUE(editor_binds(known)) << known + 1;
  }
  // Up and Down (no history here), PageUp, F5, F1, Insert.
  for (const char* unknown : {"\x1b[A", "\x1b[B", "\x1b[5~", "\x1b[15~", "\x1bOP", "\x1b[2~"}) {
    EXPECT_FALSE(editor_binds(unknown)) << unknown + 1;
  }
}

TEST(Keys, APasteIsTextWithBlanksForLineBreaks) {
  struct Case {
    std::vector<std::string> pieces;
    std::string text;
  };
  const std::vector<Case> cases = {
      {{"ZQ\rXC\rA"}, "ZQ XC A"},
      {{"ZQ\nXC\nA\n"}, "ZQ XC A "},
      {{"ZQ\r\nXC"}, "ZQ XC"},
      {{"ZQ\r", "\nXC"}, "ZQ XC"},
      {{"ZQ\r\r\nXC"}, "ZQ  XC"},
      {{"A\tB"}, "A\tB"},
      {{"A\x1b[2JB\x7f\x01"}, "A\x16\x1b[2JB"},
      {{"CITT\xc3\x80"}, "CITT\xc3\x80"},
  };
  for (const Case& c : cases) {
    // Carried from piece to piece, so a CR ending one and an LF starting the next give one blank;
    // reset per piece, it would give two.
    bool after_cr = false;
    std::string text;
    for (const std::string& piece : c.pieces) text += pasted_text(piece, after_cr);
    EXPECT_EQ(text, c.text);
  }
}

// The count is how many trailing bytes could begin Esc [ 2 0 1 ~ and must be held back. Esc [ 2 0
// holds 4, while Esc [ 2 1 has already left the marker and holds none.
TEST(Keys, APossibleEndMarkerWaitsForTheNextRead) {
  EXPECT_EQ(paste_end_prefix("abc"), 0U);
  EXPECT_EQ(paste_end_prefix("abc\x1b"), 1U);
  EXPECT_EQ(paste_end_prefix("abc\x1b[20"), 4U);
  EXPECT_EQ(paste_end_prefix("abc\x1b[201"), 5U);
  EXPECT_EQ(paste_end_prefix("abc\x1b[21"), 0U);
}

}  // namespace
}  // namespace spiraletto::keys
