/*
 * Looks nouns up in constant tables by index: lexicon_find turns a word into an index, which
 * lexicon_entry and lexicon_forms then take.
 */
#include "words/lexicon.h"

#include <algorithm>
#include <cstring>

#include "words/letters.h"

namespace spiraletto {

int lexicon_size() { return kLexiconSize; }

std::string_view lexicon_entry(int index) {
  const char* slot = kLexiconWords[index];
  return {slot, ::strnlen(slot, kLexiconSlot)};
}

std::optional<int> lexicon_find(std::string_view word) {
  int low = 0;
  int high = kLexiconSize;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (lexicon_entry(middle) < word) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  // When `word` sorts after the last entry, low ends at kLexiconSize, so the bound is tested
  // before the entry is read.
  if (low < kLexiconSize && lexicon_entry(low) == word) return low;
  return std::nullopt;
}

std::vector<std::string> lexicon_forms(int index) {
  const LexiconForms* end = kLexiconForms + kLexiconFormCount;
  const LexiconForms* found = std::lower_bound(
      kLexiconForms, end, index, [](const LexiconForms& f, int i) { return f.index < i; });
  std::vector<std::string> forms;
  if (found == end || found->index != index) {
    forms.push_back(lower_case(lexicon_entry(index)));
    return forms;
  }
  std::string_view rest(found->text, ::strnlen(found->text, kLexiconFormsSlot));
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    forms.emplace_back(rest.substr(0, comma));
    // After the last form `comma` is npos, and npos + 1 would wrap to 0 and repeat that form
    // forever, so rest is emptied instead.
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return forms;
}

}  // namespace spiraletto
