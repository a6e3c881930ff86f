// Words as typed in a UTF-8 terminal: accented letters, bytes that are not
// UTF-8, control bytes.  Their length, their letters over the positions and
// the number of positions asked count characters, and on a terminal a
// control byte is only ever shown, never sent as it is.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "player/player.h"
#include "player/turn_fixture.h"

namespace spiraletto {
namespace {

using testing::kBadNumber;
using testing::kLength;
using testing::kLowerCase;
using testing::kPauseEnd;
using testing::TurnFixture;

constexpr std::string_view kLettersLeft9 =
    "\n ERRORE! PUOI INSERIRE UNA PAROLA SOLO FINO A 9 LETTERE, RIPETI!";
constexpr std::string_view kMatchHeading =
    "\n COMBACIA OGNI LETTERA CON UNA POSIZIONE:                       ";
constexpr std::string_view kInputHeading =
    "\n INSERISCI UNA SERIE DI POSIZIONI NUMERICHE SEPARATE DA SPAZI:  ";

constexpr TypedText kUtf8Terminal{TextEncoding::Utf8, true};
constexpr TypedText kUtf8Plain{TextEncoding::Utf8, false};
constexpr TypedText kBytesPlain{TextEncoding::Bytes, false};

std::string fewer_positions(int letters) {
  return "\n ERRORE! HAI INSERITO MENO POSIZIONI DI " + std::to_string(letters) + " , RIPETI!";
}

struct TypedWord {
  std::string name;
  std::string word;
  TypedText form;
  std::string check_failure;  // empty: the word checks pass
  std::string heading;        // the letters over the positions
  int positions_asked = 0;
};

// Nine letters left on the Board; the position line is left empty, so the
// fewer-positions message says how many positions the word asks for.
TEST(TypedWords, CheckedMeasuredAndShownInCharacters) {
  const std::vector<TypedWord> rows = {
      {"ascii", "CASA", kUtf8Terminal, "", "C   A   S   A   ", 4},
      {"accented capital", "CITT\xC3\x80", kUtf8Terminal, "", "C   I   T   T   \xC3\x80   ", 5},
      {"nine accented capitals",
       "\xC3\x80\xC3\x88\xC3\x8C\xC3\x92\xC3\x99\xC3\x80\xC3\x88\xC3\x8C\xC3\x92", kUtf8Terminal,
       "",
       "\xC3\x80   \xC3\x88   \xC3\x8C   \xC3\x92   \xC3\x99   \xC3\x80   \xC3\x88   \xC3\x8C   "
       "\xC3\x92   ",
       9},
      {"ten accented capitals, nine letters left",
       "\xC3\x80\xC3\x88\xC3\x8C\xC3\x92\xC3\x99\xC3\x80\xC3\x88\xC3\x8C\xC3\x92\xC3\x99",
       kUtf8Terminal, std::string(kLettersLeft9), "", 0},
      {"one accented capital", "\xC3\x80", kUtf8Terminal, std::string(kLength), "", 0},
      {"eleven accented capitals",
       "\xC3\x80\xC3\x88\xC3\x8C\xC3\x92\xC3\x99\xC3\x80\xC3\x88\xC3\x8C\xC3\x92\xC3\x99\xC3\x80",
       kUtf8Terminal, std::string(kLength), "", 0},
      {"accented small a", "CITT\xC3\xA0", kUtf8Terminal, std::string(kLowerCase), "", 0},
      {"accented small e acute", "PERCH\xC3\xA9", kUtf8Plain, std::string(kLowerCase), "", 0},
      {"sharp s",
       "STRA\xC3\x9F"
       "E",
       kUtf8Terminal, std::string(kLowerCase), "", 0},
      {"small z caron",
       "\xC5\xBE"
       "A",
       kUtf8Terminal, std::string(kLowerCase), "", 0},
      {"capital z caron",
       "\xC5\xBD"
       "A",
       kUtf8Terminal, "", "\xC5\xBD   A   ", 2},
      // Outside a UTF-8 locale, bytes as ever.
      {"bytes: accented small a", "CITT\xC3\xA0", kBytesPlain, "", "C   I   T   T   \xC3   \xA0   ",
       6},
      {"bytes: five accented capitals", "\xC3\x80\xC3\x88\xC3\x8C\xC3\x92\xC3\x99", kBytesPlain,
       std::string(kLettersLeft9), "", 0},
      // Bytes that are no UTF-8 count one each; a terminal is shown them.
      {"stray lead byte", "CA\xC3", kUtf8Terminal, "", "C   A   M-C ", 3},
      {"stray lead byte, plain", "CA\xC3", kUtf8Plain, "", "C   A   \xC3   ", 3},
      {"overlong slash",
       "\xC0\xAF"
       "A",
       kUtf8Terminal, "", "M-@ M-/ A   ", 3},
      // A control byte: one letter, shown as two columns on a terminal.
      {"escape", "CA\x1b[2JSA", kUtf8Terminal, "", "C   A   ^[  [   2   J   S   A   ", 8},
      {"escape, plain", "CA\x1b[2JSA", kUtf8Plain, "", "C   A   \x1b   [   2   J   S   A   ", 8},
      {"C1 control", "CA\xC2\x9BSA", kUtf8Terminal, "", "C   A   M-^[ S   A   ", 5},
  };
  for (const TypedWord& row : rows) {
    SCOPED_TRACE(row.name);
    TurnFixture t;
    t.game().letters_left = 9;
    t.console().set_typed_text(row.form);
    EXPECT_EQ(word_check_failure(t.game(), row.word, row.form.encoding).value_or(""),
              row.check_failure);
    if (!row.check_failure.empty()) continue;

    t.answer("");
    EXPECT_FALSE(read_positions(t.console(), row.word, t.board(), 5).has_value());
    EXPECT_EQ(t.console().transcript(), std::string(kMatchHeading) + row.heading +
                                            std::string(kInputHeading) +
                                            fewer_positions(row.positions_asked));
  }
}

// A letter on no Board meets the message of any letter that is not in its
// cell, at the position step, after the word was confirmed.
TEST(TypedWords, AnAccentedLetterFailsAtItsPosition) {
  TurnFixture t;
  t.place("CITTA", {1, 2, 3, 4, 5});
  t.console().set_typed_text(kUtf8Terminal);
  for (const char* line : {"CITT\xC3\x80", "S", "1 2 3 4 5", ""}) t.answer(line);
  EXPECT_EQ(t.turn(), PlayerTurnResult::Repeat);
  EXPECT_TRUE(
      t.after_prompt().ends_with("\n INSERISCI UNA SERIE DI POSIZIONI NUMERICHE SEPARATE "
                                 "DA SPAZI:  " +
                                 std::string(kBadNumber) + std::string(kPauseEnd)));
  EXPECT_EQ(t.cell(5), 'A');
  EXPECT_TRUE(t.game().player.last_move.empty());
}

// The word the Dictionary does not know is repeated in its message and over
// the positions: on a terminal with its control bytes shown, so that what
// reaches the terminal holds no control byte but line breaks and the bell;
// in plain mode exactly as typed.
TEST(TypedWords, AControlByteIsRepeatedVisiblyOnATerminalAndExactlyInPlainMode) {
  const std::string word = "CA\x1b[2JSA";
  for (const TypedText form : {kUtf8Terminal, kUtf8Plain, kBytesPlain}) {
    SCOPED_TRACE(form.controls_visible ? "terminal" : "plain");
    TurnFixture t;
    t.console().set_typed_text(form);
    for (const std::string& line : {word, std::string("S"), std::string(), std::string()}) {
      t.answer(line);  // the word, its confirmation, no positions, the pause
    }
    EXPECT_EQ(t.turn(), PlayerTurnResult::Repeat);
    const std::string shown = form.controls_visible ? "CA^[[2JSA" : word;
    EXPECT_NE(t.after_prompt().find(" ATTENZIONE! Non conosco la parola: " + shown + " -->"),
              std::string::npos);
    const std::string& written = t.console().transcript();
    const bool control_sent = std::any_of(written.begin(), written.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\a';
    });
    EXPECT_EQ(control_sent, !form.controls_visible);
  }
}

}  // namespace
}  // namespace spiraletto
