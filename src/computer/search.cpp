// The computer's candidate search.  The search is the game's hottest loop (up
// to fifteen million draws in a turn at the top level), so it is written once
// as a template over the generator: the game's own GlibcRandom is called
// directly, without a virtual call per draw, and any other Random (a scripted
// one in the tests) goes through the interface.  Nothing here allocates.
#include <algorithm>
#include <array>
#include <cstdint>

#include "computer/computer.h"
#include "scoring/scoring.h"

namespace spiraletto {

namespace {

constexpr int kLevelWithPositionBonus = 8;

// The taken marks of the random placement, one per inventory entry.  Instead
// of clearing 150 flags before each attempt, an attempt number is stamped: an
// entry is taken when it carries the current attempt's number.
class TakenMarks {
 public:
  void clear() {
    if (++attempt_ == 0) {  // wrapped around: old stamps could match again
      stamps_.fill(0);
      attempt_ = 1;
    }
  }
  bool taken(int entry) const { return stamps_[static_cast<std::size_t>(entry)] == attempt_; }
  void take(int entry) { stamps_[static_cast<std::size_t>(entry)] = attempt_; }

 private:
  std::array<std::uint32_t, kBagSize> stamps_{};
  std::uint32_t attempt_ = 0;
};

// The draws of one placement attempt, all of them draw(letters left).  Any
// Random is called through its draw.  The game's own GlibcRandom gives its
// raw values, 50 at a time where the rules make all 50 draws, and they are
// reduced with an exact multiply-based remainder (Lemire's fastmod, exact for
// every 32-bit value and divisor): the same numbers as draw(n) = next() % n,
// without a hardware division per draw.
using DrawBatch = std::array<int, kDrawsPerLetter>;

template <class Rng>
class EntryDraws {
 public:
  EntryDraws(Rng& rng, int letters_left) : rng_(rng), bound_(letters_left) {}
  int next() { return rng_.draw(bound_); }
  // The next 50 draws, in order, each to be read through entry().
  void fill(DrawBatch& batch) {
    for (int& r : batch) r = next();
  }
  static int entry(int drawn) { return drawn; }

 private:
  Rng& rng_;
  int bound_;
};

template <>
class EntryDraws<GlibcRandom> {
 public:
  EntryDraws(GlibcRandom& rng, int letters_left)
      : rng_(rng),
        divisor_(static_cast<std::uint32_t>(letters_left)),
        magic_(~std::uint64_t{0} / divisor_ + 1) {}

  int next() { return entry(rng_.next()); }
  // The raw values, in a loop as tight as bare draws; entry() gives each
  // one's remainder.
  void fill(DrawBatch& batch) { rng_.next_many(batch); }
  int entry(int raw) const {
    __extension__ using Wide = unsigned __int128;
    const std::uint64_t low = magic_ * static_cast<std::uint32_t>(raw);
    return static_cast<int>((static_cast<Wide>(low) * divisor_) >> 64);
  }

 private:
  GlibcRandom& rng_;
  std::uint32_t divisor_;
  std::uint64_t magic_;
};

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

// Kept out of line: the draw loops then hold all their values in registers
// instead of sharing them with the whole search.
template <class Rng>
[[gnu::noinline]] std::optional<PositionList> place_nearest_with(std::string_view word,
                                                                 const LetterInventory& inventory,
                                                                 int letters_left, Rng& generator,
                                                                 TakenMarks& marks) {
  EntryDraws<Rng> draws(generator, letters_left);
  DrawBatch batch;
  marks.clear();
  PositionList placement;

  // The first letter takes the first matching entry drawn.
  for (int k = 0; k < kDrawsPerLetter; ++k) {
    const int r = draws.next();
    if (inventory.letters[static_cast<std::size_t>(r)] == word[0]) {
      placement.push_back(inventory.positions[static_cast<std::size_t>(r)]);
      marks.take(r);
      break;
    }
  }
  if (placement.size == 0) return std::nullopt;

  // Every later letter draws all 50 times and keeps the nearest match; an
  // entry it let go stays taken, so no later letter can use it.
  for (std::size_t i = 1; i < word.size(); ++i) {
    const char letter = word[i];
    const Position from = placement.items[i - 1];
    int nearest = kInitialNearestSquare;
    Position chosen = -1;
    draws.fill(batch);  // exactly 50 draws, also after a match
    for (const int drawn : batch) {
      const int r = draws.entry(drawn);
      const auto entry = static_cast<std::size_t>(r);
      if (inventory.letters[entry] != letter || marks.taken(r)) continue;
      const int d = squared_hop(from, inventory.positions[entry]);
      if (d < nearest) {  // strict: of equal distances the earlier draw stays
        nearest = d;
        chosen = inventory.positions[entry];
        marks.take(r);
      }
    }
    if (chosen < 0) return std::nullopt;
    placement.push_back(chosen);
  }
  return placement;
}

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
    for (int n = 0; n < level.search_words; ++n) {
      const std::string_view word = dictionary_entry(rng_.draw(kDictionarySize));
      if (!fits_board(word) || !passes_balance_filter(word, game_) || is_word_used(word, game_)) {
        continue;
      }
      for (int attempt = 0; attempt < level.placement_tries; ++attempt) {
        const std::optional<PositionList> placement =
            place_nearest_with(word, inventory_, game_.letters_left, rng_, marks_);
        if (placement) value_and_offer(word, *placement);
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
  TakenMarks marks_;
};

template <class Rng>
void run_search(const GameState& game, const Board& board, const LetterInventory& inventory,
                Rng& rng, CandidateOffer offer) {
  Search<Rng>(game, board, inventory, rng, offer).run();
}

int count_vowels(std::string_view word) {
  return static_cast<int>(std::count_if(word.begin(), word.end(), is_vowel));
}

}  // namespace

void search_candidates(const GameState& game, const Board& board, const LetterInventory& inventory,
                       Random& rng, CandidateOffer offer) {
  // GlibcRandom is final: through this reference its draw is a direct,
  // inlinable call.
  if (auto* glibc = dynamic_cast<GlibcRandom*>(&rng)) {
    run_search(game, board, inventory, *glibc, offer);
  } else {
    run_search(game, board, inventory, rng, offer);
  }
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
  TakenMarks marks;
  return place_nearest_with(word, inventory, letters_left, rng, marks);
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
