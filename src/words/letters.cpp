#include "words/letters.h"

#include <array>

namespace spiraletto {

namespace {

// The accented letters of Latin-1 are C3 80 to C3 BF in UTF-8: the capitals
// C3 80 to C3 9E (but C3 97, ×), their small letters 0x20 further.
constexpr unsigned char kLead = 0xC3;
constexpr unsigned char kCapitalsEnd = 0x9F;
constexpr unsigned char kTimes = 0x97;
constexpr unsigned char kDivide = 0xB7;
constexpr unsigned char kSmallOffset = 0x20;

bool is_capital_mark(unsigned char second) {
  return second >= 0x80 && second < kCapitalsEnd && second != kTimes;
}
bool is_small_mark(unsigned char second) {
  return second >= 0x80 + kSmallOffset && second < kCapitalsEnd + kSmallOffset && second != kDivide;
}

// The second byte of each accented vowel (C3 xx) with its plain capital:
// the capitals; the small letters are 0x20 further.
struct Accented {
  unsigned char second;
  char plain;
};
constexpr std::array<Accented, 10> kAccentedVowels{{{0x80, 'A'},
                                                    {0x81, 'A'},
                                                    {0x88, 'E'},
                                                    {0x89, 'E'},
                                                    {0x8C, 'I'},
                                                    {0x8D, 'I'},
                                                    {0x92, 'O'},
                                                    {0x93, 'O'},
                                                    {0x99, 'U'},
                                                    {0x9A, 'U'}}};

// The plain capital of an accented vowel (either case), or 0.
char plain_vowel(unsigned char second) {
  if (second >= 0x80 + kSmallOffset) second = static_cast<unsigned char>(second - kSmallOffset);
  for (const Accented& a : kAccentedVowels) {
    if (a.second == second) return a.plain;
  }
  return 0;
}

// The capitals the player types for Italian: À È É Ì Ò Ù (not Á, Í, Ó, Ú,
// which Italian does not write).
bool is_italian_capital(unsigned char second) {
  return second == 0x80 || second == 0x88 || second == 0x89 || second == 0x8C || second == 0x92 ||
         second == 0x99;
}

template <typename Change>
std::string changed_marks(std::string_view text, Change change) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == kLead && i + 1 < text.size()) {
      out += text[i];
      out += static_cast<char>(change(static_cast<unsigned char>(text[i + 1]), true));
      ++i;
    } else {
      out += static_cast<char>(change(c, false));
    }
  }
  return out;
}

}  // namespace

std::string lower_case(std::string_view text) {
  return changed_marks(text, [](unsigned char c, bool mark) -> unsigned char {
    if (mark) return is_capital_mark(c) ? static_cast<unsigned char>(c + kSmallOffset) : c;
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
  });
}

std::string upper_case(std::string_view text) {
  return changed_marks(text, [](unsigned char c, bool mark) -> unsigned char {
    if (mark) return is_small_mark(c) ? static_cast<unsigned char>(c - kSmallOffset) : c;
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
  });
}

std::string composed_accents(std::string_view text) {
  // U+0300 and U+0301 are CC 80 and CC 81; the composed vowels follow the
  // order of kAccentedVowels: grave then acute.
  constexpr std::string_view kVowels = "AEIOU";
  constexpr std::array<unsigned char, 5> kGrave{0x80, 0x88, 0x8C, 0x92, 0x99};
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool accent_follows = i + 2 < text.size() && text[i + 1] == '\xCC' &&
                                (text[i + 2] == '\x80' || text[i + 2] == '\x81');
    const char capital =
        static_cast<char>(text[i] >= 'a' && text[i] <= 'z' ? text[i] - 'a' + 'A' : text[i]);
    const std::size_t vowel = kVowels.find(capital);
    if (!accent_follows || vowel == std::string_view::npos) {
      out += text[i];
      continue;
    }
    unsigned char second = kGrave[vowel];
    if (text[i + 2] == '\x81') ++second;  // acute: É, Í, Ó, Ú
    if (capital != text[i]) second = static_cast<unsigned char>(second + kSmallOffset);
    out += static_cast<char>(kLead);
    out += static_cast<char>(second);
    i += 2;
  }
  return out;
}

std::optional<std::string> read_accented_capitals(std::string_view typed) {
  const std::string composed = composed_accents(typed);
  std::string plain;
  bool any = false;
  for (std::size_t i = 0; i < composed.size(); ++i) {
    const auto c = static_cast<unsigned char>(composed[i]);
    const auto second = i + 1 < composed.size() ? static_cast<unsigned char>(composed[i + 1]) : 0;
    if (c == kLead && is_italian_capital(second)) {
      plain += plain_vowel(second);
      any = true;
      ++i;
    } else {
      plain += composed[i];
    }
  }
  if (!any) return std::nullopt;
  return plain;
}

std::string ascii_text(std::string_view utf8) {
  // A vowel followed by its accent reads as the accented vowel (CITTA' for
  // either way of writing CITTÀ), not as the vowel and a '?'.
  const std::string text = composed_accents(utf8);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += text[i];
      continue;
    }
    const auto second = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    const char vowel = c == kLead ? plain_vowel(second) : '\0';
    if (vowel != 0) {
      out += second >= 0x80 + kSmallOffset ? static_cast<char>(vowel - 'A' + 'a') : vowel;
      out += '\'';
    } else {
      out += '?';
    }
    // The rest of the character: its continuation bytes.
    while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
  }
  return out;
}

}  // namespace spiraletto
