/*
 * Checks the copy of the screen kept as text, and the helpers that prepare such text for drawing
 * again. Writes, clears and answers go into a ScreenCopy, which gives back the whole text or
 * splits it at its last line break. The bell and wrapping cases below need no copy: they compare
 * one string with the string returned.
 */
#include "console/screen_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spiraletto {
namespace {

TEST(ScreenCopy, SplitsTheCursorsLineFromWhatStandsAboveIt) {
  struct Case {
    std::vector<std::string> written;
    std::string above;
    std::string line;
  };
  const std::vector<Case> cases = {
      {{}, "", ""},
      {{"\n QUALE PAROLA VUOI INSERIRE? "}, "\n", " QUALE PAROLA VUOI INSERIRE? "},
      {{"a\nb", "c\n", " d"}, "a\nbc\n", " d"},
      {{"a\n\n"}, "a\n\n", ""},
      {{" SCEGLI: "}, "", " SCEGLI: "},
  };
  for (const Case& c : cases) {
    ScreenCopy copy;
    // Pieces join with no break of their own: "a\nb", "c\n" and " d" leave "a\nbc\n" above and "
    // d" as the cursor's line.
    for (const std::string& text : c.written) copy.add(text);
    EXPECT_EQ(copy.above_last_line(), c.above);
    EXPECT_EQ(copy.last_line(), c.line);
    // The two parts must add up to the whole text, the line break staying with the part above.
    EXPECT_EQ(copy.text(), c.above + c.line);
  }
}

TEST(ScreenCopy, KeepsOnlyWhatCameAfterTheLastClear) {
  ScreenCopy copy;
  copy.add("old screen\n");
  copy.clear();
  copy.add("new");
  EXPECT_EQ(copy.text(), "new");
}

TEST(ScreenCopy, AnAnswerStandsAsTheEditorShowedItThenItsLineEnd) {
  struct Case {
    std::string line;
    std::string shown;
  };
  // Control bytes are kept in visible form, so ESC becomes "^[" and can't clear the screen when
  // the copy is written out; tabs and valid UTF-8 letters stay as they are.
  const std::vector<Case> cases = {
      {"CASA", "CASA\n"},
      {"", "\n"},
      {"CA\x1b[2JSA", "CA^[[2JSA\n"},
      {"A\x7f", "A^?\n"},
      {"A\tB", "A\tB\n"},
      {"CITT\xc3\x80", "CITT\xc3\x80\n"},
      {"A\xc2\x9b[2J", "AM-^[[2J\n"},  // a C1 control as the screen would take it
  };
  for (const Case& c : cases) {
    ScreenCopy copy;
    copy.add(" QUALE PAROLA VUOI INSERIRE? ");
    copy.add_answer(c.line, TextEncoding::Utf8);
    EXPECT_EQ(copy.text(), " QUALE PAROLA VUOI INSERIRE? " + c.shown);
    // The answer's line break ends the prompt's line, leaving the cursor's line empty.
    EXPECT_EQ(copy.last_line(), "");
  }
}

TEST(ScreenCopy, ABellIsNotRungAgainWhenTheScreenIsDrawnAgain) {
  EXPECT_EQ(without_bells("\n VUOI GIOCARE DI NUOVO?\a (S/N) "),
            "\n VUOI GIOCARE DI NUOVO? (S/N) ");
  EXPECT_EQ(without_bells("\a\a"), "");
}

}  // namespace
}  // namespace spiraletto

namespace spiraletto {
namespace {

TEST(WrappedAtWords, LinesBreakAtBlanksToFitTheWindow) {
  struct Case {
    const char* name;
    std::string text;
    int columns;
    std::string wrapped;
  };
  // Widths decide each break: at 20 columns " Impossibile scrivere" would take 21, so "scrivere"
  // moves down behind a blank, and " scrivere (permesso" takes 19.
  const std::vector<Case> cases = {
      {"a line that fits", " permesso negato.", 20, " permesso negato."},
      {"broken at the last blank that fits, going on after a blank",
       " Impossibile scrivere (permesso negato).", 20,
       " Impossibile\n scrivere (permesso\n negato)."},
      {"each line of its own; a prompt's last blank kept",
       "\n Il lessico dei nomi non conosce la parola. LA CONFERMI? (S/N) ", 30,
       "\n Il lessico dei nomi non\n conosce la parola. LA\n CONFERMI? (S/N) "},
      {"a word wider than the line stays whole", " Precipitevolissimevolmente sì", 10,
       " Precipitevolissimevolmente\n sì"},
      {"accented letters are one column each", " è già più là", 9, " è già\n più là"},
      {"the width unknown: as it is", " a b c", 0, " a b c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrapped_at_words(c.text, c.columns), c.wrapped);
  }
}

}  // namespace
}  // namespace spiraletto
