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

// One row of the table: the same word in its two spellings, and the standing, written form and
// base word expected for it. The base is empty where none is given, as for a gerund or an adverb.
struct JudgeCase {
  const char* name;
  const char* word;   // as the Board holds it
  const char* typed;  // as the player typed it
  WordStanding standing;
  const char* form;
  const char* base;
};

void PrintTo(const JudgeCase& c, std::ostream* out) { *out << c.name; }

}  // namespace

// Kept outside the anonymous namespace: WordJudgement belongs to spiraletto, and GoogleTest's
// lookup by argument type would not find a printer hidden in the unnamed one.
void PrintTo(const WordJudgement& j, std::ostream* out) {
  *out << "{" << static_cast<int>(j.standing) << ", \"" << j.form << "\", "
       << (j.italian_missing ? "missing" : "-") << ", \"" << j.base << "\"}";
}

namespace {

class WhatCounts : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(WhatCounts, ThroughTheOneRoom) {
  NEED_ITALIAN(files);
  static ItalianDictionary italian(files);  // read once for the whole table
  const JudgeCase& c = GetParam();
  const WordJudgement judgement = judge_word(c.word, &italian, c.typed);
  // The flag for a missing Italian dictionary must be false in every row, because one is always
  // passed in.
  EXPECT_EQ(judgement, (WordJudgement{c.standing, c.form, false, c.base}));
  // word_counts sees only the Board's letters, so what was typed may change the form shown but not
  // whether the word counts.
  EXPECT_EQ(judgement.counts(), word_counts(c.word));
}

using enum WordStanding;
// The typed spelling picks the form: ANCORA typed with À gives àncora. It survives even for an
// unknown word, so ZQXWÈ comes back as zqxwè, while plain ZQXWV has no form at all.
INSTANTIATE_TEST_SUITE_P(
    Words, WhatCounts,
    ::testing::Values(
        JudgeCase{"DictionaryWord", "CASA", "CASA", InDictionary, "casa", ""},
        JudgeCase{"DictionaryWordWrittenWithAnAccent", "CITTA", "CITTA", InDictionary, "città", ""},
        JudgeCase{"DictionaryWordTypedWithItsAccent", "CITTA", "CITT\xC3\x80", InDictionary,
                  "città", ""},
        JudgeCase{"LexiconNoun", "TASTIERA", "TASTIERA", Noun, "tastiera", ""},
        JudgeCase{"LexiconNounWithoutItsAccent", "ABILITA", "ABILITA", Noun, "abilità", ""},
        JudgeCase{"LexiconNounWithItsAccent", "ABILITA", "ABILIT\xC3\x80", Noun, "abilità", ""},
        // Of two written forms, the one typed: àncora, not ancora.
        JudgeCase{"WordOfTwoFormsTypedAsTheOther", "ANCORA", "\xC3\x80NCORA", InDictionary,
                  "àncora", ""},
        JudgeCase{"Plural", "CANI", "CANI", NotNoun, "cani", "cane"},
        JudgeCase{"ConjugatedVerb", "MANGIAVAMO", "MANGIAVAMO", NotNoun, "mangiavamo", "mangiare"},
        JudgeCase{"Gerund", "SCROLLANDO", "SCROLLANDO", NotNoun, "scrollando", ""},
        JudgeCase{"Superlative", "BELLISSIMO", "BELLISSIMO", NotNoun, "bellissimo", "bello"},
        JudgeCase{"Adverb", "ABBASTANZA", "ABBASTANZA", NotNoun, "abbastanza", ""},
        JudgeCase{"Abbreviation", "CM", "CM", NotNoun, "cm", ""},
        JudgeCase{"Interjection", "MAH", "MAH", NotNoun, "mah", ""},
        JudgeCase{"Unknown", "ZQXWV", "ZQXWV", Unknown, "", ""},
        JudgeCase{"UnknownTypedWithAnAccent", "ZQXWE", "ZQXW\xC3\x88", Unknown, "zqxwè", ""}),
    [](const ::testing::TestParamInfo<JudgeCase>& info) { return std::string(info.param.name); });

// A lexicon noun is settled without the Italian dictionary, so its missing flag stays false.
// MANGIAVAMO needs that dictionary to be explained, so it turns Unknown with the flag set, and a
// null pointer gives the same answer as a dictionary that is not installed.
TEST(WhatCounts, WithoutTheItalianDictionaryOnlyTheReasonIsMissing) {
  ItalianDictionary none(std::nullopt);
  EXPECT_EQ(judge_word("TASTIERA", &none), (WordJudgement{Noun, "tastiera", false, ""}));
  EXPECT_EQ(judge_word("MANGIAVAMO", &none), (WordJudgement{Unknown, "", true, ""}));
  EXPECT_EQ(judge_word("MANGIAVAMO", nullptr), (WordJudgement{Unknown, "", true, ""}));
}

TEST(AccentedCapitals, AreReadAsTheirPlainLetters) {
  EXPECT_EQ(read_accented_capitals("CITT\xC3\x80"), "CITTA");
  // In UTF-8 each of these capitals is the lead byte C3 and a second byte. È and É both become E,
  // so six letters give AEEIOU.
  EXPECT_EQ(read_accented_capitals("\xC3\x80\xC3\x88\xC3\x89\xC3\x8C\xC3\x92\xC3\x99"), "AEEIOU");
  // nullopt means there was nothing to replace, not that the word is bad.
  EXPECT_EQ(read_accented_capitals("CASA"), std::nullopt);
  // Small accented letters, other marks and a lone lead byte stay as typed.
  EXPECT_EQ(read_accented_capitals("CITT\xC3\xA0"), std::nullopt);
  EXPECT_EQ(read_accented_capitals("\xC3\x91U"), std::nullopt);  // Ñ
  EXPECT_EQ(read_accented_capitals("CITT\xC3"), std::nullopt);
}

TEST(Lexicon, IsTheVendoredListSortedUniqueAndOfBoardWords) {
  ASSERT_EQ(lexicon_size(), 12660);
  // A 64-bit FNV-1a hash, computed over the whole list in order; the multiplication wraps modulo
  // 2^64 by design.
  std::uint64_t digest = 0xcbf29ce484222325ULL;
  for (int i = 0; i < lexicon_size(); ++i) {
    const std::string_view word = lexicon_entry(i);
    ASSERT_GE(word.size(), 2u) << i;
    ASSERT_LE(word.size(), 10u) << i;
    ASSERT_TRUE(std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        << word;
    // Strictly less proves both the order and that no word appears twice.
    if (i > 0) {
      ASSERT_LT(lexicon_entry(i - 1), word);
    }
    ASSERT_EQ(lexicon_find(word), i);
    // The line end after each word makes the boundaries count: without it AB, C and A, BC would
    // give the same digest.
    for (const char c : std::string(word) + "\n") {
      digest ^= static_cast<unsigned char>(c);
      digest *= 0x100000001b3ULL;
    }
  }
  // The identity that the rules' identity takes in is the list's own.
  EXPECT_EQ(digest, kLexiconDigest);
  EXPECT_EQ(lexicon_find("AAAA"), std::nullopt);
  // No string of up to ten capitals sorts after this one, so its place is past the last entry and
  // the search must not read there.
  EXPECT_EQ(lexicon_find("ZZZZZZZZZZ"), std::nullopt);
  // CITTA has two written forms, the accented one first. The star on the result relies on the word
  // being in the lexicon.
  EXPECT_EQ(lexicon_forms(*lexicon_find("CITTA")), (std::vector<std::string>{"città", "citta"}));
  EXPECT_EQ(lexicon_forms(*lexicon_find("TASTIERA")), std::vector<std::string>{"tastiera"});
}

// Code that walks this list can rely on index i below dictionary_size() being dictionary entry i.
// The lexicon's remaining nouns follow in alphabetical order.
TEST(CountingWords, AreTheDictionaryInItsOrderThenTheLexiconsOtherNouns) {
  const std::vector<std::string_view>& words = counting_words();
  for (int i = 0; i < dictionary_size(); ++i) {
    ASSERT_EQ(words[static_cast<std::size_t>(i)], dictionary_entry(i));
  }
  // Words in both lists must appear once. CITTA is one of them: it stays in the dictionary's part
  // and is not repeated in the tail.
  std::size_t shared = 0;
  for (int i = 0; i < lexicon_size(); ++i) {
    if (dictionary_find(lexicon_entry(i))) ++shared;
  }
  EXPECT_EQ(words.size(), static_cast<std::size_t>(dictionary_size() + lexicon_size()) - shared);
  // Only the tail is checked for order, since the front keeps the dictionary's own.
  EXPECT_TRUE(std::is_sorted(words.begin() + dictionary_size(), words.end()));
  EXPECT_TRUE(std::all_of(words.begin(), words.end(), word_counts));
}

}  // namespace
}  // namespace spiraletto
