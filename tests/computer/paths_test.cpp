// The two paths of the random placement: the plain one (one draw at a time,
// through any Random) and the block one (raw values read ahead from a
// BlockRandom, such as the game's GlibcRandom).  From the same position and
// the same generator they must make the same draws, offer the same
// Candidates in the same order and play the same moves, turn after turn,
// into the end game.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "computer/computer.h"
#include "computer/fixtures.h"

namespace spiraletto {
namespace {

using testing::Cell;
using testing::PlainRandom;
using testing::ScriptedBlockRandom;
using testing::SmallBoard;

struct Snapshot {
  Board board;
  LetterInventory inventory;
  GameState game;
};

std::string describe(const Candidate& c) {
  std::ostringstream out;
  out << c.word << " at";
  for (const Position p : c.positions.view()) out << ' ' << p;
  out << ": value " << c.value << ", compensation " << c.compensation << ", position bonus "
      << c.position_bonus_count;
  return out.str();
}

std::vector<std::string> offers(const Snapshot& at, Random& rng) {
  std::vector<std::string> all;
  search_candidates(at.game, at.board, at.inventory, rng,
                    [&](const Candidate& c) { all.push_back(describe(c)); });
  return all;
}

// What a computer turn leaves: the Board, the inventory in play and every
// field of the GameState that a turn sets.
std::string describe(const Snapshot& at) {
  const GameState& g = at.game;
  std::ostringstream out;
  out << std::string(at.board.cells.begin(), at.board.cells.end()) << '\n';
  for (int e = 0; e < g.letters_left; ++e) {
    const auto entry = static_cast<std::size_t>(e);
    out << at.inventory.letters[entry] << at.inventory.positions[entry] << ' ';
  }
  const SideState& c = g.computer;
  out << "\nturn " << g.turn_counter << ", letters " << g.letters_left << ", estimate "
      << g.letters_left_estimate << ", emptied by " << static_cast<int>(g.board_emptied_by)
      << ", dictionary bonus given " << g.dictionary_bonus_given << ", cap " << g.score_cap
      << ", snapshot " << g.calibration_snapshot << ", zigzag multiplier " << g.zigzag_multiplier
      << "\ncomputer: " << c.last_move << ", " << c.move_points << " + " << c.dictionary_bonus
      << " + " << c.compensation_bonus << ", position bonus " << c.position_bonus_count
      << ", total " << c.total << ", zigzags " << c.zigzag_count << " (" << c.zigzag_bonus
      << "), player total " << g.player.total << "\nat";
  for (const Position p : g.computer_word_positions.view()) out << ' ' << p;
  for (int t = 0; t < kHistorySlots; ++t) {
    out << '|' << slot_text(c.history[static_cast<std::size_t>(t)]);
  }
  return out.str();
}

// The first place where two lists of offers part, or nothing when they agree.
std::string first_difference(const std::vector<std::string>& block,
                             const std::vector<std::string>& plain) {
  for (std::size_t i = 0; i < block.size() && i < plain.size(); ++i) {
    if (block[i] != plain[i]) {
      return "offer " + std::to_string(i) + ": block " + block[i] + ", plain " + plain[i];
    }
  }
  if (block.size() != plain.size()) {
    return "block " + std::to_string(block.size()) + " offers, plain " +
           std::to_string(plain.size());
  }
  return "";
}

// Whether two generators stand at the same point of the same sequence:
// they made the same number of draws.
bool same_next_values(BlockRandom& a, BlockRandom& b) {
  const std::span<const int> next_a = a.ahead(BlockRandom::kMaxAhead);
  const std::span<const int> next_b = b.ahead(BlockRandom::kMaxAhead);
  return std::equal(next_a.begin(), next_a.end(), next_b.begin());
}

// One computer turn from `at` on both paths, `rng` (a BlockRandom) giving the
// block path and a copy of it the plain one: the offers of the search, the
// draws it made, then the whole turn.  Both then stand where the block path
// left them.  Gives the plain path's draws.
template <class Generator>
long expect_same_turn(Snapshot& at, Generator& rng) {
  Generator plain_inner = rng;
  PlainRandom plain(plain_inner);
  {
    Generator block = rng;
    EXPECT_EQ(first_difference(offers(at, block), offers(at, plain)), "");
    EXPECT_TRUE(same_next_values(block, plain_inner)) << "the searches drew differently";
  }
  const long search_draws = plain.draws;
  plain_inner = rng;
  Snapshot plain_at = at;
  computer_turn(at.game, at.board, at.inventory, rng);
  computer_turn(plain_at.game, plain_at.board, plain_at.inventory, plain);
  EXPECT_EQ(describe(at), describe(plain_at));
  EXPECT_TRUE(same_next_values(rng, plain_inner)) << "the turns drew differently";
  EXPECT_EQ(plain.draws, 2 * search_draws) << "a turn draws exactly what its search draws";
  return search_draws;
}

Snapshot fresh_board(int level, unsigned seed) {
  Snapshot at;
  GlibcRandom fill;
  fill_board(at.board, at.inventory, fill, seed);
  at.game = new_game_state(level);
  at.game.board_vowels = count_board_vowels(at.board);
  at.game.board_consonants = kBagSize - at.game.board_vowels;
  return at;
}

// Every level, the game's own generator: a fresh Board and the turn after.
TEST(BlockAndPlainPaths, SameDrawsOffersAndMovesAtEveryLevel) {
  for (int level = 1; level <= kLevelCount; ++level) {
    SCOPED_TRACE(::testing::Message() << "level " << level);
    Snapshot at = fresh_board(level, 1765000000u + static_cast<unsigned>(level));
    GlibcRandom rng(1765000100u + static_cast<unsigned>(level));
    for (int turn = 1; turn <= 2; ++turn) {
      SCOPED_TRACE(::testing::Message() << "turn " << turn);
      at.game.player.last_move = kPass;
      EXPECT_GT(expect_same_turn(at, rng), level_info(level).search_words);
      EXPECT_NE(at.game.computer.last_move, kPass);
    }
  }
}

// Raw values half of which come from a pool of twelve: words and entries are
// drawn again and again, so repeated entries, entries taken earlier in the
// attempt and equal distances are common.
std::function<int()> pooled_values(unsigned seed) {
  GlibcRandom source(seed);
  std::vector<int> pool;
  for (int i = 0; i < 12; ++i) pool.push_back(source.next());
  return [source, pool]() mutable {
    return source.draw(2) == 0 ? pool[static_cast<std::size_t>(source.draw(12))] : source.next();
  };
}

// 19 letters of a seeded Board: every eighth cell in play.
SmallBoard small_board(unsigned seed) {
  const Snapshot full = fresh_board(1, seed);
  std::vector<Cell> cells;
  for (std::size_t e = 0; e < kBagSize; e += 8) {
    cells.push_back({full.inventory.positions[e], full.inventory.letters[e]});
  }
  return SmallBoard(cells);
}

// Every level, the scripted generator and the game's own: a small Board
// played turn after turn, through the end game (no draws there), until the
// Board is empty or the computer passes there.  The player's entries are words not on the Board, so
// that a pass of the computer does not end the game before the end game.
TEST(BlockAndPlainPaths, SameDrawsOffersAndMovesThroughTheEndGame) {
  for (int level = 1; level <= kLevelCount; ++level) {
    for (const bool scripted : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "level " << level << (scripted ? ", scripted" : ""));
      const unsigned seed = 1765000200u + static_cast<unsigned>(level);
      const SmallBoard small = small_board(seed);
      Snapshot at{small.board, small.inventory, small.game(level)};
      ScriptedBlockRandom script({}, pooled_values(seed));
      GlibcRandom real(seed);
      int end_game_turns = 0;
      for (int turn = 1; turn <= kHistorySlots && at.game.letters_left > 0; ++turn) {
        SCOPED_TRACE(::testing::Message() << "turn " << turn);
        const bool end_game = at.game.letters_left <= kEndGameLetters;
        at.game.player.last_move = "CASA";
        const long draws = scripted ? expect_same_turn(at, script) : expect_same_turn(at, real);
        if (end_game) {
          EXPECT_EQ(draws, 0);
          ++end_game_turns;
          if (at.game.computer.last_move == kPass) break;  // every later turn the same
        }
      }
      EXPECT_GT(end_game_turns, 0);
    }
  }
}

}  // namespace
}  // namespace spiraletto
