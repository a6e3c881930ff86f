#include "console/typed_text.h"

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace spiraletto {

namespace {

constexpr unsigned char kDelete = 0x7F;
constexpr unsigned char kFirstC1 = 0x80;
constexpr unsigned char kLastC1 = 0x9F;
// Caret notation: a control byte shows as the printable byte 0x40 above it.
constexpr unsigned char kCaretOffset = 0x40;

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at the start of `text`, or 0 when
// none starts there (overlong forms, surrogates and values above U+10FFFF
// are not valid).  REQUIRES: !text.empty().
std::size_t utf8_length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  unsigned char second_low = 0x80;
  unsigned char second_high = 0xBF;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) second_low = 0xA0;   // overlong
    if (lead == 0xED) second_high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) second_low = 0x90;   // overlong
    if (lead == 0xF4) second_high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  const auto second = static_cast<unsigned char>(text[1]);
  if (second < second_low || second > second_high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!is_continuation(static_cast<unsigned char>(text[i]))) return 0;
  }
  return length;
}

// The byte as cat -v shows it: M- for the high bit, then ^x for a control,
// ^? for DEL, the byte itself otherwise.
void append_cat_v(std::string& out, unsigned char byte) {
  if (byte >= kFirstC1) {
    out += "M-";
    byte = static_cast<unsigned char>(byte - kFirstC1);
  }
  if (byte < 0x20) {
    out += '^';
    out += static_cast<char>(byte + kCaretOffset);
  } else if (byte == kDelete) {
    out += "^?";
  } else {
    out += static_cast<char>(byte);
  }
}

// How one character is shown: controls and (in UTF-8) stray bytes in their
// visible form, everything else as it is.
void append_visible(std::string& out, std::string_view character, TextEncoding encoding) {
  const auto first = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) {
    const bool control = first < 0x20 || first == kDelete;
    const bool stray = encoding == TextEncoding::Utf8 && first >= 0x80;
    const bool c1 = encoding == TextEncoding::Bytes && first >= kFirstC1 && first <= kLastC1;
    if (control || stray || c1) {
      append_cat_v(out, first);
      return;
    }
  } else if (const std::optional<char32_t> code = code_point_of(character);
             code && *code >= kFirstC1 && *code <= kLastC1) {
    append_cat_v(out, static_cast<unsigned char>(*code));
    return;
  }
  out += character;
}

// The locale the environment selects for characters: the first of LC_ALL,
// LC_CTYPE and LANG that is set and not empty.
std::string_view selected_locale_name() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

// Whether a locale's name says UTF-8 ("it_IT.UTF-8", "C.utf8").
bool names_utf8(std::string_view name) {
  std::string lower;
  for (const char c : name) {
    if (c != '-') lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return lower.find(".utf8") != std::string::npos;
}

}  // namespace

std::vector<std::string_view> characters_of(std::string_view text, TextEncoding encoding) {
  std::vector<std::string_view> characters;
  characters.reserve(text.size());
  while (!text.empty()) {
    std::size_t length = 1;
    if (encoding == TextEncoding::Utf8) length = std::max<std::size_t>(utf8_length(text), 1);
    characters.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return characters;
}

std::optional<char32_t> code_point_of(std::string_view character) {
  if (character.empty() || utf8_length(character) != character.size()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) return lead;
  // The lead byte keeps 7 - length bits of the value; each later byte 6.
  char32_t code = lead & (0x7FU >> character.size());
  for (std::size_t i = 1; i < character.size(); ++i) {
    code = (code << 6) | (static_cast<unsigned char>(character[i]) & 0x3FU);
  }
  return code;
}

std::string visible_controls(std::string_view text, TextEncoding encoding) {
  std::string out;
  out.reserve(text.size());
  for (const std::string_view character : characters_of(text, encoding)) {
    append_visible(out, character, encoding);
  }
  return out;
}

std::string shown_from_outside(std::string_view text) {
  return visible_controls(text, TextEncoding::Utf8);
}

std::string as_repeated(std::string_view typed, const TypedText& form) {
  if (!form.controls_visible) return std::string(typed);
  return visible_controls(typed, form.encoding);
}

// The locale is looked at without being made the program's own: nothing
// else changes with it.  One that is named but not installed is judged by
// its name, as the terminal it was chosen for most likely uses that.
TypedText detect_typed_text() {
  TypedText form;
  if (const locale_t here = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
    const char* codeset = ::nl_langinfo_l(CODESET, here);
    if (codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0) {
      form.encoding = TextEncoding::Utf8;
    }
    ::freelocale(here);
  } else if (names_utf8(selected_locale_name())) {
    form.encoding = TextEncoding::Utf8;
  }
  form.controls_visible = ::isatty(STDOUT_FILENO) == 1;
  return form;
}

}  // namespace spiraletto
