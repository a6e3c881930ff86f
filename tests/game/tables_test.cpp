/*
 * Pins the game's fixed tables: the Dictionary, the letter bag and the constants of the eight
 * levels. The Dictionary is read by index and searched by word, and its words are also checked
 * against the letters of the bag. The expected values are written out here, so a changed table
 * entry shows up as a failure.
 */
#include "game/tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace spiraletto {
namespace {

TEST(Dictionary, HoldsItsEntriesInLengthGroups) {
  // Stops the test on a wrong size, before the fixed indexes below are read.
  ASSERT_EQ(dictionary_size(), 4050);
  EXPECT_EQ(dictionary_entry(0), "DO");
  EXPECT_EQ(dictionary_entry(8), "AGO");
  EXPECT_EQ(dictionary_entry(4049), "GUARDAROBA");

  struct Group {
    std::size_t length;
    int first, last;
    std::string_view first_word, last_word;
  };
  // Each group starts one past the end of the one before, from 0 to 4049, so the loop below checks
  // the length of each entry in the Dictionary.
  const Group groups[] = {
      {2, 0, 7, "DO", "DI"},
      {3, 8, 54, "AGO", "DUO"},
      {4, 55, 374, "ALCE", "PARA"},
      {5, 375, 1087, "ABETE", "DRUPA"},
      {6, 1088, 1812, "ABISSO", "PARERE"},
      {7, 1813, 2617, "ABBAZIA", "ARANCIO"},
      {8, 2618, 3295, "ACQUARIO", "CORRIERE"},
      {9, 3296, 3774, "ABITUDINE", "TAMARINDO"},
      {10, 3775, 4049, "ACQUEDOTTO", "GUARDAROBA"},
  };
  for (const Group& g : groups) {
    EXPECT_EQ(dictionary_entry(g.first), g.first_word);
    EXPECT_EQ(dictionary_entry(g.last), g.last_word);
    for (int i = g.first; i <= g.last; ++i) ASSERT_EQ(dictionary_entry(i).size(), g.length) << i;
  }
}

TEST(Dictionary, UsesOnlyTheBagLettersAndHoldsTwentyRepeats) {
  const std::string_view bag = letter_bag();
  std::map<std::string_view, int> seen;
  for (int i = 0; i < dictionary_size(); ++i) {
    const std::string_view word = dictionary_entry(i);
    // A word with a letter missing from the bag, such as K or W, could never be laid on the Board.
    for (const char c : word) ASSERT_NE(bag.find(c), std::string_view::npos) << word;
    ++seen[word];
  }
  std::set<std::string_view> repeated;
  for (const auto& [word, count] : seen) {
    if (count > 1) repeated.insert(word);
  }
  // 4050 entries with 4030 different words leave 20 surplus entries. As 20 words are repeated,
  // each of them stands exactly twice.
  EXPECT_EQ(seen.size(), 4030u);
  EXPECT_EQ(repeated,
            (std::set<std::string_view>{
                "LUCE",     "MELA",     "BALLO",    "PESCO",    "AGOSTO",    "IBISCO",   "APPRODO",
                "POLLINE",  "ZAVORRA",  "ASTUCCIO", "CICLISTA", "COCOMERO",  "CONGEGNO", "DISPENSA",
                "LAMPIONE", "VITTORIA", "VOCABOLO", "ZUCCHERO", "ALLEGORIA", "TELEGRAFO"}));
}

TEST(Dictionary, FindGivesTheFirstEqualEntryOnly) {
  const std::optional<int> luce = dictionary_find("LUCE");
  ASSERT_TRUE(luce.has_value());
  for (int i = *luce + 1; i < dictionary_size(); ++i) {
    if (dictionary_entry(i) == "LUCE") {
      EXPECT_LT(*luce, i);
    }
  }
  EXPECT_EQ(dictionary_find("DO"), 0);
  EXPECT_EQ(dictionary_find("GUARDAROBA"), 4049);
  // The search wants the exact whole word: other case, a prefix, an added letter or a trailing
  // blank all miss. The last entry gives its length of 5 because the literal would otherwise end
  // at the zero byte.
  for (const std::string_view miss :
       std::initializer_list<std::string_view>{"", "casa", "Casa", "KIWI", "ACQUEDOTTOX", "CAS",
                                               "CASA ", std::string_view("CA\0SA", 5)}) {
    EXPECT_FALSE(dictionary_find(miss).has_value()) << miss;
  }
}

TEST(LetterBag, HasTheFixedCountsInOrder) {
  const std::string_view bag = letter_bag();
  ASSERT_EQ(bag.size(), 150u);
  // The counts add up to 150. Comparing whole maps also fails on a letter that is not listed.
  const std::map<char, int> expected = {
      {'A', 22}, {'B', 2},  {'C', 8}, {'D', 3}, {'E', 12}, {'F', 2},  {'G', 2},
      {'H', 1},  {'I', 12}, {'L', 9}, {'M', 5}, {'N', 9},  {'O', 22}, {'P', 5},
      {'Q', 1},  {'R', 9},  {'S', 9}, {'T', 9}, {'U', 4},  {'V', 2},  {'Z', 2}};
  std::map<char, int> counts;
  for (const char c : bag) ++counts[c];
  EXPECT_EQ(counts, expected);
  EXPECT_TRUE(std::is_sorted(bag.begin(), bag.end()));
}

TEST(LevelTable, GivesEachLevelItsConstants) {
  struct Row {
    int level;
    std::string_view name;
    int k, tries, words, target, zigzag;
  };
  // Levels are numbered from 1. Levels 4 to 7 have calibration targets of their own, from 820 to
  // 1100, and the others share 5000.
  const Row rows[] = {
      {1, "ELEMENTARE", 35, 3, 60, 5000, 0}, {2, "FACILE", 40, 4, 80, 5000, 1},
      {3, "BASSO", 45, 5, 100, 5000, 1},     {4, "MEDIO", 50, 8, 200, 820, 2},
      {5, "ALTO", 50, 15, 400, 900, 2},      {6, "DIFFICILE", 50, 20, 600, 1030, 2},
      {7, "ARDUO", 50, 27, 850, 1100, 3},    {8, "IPER-ARDUO", 50, 30, 1000, 5000, 3},
  };
  for (const Row& r : rows) {
    const Level& level = level_info(r.level);
    EXPECT_EQ(level.name, r.name);
    EXPECT_EQ(level.scoring_constant, r.k) << r.level;
    EXPECT_EQ(level.placement_tries, r.tries) << r.level;
    EXPECT_EQ(level.search_words, r.words) << r.level;
    EXPECT_EQ(level.calibration_target, r.target) << r.level;
    EXPECT_EQ(level.zigzag_multiplier, r.zigzag) << r.level;
  }
}

}  // namespace
}  // namespace spiraletto
