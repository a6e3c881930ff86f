// The computer's candidate search.  The search is the game's hottest loop (up
// to fifteen million draws in a turn at the top level), so its random
// placement has two paths that make the same draws in the same order and
// reach the same placements:
// - the plain path follows the rules one draw at a time through any Random;
// - the block path reads the raw values of a BlockRandom ahead, 50 at a time,
//   reduces them without a division, scans them without a branch per draw,
//   and then draws exactly as many as the rules use.
// The search is a template over the generator, so the game's own GlibcRandom
// is called directly, without a virtual call per block.  Nothing here
// allocates.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <type_traits>

#include "computer/computer.h"
#include "scoring/scoring.h"

namespace spiraletto {

namespace {

constexpr int kLevelWithPositionBonus = 8;

// The square of hop_distance, a whole number.  The square root is monotonic,
// so squares order two cells exactly as their hop distances do, equal
// distances included; the search compares squares and needs no root and no
// call in its innermost loop.
inline int squared_hop(Position a, Position b) {
  const int dr = row_of(b) - row_of(a);
  const int dc = column_of(b) - column_of(a);
  return dr * dr + dc * dc;
}
constexpr int kInitialNearestSquare =
    static_cast<int>(kInitialNearestDistance * kInitialNearestDistance);

// ---- The plain path ----------------------------------------------------------

std::optional<PositionList> place_nearest_plain(std::string_view word,
                                                const LetterInventory& inventory, int letters_left,
                                                Random& rng) {
  std::array<bool, kBagSize> taken{};
  PositionList placement;

  // The first letter takes the first matching entry drawn.
  for (int k = 0; k < kDrawsPerLetter; ++k) {
    const auto r = static_cast<std::size_t>(rng.draw(letters_left));
    if (inventory.letters[r] == word[0]) {
      placement.push_back(inventory.positions[r]);
      taken[r] = true;
      break;
    }
  }
  if (placement.size == 0) return std::nullopt;

  // Every later letter draws all 50 times and keeps the nearest match; an
  // entry it let go stays taken, so no later letter can use it.
  for (std::size_t i = 1; i < word.size(); ++i) {
    const Position from = placement.items[i - 1];
    int nearest = kInitialNearestSquare;
    Position chosen = -1;
    for (int k = 0; k < kDrawsPerLetter; ++k) {  // exactly 50 draws, also after a match
      const auto r = static_cast<std::size_t>(rng.draw(letters_left));
      if (inventory.letters[r] != word[i] || taken[r]) continue;
      const int d = squared_hop(from, inventory.positions[r]);
      if (d < nearest) {  // strict: of equal distances the earlier draw stays
        nearest = d;
        chosen = inventory.positions[r];
        taken[r] = true;
      }
    }
    if (chosen < 0) return std::nullopt;
    placement.push_back(chosen);
  }
  return placement;
}

// ---- The block path ------------------------------------------------------------

// n mod d for every n from 0 to 2^31 - 1 and d from 1 to 255, without a
// division: the fraction c = ceil(2^40 / d) times n, modulo 2^40, times d,
// over 2^40.  Exact because 40 bits cover the 31 of n and the 8 of d (Lemire,
// Kaser and Kurz, "Faster remainder by direct computation"), and every
// product fits in 64 bits.
class Remainder {
 public:
  explicit Remainder(int d) : d_(static_cast<std::uint64_t>(d)), c_(kFractionMask / d_ + 1) {}
  int operator()(int n) const {
    const std::uint64_t fraction = (c_ * static_cast<std::uint64_t>(n)) & kFractionMask;
    return static_cast<int>((fraction * d_) >> kBits);
  }

 private:
  static constexpr int kBits = 40;
  static constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kBits) - 1;
  std::uint64_t d_;
  std::uint64_t c_;
};

// The placements of one search through a BlockRandom.  What the rules read of
// an entry, its letter and its cell, is laid out once for the whole search
// (the inventory does not change during it).
//
// Within the 50 draws of a later letter the rules mark taken every entry that
// becomes the nearest so far.  Such an entry drawn again in the same 50 lies
// exactly as near as the nearest at that point or farther, so it could never
// win again: marking it taken at once or after the 50 draws makes no
// difference.  The scan therefore reads the marks as they stood before the
// letter, which leaves it without a store-to-load dependency between draws:
// first the draws that match a free entry are gathered without a branch, then
// those few give the strictly falling nearest distances, each marked taken.
template <class Rng>
class BlockPlacement {
 public:
  BlockPlacement(const LetterInventory& inventory, int letters_left)
      : positions_(inventory.positions), entry_of_(letters_left) {
    for (int e = 0; e < letters_left; ++e) {
      const auto entry = static_cast<std::size_t>(e);
      letters_[entry] = inventory.letters[entry];
      rows_[entry] = row_of(positions_[entry]);
      columns_[entry] = column_of(positions_[entry]);
      present_[static_cast<unsigned char>(letters_[entry])] = true;
    }
    rows_[kFarEntry] = kFarRow;
  }

  std::optional<PositionList> place(std::string_view word, Rng& rng) const {
    FreeLetters free = letters_;
    PositionList placement;
    int from = first_entry(word[0], free, rng);
    if (from < 0) return std::nullopt;
    placement.push_back(positions_[static_cast<std::size_t>(from)]);
    for (std::size_t i = 1; i < word.size(); ++i) {
      from = nearest_entry(word[i], from, free, rng);
      if (from < 0) return std::nullopt;
      placement.push_back(positions_[static_cast<std::size_t>(from)]);
    }
    return placement;
  }

 private:
  static constexpr int kChunk = 8;  // draws examined between two tests for a match
  static constexpr int kChunks = (kDrawsPerLetter + kChunk - 1) / kChunk;
  static constexpr std::size_t kGroup = 4;  // matches compared at a time
  // An entry beyond the inventory's, on a cell farther than any from every
  // cell: it pads the matches, and a draw that is not nearer marks it taken.
  static constexpr std::uint8_t kFarEntry = kBagSize;
  static constexpr int kFarRow = 1000;

  // The letters of the entries still free in an attempt; a taken entry holds
  // 0, which no letter of a word equals.
  using FreeLetters = std::array<char, kBagSize + 10>;  // a size that copies in whole vectors

  bool present(char letter) const { return present_[static_cast<unsigned char>(letter)]; }

  // The first of up to 50 draws whose entry holds `letter`, taken; -1 if none.
  int first_entry(char letter, FreeLetters& free, Rng& rng) const {
    // Whole chunks: the values read past the 50th are never drawn.
    const std::span<const int> raw = rng.ahead(kChunks * kChunk);
    if (!present(letter)) {  // no draw can match
      rng.skip(kDrawsPerLetter);
      return -1;
    }
    for (int base = 0; base < kDrawsPerLetter; base += kChunk) {
      unsigned hits = 0;
#pragma GCC unroll 8
      for (int k = 0; k < kChunk; ++k) {
        const int e = entry_of_(raw[static_cast<std::size_t>(base + k)]);
        hits |= static_cast<unsigned>(free[static_cast<std::size_t>(e)] == letter) << k;
      }
      if (base + kChunk > kDrawsPerLetter) hits &= (1u << (kDrawsPerLetter - base)) - 1;
      if (hits != 0) {
        const int k = base + std::countr_zero(hits);
        rng.skip(k + 1);
        const int e = entry_of_(raw[static_cast<std::size_t>(k)]);
        free[static_cast<std::size_t>(e)] = 0;
        return e;
      }
    }
    rng.skip(kDrawsPerLetter);
    return -1;
  }

  // Of 50 draws, the entry holding `letter`, free before them, nearest to the
  // entry `from` (the earliest of equal distances), taken with every entry
  // that was the nearest before it; -1 if none.
  int nearest_entry(char letter, int from, FreeLetters& free, Rng& rng) const {
    const std::span<const int> raw = rng.ahead(kDrawsPerLetter);
    if (!present(letter)) {  // no draw can match
      rng.skip(kDrawsPerLetter);
      return -1;
    }
    // The entries of the draws that match, then padding to a whole group.
    std::array<std::uint8_t, kDrawsPerLetter + kGroup - 1> matches;
    std::size_t count = 0;
#pragma GCC unroll 10
    for (const int value : raw) {
      const auto e = static_cast<std::size_t>(entry_of_(value));
      matches[count] = static_cast<std::uint8_t>(e);
      count += static_cast<std::size_t>(free[e] == letter);
    }
    rng.skip(kDrawsPerLetter);
    if (count == 0) return -1;
    std::fill_n(matches.begin() + static_cast<std::ptrdiff_t>(count), kGroup - 1, kFarEntry);

    // Without a branch on the distances, which fall at random: a group of
    // four at a time; a draw that is not nearer marks the spare entry.
    const int row = rows_[static_cast<std::size_t>(from)];
    const int column = columns_[static_cast<std::size_t>(from)];
    int nearest = kInitialNearestSquare;
    std::size_t chosen = 0;
    for (std::size_t j = 0; j < count; j += kGroup) {
#pragma GCC unroll 4
      for (std::size_t g = j; g < j + kGroup; ++g) {
        const std::size_t e = matches[g];
        const int dr = rows_[e] - row;
        const int dc = columns_[e] - column;
        const int d = dr * dr + dc * dc;
        const bool nearer = d < nearest;
        nearest = nearer ? d : nearest;
        chosen = nearer ? e : chosen;
        free[nearer ? e : kFarEntry] = 0;
      }
    }
    return static_cast<int>(chosen);
  }

  const std::array<Position, kBagSize>& positions_;
  Remainder entry_of_;
  FreeLetters letters_{};
  std::array<int, kBagSize + 1> rows_{};
  std::array<int, kBagSize + 1> columns_{};
  std::array<bool, 256> present_{};
};

// The plain path through any Random.
class PlainPlacement {
 public:
  PlainPlacement(const LetterInventory& inventory, int letters_left)
      : inventory_(inventory), letters_left_(letters_left) {}
  std::optional<PositionList> place(std::string_view word, Random& rng) const {
    return place_nearest_plain(word, inventory_, letters_left_, rng);
  }

 private:
  const LetterInventory& inventory_;
  int letters_left_;
};

// The block path for a BlockRandom, the plain path for any other Random.
template <class Rng>
using Placement =
    std::conditional_t<std::is_base_of_v<BlockRandom, Rng>, BlockPlacement<Rng>, PlainPlacement>;

// ---- The search ------------------------------------------------------------

// One search: the filters, the placements and the offers, in the rules' order.
template <class Rng>
class Search {
 public:
  Search(const GameState& game, const Board& board, const LetterInventory& inventory, Rng& rng,
         CandidateOffer offer)
      : game_(game), board_(board), inventory_(inventory), rng_(rng), offer_(offer) {}

  void run() {
    if (game_.letters_left > kEndGameLetters) {
      run_random();
    } else {
      run_exhaustive();
    }
  }

 private:
  void run_random() {
    const Level& level = game_.level_record();
    const Placement<Rng> placement(inventory_, game_.letters_left);
    for (int n = 0; n < level.search_words; ++n) {
      const std::string_view word = dictionary_entry(rng_.draw(kDictionarySize));
      if (!fits_board(word) || !passes_balance_filter(word, game_) || is_word_used(word, game_)) {
        continue;
      }
      for (int attempt = 0; attempt < level.placement_tries; ++attempt) {
        const std::optional<PositionList> placed = placement.place(word, rng_);
        if (placed) value_and_offer(word, *placed);
      }
    }
  }

  // The first-fit placement depends on the Board alone, so every attempt at
  // a word gives the same placement and the same value: it is worked out once
  // and offered once per attempt, as the attempts themselves would.
  void run_exhaustive() {
    const int tries = game_.level_record().placement_tries;
    for (int index = 0; index < kDictionarySize; ++index) {
      const std::string_view word = dictionary_entry(index);
      if (!fits_board(word) || is_word_used(word, game_)) continue;
      const std::optional<PositionList> placement = place_first_fit(word, board_);
      if (!placement) continue;
      for (int attempt = 0; attempt < tries; ++attempt) value_and_offer(word, *placement);
    }
  }

  bool fits_board(std::string_view word) const {
    return static_cast<int>(word.size()) <= game_.letters_left;
  }

  void value_and_offer(std::string_view word, const PositionList& placement) {
    const CandidateScore score = score_candidate(game_, word, placement.view());
    if (game_.level == kLevelWithPositionBonus &&
        score.position_bonus_count > kPositionBonusLimit) {
      return;  // dropped silently, like a failed attempt
    }
    offer_(Candidate{word, placement, score.value, score.compensation, score.position_bonus_count});
  }

  const GameState& game_;
  const Board& board_;
  const LetterInventory& inventory_;
  Rng& rng_;
  CandidateOffer offer_;
};

// Calls `run` with the most specific type of `rng` that has its own path:
// GlibcRandom is final, so through it every call is direct and inlinable.
template <class Run>
auto with_generator(Random& rng, Run run) {
  if (auto* glibc = dynamic_cast<GlibcRandom*>(&rng)) return run(*glibc);
  if (auto* block = dynamic_cast<BlockRandom*>(&rng)) return run(*block);
  return run(rng);
}

int count_vowels(std::string_view word) {
  return static_cast<int>(std::count_if(word.begin(), word.end(), is_vowel));
}

}  // namespace

void search_candidates(const GameState& game, const Board& board, const LetterInventory& inventory,
                       Random& rng, CandidateOffer offer) {
  with_generator(rng, [&](auto& generator) {
    Search<std::remove_reference_t<decltype(generator)>>(game, board, inventory, generator, offer)
        .run();
  });
}

bool passes_balance_filter(std::string_view word, const GameState& game) {
  const bool behind = game.computer.total < game.player.total - game.player.move_points;
  if (game.level < kFirstBalanceLevel || !behind) return true;
  const int vowels = count_vowels(word);
  const int consonants = static_cast<int>(word.size()) - vowels;
  if (consonants > vowels && game.board_vowels > game.board_consonants) return false;
  if (vowels > consonants && game.board_consonants > game.board_vowels) return false;
  return true;
}

bool is_word_used(std::string_view word, const GameState& game) {
  const auto played_in = [word](const WordHistory& history, int turns) {
    const int slots = std::clamp(turns, 0, kHistorySlots);
    for (int t = 0; t < slots; ++t) {
      if (slot_text(history[static_cast<std::size_t>(t)]) == word) return true;
    }
    return false;
  };
  return played_in(game.player.history, game.turn_counter) ||
         played_in(game.computer.history, game.turn_counter - 1);
}

std::optional<PositionList> place_nearest(std::string_view word, const LetterInventory& inventory,
                                          int letters_left, Random& rng) {
  return with_generator(rng, [&](auto& generator) {
    return Placement<std::remove_reference_t<decltype(generator)>>(inventory, letters_left)
        .place(word, generator);
  });
}

std::optional<PositionList> place_first_fit(std::string_view word, const Board& board) {
  std::array<bool, kBoardCells> taken{};
  PositionList placement;
  for (const char letter : word) {
    Position p = 0;
    while (p < kBoardCells && (board.cells[static_cast<std::size_t>(p)] != letter ||
                               taken[static_cast<std::size_t>(p)]))
      ++p;
    if (p == kBoardCells) return std::nullopt;  // this letter has no cell: the attempt fails
    taken[static_cast<std::size_t>(p)] = true;
    placement.push_back(p);
  }
  return placement;
}

}  // namespace spiraletto
