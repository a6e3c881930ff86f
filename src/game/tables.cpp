/*
 * Serves the constant word, letter and level tables through small accessors and folds them into
 * one 64-bit digest. The digest reads through the same accessors, so it covers what callers
 * receive. Order counts: moving a word or level changes the result, even with the same contents.
 */
#include "game/tables.h"

#include <array>
#include <cstring>
#include <string>

namespace spiraletto {

namespace {

constexpr std::string_view kLetterBag =
    "AAAAAAAAAAAAAAAAAAAAAA"  // 22
    "BB"
    "CCCCCCCC"
    "DDD"
    "EEEEEEEEEEEE"  // 12
    "FF"
    "GG"
    "H"
    "IIIIIIIIIIII"  // 12
    "LLLLLLLLL"
    "MMMMM"
    "NNNNNNNNN"
    "OOOOOOOOOOOOOOOOOOOOOO"  // 22
    "PPPPP"
    "Q"
    "RRRRRRRRR"
    "SSSSSSSSS"
    "TTTTTTTTT"
    "UUUU"
    "VV"
    "ZZ";
// Checks the total only: swapping one letter for another still compiles, but changes the digest.
static_assert(kLetterBag.size() == kBagSize);

// Levels 1 to 3 and 8 never calibrate; their target is a placeholder.
constexpr std::array<Level, kLevelCount> kLevelTable = {{
    {"ELEMENTARE", 35, 3, 60, 5000, 0},
    {"FACILE", 40, 4, 80, 5000, 1},
    {"BASSO", 45, 5, 100, 5000, 1},
    {"MEDIO", 50, 8, 200, 820, 2},
    {"ALTO", 50, 15, 400, 900, 2},
    {"DIFFICILE", 50, 20, 600, 1030, 2},
    {"ARDUO", 50, 27, 850, 1100, 3},
    {"IPER-ARDUO", 50, 30, 1000, 5000, 3},
}};

}  // namespace

int dictionary_size() { return kDictionarySize; }

std::string_view dictionary_entry(int index) {
  const char* slot = kDictionary[index];
  // The bound stops the length scan at the slot's end; the view points into the table, without
  // copying.
  return {slot, ::strnlen(slot, kSlotWidth)};
}

std::optional<int> dictionary_find(std::string_view word) {
  // A linear scan: a missing word costs all 4050 comparisons.
  for (int i = 0; i < kDictionarySize; ++i) {
    if (dictionary_entry(i) == word) return i;
  }
  return std::nullopt;
}

std::string_view letter_bag() { return kLetterBag; }

// Level 0 wraps to a huge index, so at() throws instead of reading outside the table.
const Level& level_info(int level) { return kLevelTable.at(static_cast<std::size_t>(level - 1)); }

void mix_field(std::uint64_t& digest, std::string_view field) {
  constexpr std::uint64_t kPrime = 0x100000001b3ULL;
  for (const char c : field) {
    // The cast keeps a negative char from sign-extending into the upper digest bits.
    digest ^= static_cast<unsigned char>(c);
    digest *= kPrime;
  }
  digest ^= 0xff;
  digest *= kPrime;
}

std::uint64_t tables_digest() {
  std::uint64_t digest = kDigestStart;
  for (int i = 0; i < dictionary_size(); ++i) mix_field(digest, dictionary_entry(i));
  mix_field(digest, letter_bag());
  for (int level = 1; level <= kLevelCount; ++level) {
    const Level& l = level_info(level);
    mix_field(digest, l.name);
    // Numbers go in as decimal text, so 35 is mixed as '3', '5', independent of byte order.
    for (const int number : {l.scoring_constant, l.placement_tries, l.search_words,
                             l.calibration_target, l.zigzag_multiplier}) {
      mix_field(digest, std::to_string(number));
    }
  }
  return digest;
}

}  // namespace spiraletto
