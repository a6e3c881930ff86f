// What counts as a word of the game, decided here for every caller (the
// word check, strict play, the board of the day, the review, the record):
// one judge says whether a word counts and, when it does not, why.  A word
// counts when the game's Dictionary holds it, when the rules admit it by
// exception (the days, the months, ZERO and the numbers to DIECI, the
// colours, the notes) or when it is a singular noun of the lexicon, unless
// the rules exclude it (a letter the Board never holds, a number above ten).
// The reason of a refusal comes from the lexicon's own forms (a plural, a
// form of an adjective or of a verb); the Italian spelling dictionary
// (Hunspell) is asked only for a word that none of those knows.  Pure but
// for that dictionary, which is read on the first word that needs it;
// nothing here talks to the player.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "words/italian_dictionary.h"
#include "words/letters.h"

namespace spiraletto {

enum class WordStanding {
  // Words that count.
  InDictionary,  // the game's own Dictionary holds it
  Exception,     // admitted by the rules' exceptions: `base` says which ("i colori")
  Noun,          // a singular noun of the lexicon
  // Words that do not count.
  NotLetters,      // holds a character that is no capital A to Z (an accent the locale kept)
  ExcludedLetter,  // holds J, K, W, X or Y: `base` is the first of them
  NumberAboveTen,  // a number the rules exclude
  Plural,          // the plural of the noun `base`
  Adjective,       // a form of the adjective `base` (the adjective itself when form == base)
  VerbForm,        // a form of the verb `base` (its infinitive when form == base)
  NotInLists,      // Italian (the spelling dictionary knows it), but in none of the game's lists
  Unknown,         // nothing knows it
};

struct WordJudgement {
  WordStanding standing = WordStanding::Unknown;
  // The word as Italian writes it ("città", "mangiavamo"); empty when
  // nothing knows it and it was typed without accents.
  std::string form;
  // The spelling dictionary was needed for the reason and is not installed
  // (the standing is then Unknown).
  bool italian_missing = false;
  // What the word is a form of, or the kind of exception, or the excluded
  // letter (see WordStanding); for NotInLists the spelling dictionary's stem
  // when it gives one.  UTF-8 small letters.
  std::string base;
  // The word as typed (UTF-8 capitals) when an accent was left off to read
  // it and the result is not that word written otherwise (PERÒ read as PERO,
  // the pear tree); else empty.
  std::string folded;

  bool counts() const {
    return standing == WordStanding::InDictionary || standing == WordStanding::Exception ||
           standing == WordStanding::Noun;
  }
  bool operator==(const WordJudgement&) const = default;
};

// The judgement on `word` (capital letters, as the Board holds them).
// `typed` is the word as the player typed it, accented capitals included
// (read_accented_capitals); of several written forms the one typed is
// shown.  `italian` is asked only for a word that none of the game's lists
// knows; null: there is none to ask.  This is the one place that says
// whether a word counts.
WordJudgement judge_word(std::string_view word, ItalianDictionary* italian = nullptr,
                         std::string_view typed = {});

// Why a word does not count, in capitals, starting with the word as `shown`:
// "TAVOLI È IL PLURALE DI TAVOLO", "MATTARELLO NON È NELLE LISTE DEL GIOCO".
// REQUIRES: !judgement.counts().
std::string refusal_reason(const WordJudgement& judgement, std::string_view shown);

// What the judgement says of a word, as a sentence in small letters for the
// line before the question ("è il plurale di tavolo", "è un nome singolare
// del lessico italiano: tastiera"), without the word.
std::string judgement_sentence(const WordJudgement& judgement);

// Why a word counts although the Dictionary lacks it, in capitals ("È UN
// NOME DEL LESSICO ITALIANO", "LE REGOLE AMMETTONO I COLORI").
// REQUIRES: judgement.counts().
std::string counting_reason(const WordJudgement& judgement);

// Every word that counts, for a search over them all: the game's Dictionary
// entries in their order (index i is Dictionary entry i, repeated entries
// included), then the other words that count (the rules' exceptions and the
// lexicon's nouns), sorted.  Built on the first call, which reads the whole
// lexicon; the views point into constant tables.
const std::vector<std::string_view>& counting_words();

// The set of words that count, in a few words for the player
// ("dizionario del gioco e nomi di Morph-it!").
std::string_view word_set_name();

// The identity of that set, for the record, the journal and the challenge
// codes: the lexicon's source and a digest of the words that count (built
// once, a few milliseconds).
std::string word_set_identity();

}  // namespace spiraletto
