// Letters as the player types them and as the game shows them: the one
// case folding of the game's words (A to Z and the accented letters of
// Italian, in UTF-8), accents composed and read as the Board's plain
// letters, and accented text for a terminal that cannot show it.  Pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace spiraletto {

// `text` with A to Z and the accented capitals À to Þ (UTF-8) in small
// letters; every other byte as it is.
std::string lower_case(std::string_view text);

// `text` with a to z and the accented small letters à to þ (UTF-8) in
// capitals; every other byte as it is.
std::string upper_case(std::string_view text);

// `text` (UTF-8) with a vowel followed by a combining grave or acute accent
// (U+0300, U+0301) written as the one accented letter (A and U+0300: À).
std::string composed_accents(std::string_view text);

// A word typed in UTF-8 with its accented capitals À È É Ì Ò Ù (composed or
// not) read with their plain letters (CITTÀ: CITTA), the Board having none;
// nullopt when `typed` holds none of them.
std::optional<std::string> read_accented_capitals(std::string_view typed);

// UTF-8 `text` as a terminal that shows ASCII only reads it: an accented
// vowel as the vowel and an apostrophe, as the game's own screens write
// them (È: E', più: piu', a decomposed À: A'); any other character beyond
// ASCII as '?'.
std::string ascii_text(std::string_view utf8);

}  // namespace spiraletto
