// What a word that is no singular noun is a form of: the plural of a noun of
// the lexicon (TAVOLI: tavolo), a form of an adjective (LENTA: lento) or of
// a verb (MANGIAVAMO: mangiare), from the same lexicon as the nouns.
// Constant data compiled into the program (src/words/word_forms_data.cpp,
// written by tools/regenerate-lexicon; licence and provenance in
// third_party/morph-it/): a look-up is a binary search that touches a few
// pages of one table, nothing is built first.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace spiraletto {

enum class FormKind {
  Plural,     // of a noun
  Adjective,  // a form of an adjective, or the adjective itself
  Verb,       // a form of a verb, or its infinitive
};

struct WordForm {
  FormKind kind = FormKind::Verb;
  std::string of;  // the noun, adjective or infinitive, UTF-8 small letters

  bool operator==(const WordForm&) const = default;
};

// The generated data.  kWordFormSlots[n - 2] holds the forms of n letters,
// sorted, each followed by four digits (0-9 A-Z a-z + /, the first the
// highest) that give where its word starts in kWordFormWords; there every
// word is its kind (P, A or V), its text and "\n".
inline constexpr int kWordFormLengths = 9;  // 2 to 10 letters
extern const std::string_view kWordFormsSource;
extern const int kWordFormCount;
extern const std::string_view kWordFormSlots[kWordFormLengths];
extern const std::string_view kWordFormWords;

// What `word` (capital letters of the Board) is a form of; nullopt when the
// forms do not hold it (a noun of the lexicon is never there).
std::optional<WordForm> find_word_form(std::string_view word);

}  // namespace spiraletto
