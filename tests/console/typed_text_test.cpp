#include "console/typed_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spiraletto {
namespace {

using ::testing::ElementsAreArray;

// Bytes as the tests spell them: "\x1b" "[2J" keeps the hex escape short.
struct Characters {
  std::string text;
  TextEncoding encoding;
  std::vector<std::string> characters;
};

TEST(CharactersOf, SplitsUtf8SequencesAndCountsEveryStrayByteAlone) {
  const std::vector<Characters> rows = {
      {"CASA", TextEncoding::Utf8, {"C", "A", "S", "A"}},
      {"CITT\xC3\x80", TextEncoding::Utf8, {"C", "I", "T", "T", "\xC3\x80"}},
      {"CITT\xC3\x80", TextEncoding::Bytes, {"C", "I", "T", "T", "\xC3", "\x80"}},
      {"\xE2\x82\xAC\xF0\x9F\x98\x80", TextEncoding::Utf8, {"\xE2\x82\xAC", "\xF0\x9F\x98\x80"}},
      // Cut short, overlong, a surrogate, beyond U+10FFFF: each byte alone.
      {"A\xC3", TextEncoding::Utf8, {"A", "\xC3"}},
      {"\xE2\x82"
       "A",
       TextEncoding::Utf8,
       {"\xE2", "\x82", "A"}},
      {"\xC0\xAF", TextEncoding::Utf8, {"\xC0", "\xAF"}},
      {"\xE0\x80\xAF", TextEncoding::Utf8, {"\xE0", "\x80", "\xAF"}},
      {"\xED\xA0\x80", TextEncoding::Utf8, {"\xED", "\xA0", "\x80"}},
      {"\xF4\x90\x80\x80", TextEncoding::Utf8, {"\xF4", "\x90", "\x80", "\x80"}},
      {"\x80\xBF", TextEncoding::Utf8, {"\x80", "\xBF"}},
      {"", TextEncoding::Utf8, {}},
  };
  for (const Characters& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_THAT(characters_of(row.text, row.encoding), ElementsAreArray(row.characters));
  }
}

TEST(CodePointOf, DecodesOneWholeValidSequenceOnly) {
  EXPECT_EQ(code_point_of("A"), U'A');
  EXPECT_EQ(code_point_of("\xC3\x80"), U'\u00C0');
  EXPECT_EQ(code_point_of("\xC2\x9B"), U'\u009B');
  EXPECT_EQ(code_point_of("\xE2\x82\xAC"), U'\u20AC');
  EXPECT_EQ(code_point_of("\xF4\x8F\xBF\xBF"), U'\U0010FFFF');
  EXPECT_EQ(code_point_of("\xC3"), std::nullopt);
  EXPECT_EQ(code_point_of("\xC0\x80"), std::nullopt);
  EXPECT_EQ(code_point_of("AB"), std::nullopt);
  EXPECT_EQ(code_point_of(""), std::nullopt);
}

// What a terminal is sent where the game repeats the player's text.
struct Shown {
  std::string typed;
  TextEncoding encoding;
  std::string on_terminal;
};

TEST(VisibleControls, ShowsEveryControlCharacterAsCatVDoesAndNothingElse) {
  const std::vector<Shown> rows = {
      {"CA\x1b[2JSA", TextEncoding::Utf8, "CA^[[2JSA"},
      {std::string("\0\x01\x07\x08\t\n\r\x1f", 8), TextEncoding::Utf8, "^@^A^G^H^I^J^M^_"},
      {"CA\x7fSA", TextEncoding::Utf8, "CA^?SA"},
      // The C1 controls, the single-byte CSI among them.
      {"\xC2\x80\xC2\x9B"
       "2J\xC2\x9F",
       TextEncoding::Utf8, "M-^@M-^[2JM-^_"},
      {"\x9B"
       "2J",
       TextEncoding::Bytes, "M-^[2J"},
      // Printable text stays as it is: accented letters, the euro, the
      // no-break space right after the C1 range, Latin-1 bytes outside UTF-8.
      {"CITT\xC3\x80 \xE2\x82\xAC\xC2\xA0", TextEncoding::Utf8,
       "CITT\xC3\x80 \xE2\x82\xAC\xC2\xA0"},
      {"CITT\xC0", TextEncoding::Bytes, "CITT\xC0"},
      // A byte that is no part of UTF-8 shows as the byte it is.
      {"CITT\xC3", TextEncoding::Utf8, "CITTM-C"},
      {"\xE0"
       "A\xFF",
       TextEncoding::Utf8, "M-`AM-^?"},
      {"\xC2\x9B", TextEncoding::Bytes, "\xC2M-^["},
  };
  for (const Shown& row : rows) {
    SCOPED_TRACE(row.on_terminal);
    EXPECT_EQ(visible_controls(row.typed, row.encoding), row.on_terminal);
    EXPECT_EQ(as_repeated(row.typed, {row.encoding, true}), row.on_terminal);
    // Plain mode repeats the bytes exactly.
    EXPECT_EQ(as_repeated(row.typed, {row.encoding, false}), row.typed);
  }
}

}  // namespace
}  // namespace spiraletto
