// The text the player types: how it splits into characters, and how the game
// shows it when it repeats it, so that a byte the player typed can never act
// on the terminal.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spiraletto {

// What one character of typed text is: a byte, or in a UTF-8 locale one
// UTF-8 sequence (a byte that starts no valid sequence is a character alone).
enum class TextEncoding { Bytes, Utf8 };

// How the console measures and repeats what the player typed.  The default
// is plain mode's: bytes, repeated exactly as typed.
struct TypedText {
  TextEncoding encoding = TextEncoding::Bytes;
  // Control characters are shown visibly (cat -v style) wherever the game
  // repeats the player's text: on a terminal they would act on it.
  bool controls_visible = false;
};

// The characters of `text` in order; together they are the whole of `text`.
std::vector<std::string_view> characters_of(std::string_view text, TextEncoding encoding);

// The code point of `character` when it is one whole valid UTF-8 sequence
// (an ASCII byte included); nullopt for anything else.
std::optional<char32_t> code_point_of(std::string_view character);

// `text` with every control character in a visible form, as cat -v shows it:
// C0 bytes as ^@ .. ^_, DEL as ^?, the C1 controls (U+0080 .. U+009F in
// UTF-8, the bytes 0x80 .. 0x9F otherwise) as M-^@ .. M-^_.  In UTF-8 a byte
// that is no part of a valid sequence is shown as cat -v shows that byte
// (0xE0 as M-`), so that nothing but whole printable characters is written.
// Every other character is kept as it is.
std::string visible_controls(std::string_view text, TextEncoding encoding);

// A text of the program's that may carry bytes from outside (a path, an
// error's words, a field read from a file), as written to a terminal: the
// visible form over UTF-8, the encoding of the program's own words, so that
// those stay as they are and nothing else can act on the terminal.
std::string shown_from_outside(std::string_view text);

// What the game writes where it repeats `typed`: the visible form when the
// console asks for it, else the bytes exactly.
std::string as_repeated(std::string_view typed, const TypedText& form);

// How the text typed here is measured and repeated: UTF-8 when the locale
// that the environment selects (LC_ALL, LC_CTYPE, LANG) uses it, and control
// characters visible when standard output is a terminal.
TypedText detect_typed_text();

}  // namespace spiraletto
