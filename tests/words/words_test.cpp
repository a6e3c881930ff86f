// The one room that decides what counts, through the real lexicon and the
// real Italian dictionary, and the vendored lexicon itself.
#include "words/words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/tables.h"
#include "support/italian_files.h"
#include "words/lexicon.h"

namespace spiraletto {
namespace {

// One row of the table: word and typed go into judge_word, and standing, form, base and folded are
// compared with what comes back. The row has no field for italian_missing because the test expects
// false for it in each case.
struct JudgeCase {
  const char* name;
  const char* word;   // as the Board holds it
  const char* typed;  // as the player typed it
  WordStanding standing;
  // The written form in lower case with its accents, so CITTA gives "città". It is empty for
  // ZQZQV, which nothing knows, yet "zqzqè" for the unknown word typed with an accent.
  const char* form;
  // What this holds depends on the standing: the singular for a Plural, the infinitive for a
  // VerbForm, the base adjective for an Adjective, the offending capital for an ExcludedLetter, "i
  // colori" for an Exception. The other standings leave it empty.
  const char* base;
  // Set when the typed accent had to be dropped for the word to count: PERÒ is judged as "pero",
  // and this keeps "PERÒ". ÀNCORA leaves it empty, since "àncora" is itself a known form. The
  // default lets the other rows omit it.
  const char* folded = "";
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of the
// struct's raw bytes.
void PrintTo(const JudgeCase& c, std::ostream* out) { *out << c.name; }

}  // namespace

// The unnamed namespace is closed around this function because argument-dependent lookup for a
// type of spiraletto does not search the unnamed namespace inside it, and GoogleTest would fall
// back to its own printing. The standing is a scoped enum, so it appears as its number.
void PrintTo(const WordJudgement& j, std::ostream* out) {
  *out << "{" << static_cast<int>(j.standing) << ", \"" << j.form << "\", "
       << (j.italian_missing ? "missing" : "-") << ", \"" << j.base << "\", \"" << j.folded
       << "\"}";
}

namespace {

class WhatCounts : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(WhatCounts, ThroughTheOneJudge) {
  // This must stay in the test body itself: the macro declares files here, and its skip works by
  // returning from the enclosing function.
  NEED_ITALIAN(files);
  // Built by the first row that gets this far, from that row's files; later rows reuse the same
  // object and their own files go unused.
  static ItalianDictionary italian(files);  // read once for the whole table
  const JudgeCase& c = GetParam();
  const WordJudgement judgement = judge_word(c.word, &italian, c.typed);
  // The false is italian_missing: with the spelling dictionary at hand, even an Unknown word must
  // not be reported as lacking it.
  EXPECT_EQ(judgement, (WordJudgement{c.standing, c.form, false, c.base, c.folded}));
  // Whether a word counts never depends on the spelling dictionary.
  EXPECT_EQ(judgement.counts(), judge_word(c.word).counts());
}

using enum WordStanding;
// The lambda turns a row's name into the last part of the test's name, as in
// Words/WhatCounts.ThroughTheOneJudge/Plural. GoogleTest therefore needs names that are unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Words, WhatCounts,
    ::testing::Values(
        JudgeCase{"DictionaryWord", "CASA", "CASA", InDictionary, "casa", ""},
        JudgeCase{"DictionaryWordWrittenWithAnAccent", "CITTA", "CITTA", InDictionary, "città", ""},
        JudgeCase{"DictionaryWordTypedWithItsAccent", "CITTA", "CITT\xC3\x80", InDictionary,
                  "città", ""},
        JudgeCase{"DecomposedAccentReadAsComposed", "CITTA", "CITTA\xCC\x80", InDictionary, "città",
                  ""},
        // però is not pero, the pear tree: the accent left off is said.
        JudgeCase{"FoldedAccentNamed", "PERO", "PER\xC3\x92", InDictionary, "pero", "",
                  "PER\xC3\x92"},
        JudgeCase{"LexiconNoun", "TASTIERA", "TASTIERA", Noun, "tastiera", ""},
        JudgeCase{"LexiconNounWithoutItsAccent", "ABILITA", "ABILITA", Noun, "abilità", ""},
        JudgeCase{"LexiconNounWithItsAccent", "ABILITA", "ABILIT\xC3\x80", Noun, "abilità", ""},
        // Of two written forms, the one typed: àncora, not ancora.
        JudgeCase{"WordOfTwoFormsTypedAsTheOther", "ANCORA", "\xC3\x80NCORA", InDictionary,
                  "àncora", ""},
        JudgeCase{"AdjectiveNounCountsAsTheNoun", "RAPIDO", "RAPIDO", Noun, "rapido", ""},
        JudgeCase{"Plural", "TAVOLI", "TAVOLI", Plural, "tavoli", "tavolo"},
        JudgeCase{"PluralOfTheDictionary", "CANI", "CANI", Plural, "cani", "cane"},
        JudgeCase{"IrregularPluralUova", "UOVA", "UOVA", Plural, "uova", "uovo"},
        JudgeCase{"IrregularPluralBuoi", "BUOI", "BUOI", Plural, "buoi", "bue"},
        JudgeCase{"IrregularPluralBraccia", "BRACCIA", "BRACCIA", Plural, "braccia", "braccio"},
        JudgeCase{"ConjugatedVerb", "MANGIAVAMO", "MANGIAVAMO", VerbForm, "mangiavamo", "mangiare"},
        JudgeCase{"Infinitive", "MANGIARE", "MANGIARE", VerbForm, "mangiare", "mangiare"},
        JudgeCase{"Adjective", "VELOCE", "VELOCE", Adjective, "veloce", "veloce"},
        JudgeCase{"FormOfAnAdjective", "TRANQUILLA", "TRANQUILLA", Adjective, "tranquilla",
                  "tranquillo"},
        // Real words that the lists lack: only the spelling dictionary knows them.
        JudgeCase{"RealNounTheListsLack", "MATTARELLO", "MATTARELLO", NotInLists, "mattarello", ""},
        JudgeCase{"Adverb", "ABBASTANZA", "ABBASTANZA", NotInLists, "abbastanza", ""},
        // A locale that is not UTF-8 keeps the accent's bytes in the word.
        JudgeCase{"AccentKeptByTheLocale", "CITT\xC3\x80", "CITT\xC3\x80", NotLetters,
                  "citt\xC3\xA0", ""},
        JudgeCase{"Unknown", "ZQZQV", "ZQZQV", Unknown, "", ""},
        JudgeCase{"UnknownTypedWithAnAccent", "ZQZQE", "ZQZQ\xC3\x88", Unknown, "zqzqè", ""},
        // The rules' exclusions, before anything else.
        JudgeCase{"NumberAboveTen", "VENTI", "VENTI", NumberAboveTen, "venti", ""},
        JudgeCase{"NumberAboveTenOfTheLexicon", "MILLE", "MILLE", NumberAboveTen, "mille", ""},
        JudgeCase{"CompoundNumber", "VENTOTTO", "VENTOTTO", NumberAboveTen, "ventotto", ""},
        JudgeCase{"Thousands", "DUEMILA", "DUEMILA", NumberAboveTen, "duemila", ""},
        JudgeCase{"ExcludedLetterX", "TAXI", "TAXI", ExcludedLetter, "taxi", "X"},
        JudgeCase{"ExcludedLetterJ", "JAZZ", "JAZZ", ExcludedLetter, "jazz", "J"},
        JudgeCase{"ExcludedLetterY", "YOGURT", "YOGURT", ExcludedLetter, "yogurt", "Y"},
        // The rules' exceptions: every colour in its singulars, alike.
        JudgeCase{"ColourOfTheDictionary", "NERO", "NERO", InDictionary, "nero", ""},
        JudgeCase{"FeminineColour", "NERA", "NERA", Exception, "nera", "i colori"},
        JudgeCase{"FeminineColourOfTheLexicon", "ROSSA", "ROSSA", Exception, "rossa", "i colori"},
        JudgeCase{"ColourPlural", "ROSSE", "ROSSE", Plural, "rosse", "rossa"},
        JudgeCase{"NumberToTen", "DIECI", "DIECI", InDictionary, "dieci", ""}),
    [](const ::testing::TestParamInfo<JudgeCase>& info) { return std::string(info.param.name); });

// A plain TEST may share the name WhatCounts because the table's tests run under the suite
// Words/WhatCounts.
TEST(WhatCounts, WithoutTheItalianDictionaryOnlyTheLastReasonIsMissing) {
  ItalianDictionary none(std::nullopt);
  EXPECT_EQ(judge_word("TASTIERA", &none), (WordJudgement{Noun, "tastiera", false, "", ""}));
  EXPECT_EQ(judge_word("TAVOLI", &none), (WordJudgement{Plural, "tavoli", false, "tavolo", ""}));
  // With the spelling dictionary this word is NotInLists and has a form; without it the judge can
  // only say Unknown, and italian_missing records why. A null pointer must give the same answer as
  // a dictionary without files.
  EXPECT_EQ(judge_word("MATTARELLO", &none), (WordJudgement{Unknown, "", true, "", ""}));
  EXPECT_EQ(judge_word("MATTARELLO", nullptr), (WordJudgement{Unknown, "", true, "", ""}));
}

struct ReasonCase {
  const char* shown;
  WordJudgement judgement;
  const char* reason;
};

TEST(RefusalReason, NamesWhatTheWordIs) {
  // The judgements are written by hand, so the wording is tested without any dictionary. Some
  // pairs differ in one respect: a base equal to the form gives "È UN VERBO" and a different one
  // "È UNA FORMA DEL VERBO", while italian_missing alone changes the sentence for ZQZQV.
  const ReasonCase cases[] = {
      {"TAVOLI", {Plural, "tavoli", false, "tavolo", ""}, "TAVOLI È IL PLURALE DI TAVOLO"},
      {"MANGIAVAMO",
       {VerbForm, "mangiavamo", false, "mangiare", ""},
       "MANGIAVAMO È UNA FORMA DEL VERBO MANGIARE"},
      {"MANGIARE", {VerbForm, "mangiare", false, "mangiare", ""}, "MANGIARE È UN VERBO"},
      {"VELOCE", {Adjective, "veloce", false, "veloce", ""}, "VELOCE È UN AGGETTIVO"},
      {"TRANQUILLA",
       {Adjective, "tranquilla", false, "tranquillo", ""},
       "TRANQUILLA È UNA FORMA DELL'AGGETTIVO TRANQUILLO"},
      {"MATTARELLO",
       {NotInLists, "mattarello", false, "", ""},
       "MATTARELLO NON È NELLE LISTE DEL GIOCO"},
      {"PERCHE",
       {NotInLists, "perché", false, "", ""},
       "PERCHE (perché) NON È NELLE LISTE DEL GIOCO"},
      {"VENTI",
       {NumberAboveTen, "venti", false, "", ""},
       "VENTI È UN NUMERO SUPERIORE A DIECI, CHE IL GIOCO ESCLUDE"},
      {"TAXI",
       {ExcludedLetter, "taxi", false, "X", ""},
       "TAXI HA LA X, UNA LETTERA CHE IL GIOCO ESCLUDE"},
      {"ZQZQV", {Unknown, "", false, "", ""}, "NESSUN DIZIONARIO CONOSCE LA PAROLA ZQZQV"},
      {"ZQZQV", {Unknown, "", true, "", ""}, "IL LESSICO DEI NOMI NON CONOSCE LA PAROLA ZQZQV"},
  };
  for (const ReasonCase& c : cases) {
    EXPECT_EQ(refusal_reason(c.judgement, c.shown), c.reason);
  }
}

TEST(Letters, OneCaseFoldingForPlainAndAccentedLetters) {
  EXPECT_EQ(lower_case("CITT\xC3\x80 \xC3\x88"), "citt\xC3\xA0 \xC3\xA8");
  EXPECT_EQ(upper_case("citt\xC3\xA0 perch\xC3\xA9"), "CITT\xC3\x80 PERCH\xC3\x89");
  // The sign × is C3 97, in the midst of the accented capitals, so adding 0x20 to the second byte,
  // as turns À (C3 80) into à (C3 A0), would wrongly make it ÷. The "1" is a separate literal
  // because a hex escape takes in all the hex digits that follow it.
  EXPECT_EQ(lower_case("\xC3\x97\xE2\x82\xAC"
                       "1"),
            "\xC3\x97\xE2\x82\xAC"
            "1");  // ×, €: as they are
  EXPECT_EQ(composed_accents("CITTA\xCC\x80 perche\xCC\x81"), "CITT\xC3\x80 perch\xC3\xA9");
  EXPECT_EQ(composed_accents("N\xCC\x80"), "N\xCC\x80");  // no such letter in Italian
  // An accented vowel becomes the plain one and an apostrophe; anything else outside ASCII becomes
  // one question mark per character, not per byte, as the three bytes of the arrow show.
  EXPECT_EQ(ascii_text("\xC3\x88 UN NOME: citt\xC3\xA0, pi\xC3\xB9 \xE2\x86\x92 \xC3\x91"),
            "E' UN NOME: citta', piu' ? ?");
  EXPECT_EQ(ascii_text("CITTA\xCC\x80 N\xCC\x80"), "CITTA' N?");  // decomposed as composed
}

TEST(AccentedCapitals, AreReadAsTheirPlainLetters) {
  EXPECT_EQ(read_accented_capitals("CITT\xC3\x80"), "CITTA");
  EXPECT_EQ(read_accented_capitals("CITTA\xCC\x80"), "CITTA");
  EXPECT_EQ(read_accented_capitals("\xC3\x80\xC3\x88\xC3\x89\xC3\x8C\xC3\x92\xC3\x99"), "AEEIOU");
  // No value means that there was no accented capital to replace, so a caller can tell this from a
  // changed word.
  EXPECT_EQ(read_accented_capitals("CASA"), std::nullopt);
  // Small accented letters, other marks and a lone lead byte stay as typed.
  EXPECT_EQ(read_accented_capitals("CITT\xC3\xA0"), std::nullopt);
  EXPECT_EQ(read_accented_capitals("\xC3\x91U"), std::nullopt);  // Ñ
  EXPECT_EQ(read_accented_capitals("CITT\xC3"), std::nullopt);
}

TEST(Lexicon, IsTheVendoredListSortedUniqueAndOfBoardWords) {
  ASSERT_EQ(lexicon_size(), 12660);
  // The start value of 64-bit FNV-1a; the loop below does its steps, exclusive or first and then
  // the multiplication. Swapping them would give another digest.
  std::uint64_t digest = 0xcbf29ce484222325ULL;
  for (int i = 0; i < lexicon_size(); ++i) {
    const std::string_view word = lexicon_entry(i);
    ASSERT_GE(word.size(), 2u) << i;
    ASSERT_LE(word.size(), 10u) << i;
    ASSERT_TRUE(std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        << word;
    if (i > 0) {
      // Strictly less, so one comparison proves both the order and the absence of duplicates.
      ASSERT_LT(lexicon_entry(i - 1), word);
    }
    ASSERT_EQ(lexicon_find(word), i);
    // The line end closes each word in the digest, so that moving a letter from one word to the
    // next changes the result.
    for (const char c : std::string(word) + "\n") {
      digest ^= static_cast<unsigned char>(c);
      digest *= 0x100000001b3ULL;
    }
  }
  // The identity that the rules' identity takes in is the list's own.
  EXPECT_EQ(digest, kLexiconDigest);
  EXPECT_EQ(lexicon_find("AAAA"), std::nullopt);
  // No word of at most ten capitals sorts after this one, so the search has to cope with running
  // past the last entry.
  EXPECT_EQ(lexicon_find("ZZZZZZZZZZ"), std::nullopt);
  // Two spellings share one entry, since the key has no accents; the accented form comes first,
  // and the order is part of what is checked.
  EXPECT_EQ(lexicon_forms(*lexicon_find("CITTA")), (std::vector<std::string>{"città", "citta"}));
  EXPECT_EQ(lexicon_forms(*lexicon_find("TASTIERA")), std::vector<std::string>{"tastiera"});
}

TEST(CountingWords, AreTheDictionaryInItsOrderThenTheLexiconsOtherNouns) {
  const std::vector<std::string_view>& words = counting_words();
  for (int i = 0; i < dictionary_size(); ++i) {
    ASSERT_EQ(words[static_cast<std::size_t>(i)], dictionary_entry(i));
  }
  // Nouns found in both lists, which counting_words must hold once.
  std::size_t shared = 0;
  for (int i = 0; i < lexicon_size(); ++i) {
    if (dictionary_find(lexicon_entry(i))) ++shared;
  }
  // Only the part after the dictionary is sorted; the dictionary keeps its own order and indices
  // at the front.
  EXPECT_TRUE(std::is_sorted(words.begin() + dictionary_size(), words.end()));
  // Judged without a spelling dictionary, so the list and the judge must agree on the game's lists
  // and rules alone.
  EXPECT_TRUE(std::all_of(words.begin(), words.end(),
                          [](std::string_view w) { return judge_word(w).counts(); }));
  // The lexicon's nouns that the rules exclude are not among them; the
  // exceptions that only the rules admit are.
  EXPECT_LT(words.size(), static_cast<std::size_t>(dictionary_size() + lexicon_size()) - shared);
  for (const std::string_view word : {"TAXI", "MILLE", "VENTI", "TRILIONE"}) {
    EXPECT_EQ(std::find(words.begin(), words.end(), word), words.end()) << word;
  }
  EXPECT_NE(std::find(words.begin(), words.end(), "NERA"), words.end());
}

}  // namespace
}  // namespace spiraletto
