// What counts as a word of the game, decided here for every caller (the
// word check, strict play, the board of the day, the review): a word counts
// when the game's Dictionary holds it or the lexicon of singular nouns does.
// The Italian spelling dictionary (Hunspell) only gives the reason a word
// does not count, and the written form of a word the lexicon lacks.  Pure
// but for that dictionary, which is read on the first word that needs it;
// nothing here talks to the player.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "words/italian_dictionary.h"

namespace spiraletto {

enum class WordStanding {
  InDictionary,  // the game's own Dictionary holds it
  Noun,          // a singular noun of the lexicon: it counts
  NotNoun,       // Italian (the spelling dictionary knows it), but no singular noun
  Unknown,       // neither the lexicon nor the spelling dictionary knows it
};

struct WordJudgement {
  WordStanding standing = WordStanding::Unknown;
  // The word as Italian writes it ("città", "mangiavamo"); empty when
  // nothing knows it and it was typed without accents.
  std::string form;
  // The spelling dictionary was needed for the reason and is not installed
  // (the standing is then Unknown).
  bool italian_missing = false;
  // NotNoun only: what the word is a form of ("mangiare" for MANGIAVAMO,
  // "cane" for CANI) when the spelling dictionary says; else empty.
  std::string base;

  bool counts() const {
    return standing == WordStanding::InDictionary || standing == WordStanding::Noun;
  }
  bool operator==(const WordJudgement&) const = default;
};

// The judgement on `word` (capital letters A to Z, as the Board holds
// them).  `typed` is the word as the player typed it, accented capitals
// included (read_accented_capitals); of several written forms the one typed
// is shown.  `italian` is asked only for a word that does not count; null:
// there is none to ask.
WordJudgement judge_word(std::string_view word, ItalianDictionary* italian,
                         std::string_view typed = {});

// Whether `base` is the infinitive of a verb (-are, -ere, -ire, -rre):
// the word it was taken from is then a verb form.
bool is_infinitive(std::string_view base);

// Whether `word` counts; asks no spelling dictionary.
bool word_counts(std::string_view word);

// Every word that counts, for a search over them all: the game's Dictionary
// entries in their order (index i is Dictionary entry i, repeated entries
// included), then the lexicon's nouns that the Dictionary lacks, sorted.
// Built on the first call, which reads the whole lexicon; the views point
// into the constant tables.
const std::vector<std::string_view>& counting_words();

// The set of words that count, in a few words for the player
// ("dizionario del gioco e nomi di Morph-it!").
std::string_view word_set_name();

// The identity of that set for the rules' identity: the lexicon's source and
// digest; reads nothing of the list itself.
std::string word_set_identity();

// A word typed in UTF-8 with the accented capitals À È É Ì Ò Ù read with
// their plain letters (CITTÀ: CITTA), the Board having none; nullopt when
// `typed` holds none of them.
std::optional<std::string> read_accented_capitals(std::string_view typed);

}  // namespace spiraletto
