/*
 * Finds the origin of a word form by a binary search over packed slots of equal width; the digits
 * after the form found give the offset of an entry, which holds the kind letter and then the base
 * word.
 */
#include "words/word_forms.h"

#include <algorithm>
#include <cstddef>

namespace spiraletto {

namespace {

constexpr std::size_t kOffsetDigits = 4;
constexpr int kDigitBits = 6;

int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 36;
  return c == '+' ? 62 : 63;
}

// Base 64, highest digit first: "0010" gives 1 x 64 + 0 = 64.
std::size_t offset_of(std::string_view digits) {
  std::size_t offset = 0;
  for (const char c : digits)
    offset = (offset << kDigitBits) | static_cast<std::size_t>(digit_value(c));
  return offset;
}

}  // namespace

std::optional<WordForm> find_word_form(std::string_view word) {
  // The length less 2 indexes kWordFormSlots, so other lengths must leave before it is used.
  if (word.size() < 2 || word.size() > 10) return std::nullopt;
  const std::string_view slots = kWordFormSlots[word.size() - 2];
  // A form and its digits: TAVOLI takes 6 + 4 = 10 characters, so slot 3 starts at 30.
  const std::size_t width = word.size() + kOffsetDigits;
  std::size_t low = 0;
  std::size_t high = slots.size() / width;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (slots.substr(middle * width, word.size()) < word) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low * width >= slots.size() || slots.substr(low * width, word.size()) != word) {
    return std::nullopt;
  }
  const std::size_t start = offset_of(slots.substr(low * width + word.size(), kOffsetDigits));
  const std::size_t end = kWordFormWords.find('\n', start);
  const std::string_view entry = kWordFormWords.substr(start, end - start);
  WordForm form;
  form.kind = entry.front() == 'P'   ? FormKind::Plural
              : entry.front() == 'A' ? FormKind::Adjective
                                     : FormKind::Verb;
  form.of = std::string(entry.substr(1));
  return form;
}

}  // namespace spiraletto
