// The game's built-in tables: the Dictionary, the LetterBag, the LevelTable,
// the start value of a WordHistory slot and the thinking message. All of it is
// constant data compiled into the program; nothing is read at run time.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace spiraletto {

inline constexpr int kDictionarySize = 4050;
inline constexpr int kSlotWidth = 11;  // a Dictionary entry or WordHistory slot
inline constexpr int kMinWordLength = 2;
inline constexpr int kMaxWordLength = 10;
inline constexpr int kBagSize = 150;
inline constexpr int kLevelCount = 8;
inline constexpr int kEndGameLetters = 10;  // at or below: the end game

// The entries, each NUL-padded to kSlotWidth, in the game's order.
extern const char kDictionary[kDictionarySize][kSlotWidth];

// Gives 4050.
int dictionary_size();

// The word stored at `index`.  REQUIRES: 0 <= index < 4050.
std::string_view dictionary_entry(int index);

// The index of the first entry equal to the whole `word`, comparing entries in
// index order; nullopt when none is.
std::optional<int> dictionary_find(std::string_view word);

// The 150 letters of the LetterBag in their stored order: all A first, Z last.
std::string_view letter_bag();

struct Level {
  std::string_view name;   // e.g. "ELEMENTARE"
  int scoring_constant;    // K of the word score
  int placement_tries;     // placements tried per drawn word
  int search_words;        // words drawn per turn outside the end game
  int calibration_target;  // read at levels 4 to 7 only
  int zigzag_multiplier;
};

// The Level record of `level`.  REQUIRES: 1 <= level <= 8.
const Level& level_info(int level);

// What every WordHistory slot holds when a game starts: ten blanks and NUL.
inline constexpr std::string_view kEmptySlotText = "          ";

inline constexpr std::string_view kThinkingMessage = "un attimo, sto pensando...";

// The digests that tell one set of rules or words from another: 64-bit
// FNV-1a over fields, each field closed so that "AB","C" differs from "A","BC".
inline constexpr std::uint64_t kDigestStart = 0xcbf29ce484222325ULL;
void mix_field(std::uint64_t& digest, std::string_view field);

// A digest of these tables as the game plays them: the Dictionary, the
// LetterBag and every Level.  A kept game or a friend's code made under
// other tables is another game.
std::uint64_t tables_digest();

}  // namespace spiraletto
