// The candidate search: the order and number of its draws, its filters and
// its two placements.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "computer/computer.h"
#include "computer/fixtures.h"
#include "scoring/scoring.h"

namespace spiraletto {
namespace {

using testing::Cell;
using testing::repeat;
using testing::script;
using testing::ScriptedBlockRandom;
using testing::ScriptedRandom;
using testing::SmallBoard;

std::vector<Position> positions_of(const PositionList& list) {
  return {list.items.begin(), list.items.begin() + list.size};
}

std::vector<Position> positions_of(const std::optional<PositionList>& placement) {
  return placement ? positions_of(*placement) : std::vector<Position>{};
}

// ---- place_nearest -----------------------------------------------------------

// Entries: 0 X@0, 1 A@10, 2 B@11, 3 B@13, 4 B@35, 5 A@60, 6 B@85, 7 X@600.
// From A@10: B@11 and B@35 lie at 1, B@13 at 3.  Unscripted draws hit X.
const SmallBoard& nearest_board() {
  static const SmallBoard board{{0, 'X'},  {10, 'A'}, {11, 'B'}, {13, 'B'},
                                {35, 'B'}, {60, 'A'}, {85, 'B'}, {600, 'X'}};
  return board;
}

struct NearestCase {
  const char* name;
  const char* word;
  std::vector<int> script;
  std::vector<Position> expected;  // empty: the attempt fails
  std::size_t draws;
};

// The cases run through both paths: the plain one with a ScriptedRandom, the
// block one with a ScriptedBlockRandom giving the same values as raw values
// (an entry number below the letters left is its own remainder).
TEST(PlaceNearest, DrawsAndChoosesAsTheRulesSay) {
  const std::vector<NearestCase> cases = {
      {"first letter at once, a nearer match replaces", "AB", {1, 3, 2}, {10, 11}, 51},
      {"a farther match does not replace", "AB", {1, 2, 3}, {10, 11}, 51},
      {"equal distance keeps the earlier draw", "AB", {1, 4, 2}, {10, 35}, 51},
      {"first letter never drawn", "AB", {}, {}, 50},
      {"first letter on its 8th draw", "AB", script({repeat(0, 7), {1, 2}}), {10, 11}, 58},
      {"first letter on its 9th draw", "AB", script({repeat(0, 8), {1, 2}}), {10, 11}, 59},
      {"first letter on its 50th draw", "AB", script({repeat(0, 49), {1, 2}}), {10, 11}, 100},
      {"a replaced entry is refused to a later letter",
       "ABB",
       script({{1, 3, 2}, repeat(0, 48), {3, 6}}),
       {10, 11, 85},
       101},
      {"only a replaced entry left: the attempt fails",
       "ABB",
       script({{1, 3, 2}, repeat(0, 48), {3, 2}}),
       {},
       101},
      {"the nearest drawn twice, a farther one between", "AB", {1, 2, 3, 2}, {10, 11}, 51},
      {"a letter with no counted draw ends the attempt", "ACB", {1}, {}, 51},
      {"a first letter not on the Board", "CA", {}, {}, 50},
      {"a repeated letter cannot reuse its entry", "AA", {1, 1}, {}, 51},
      {"a repeated letter takes another entry", "AA", {1, 1, 5}, {10, 60}, 51},
  };
  const SmallBoard& b = nearest_board();
  for (const NearestCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedRandom plain(c.script, [](int) { return 0; });
    EXPECT_EQ(positions_of(place_nearest(c.word, b.inventory, b.letters, plain)), c.expected);
    EXPECT_EQ(plain.bounds, std::vector<int>(c.draws, b.letters));
    EXPECT_TRUE(plain.script_used_up());

    ScriptedBlockRandom block(c.script, [] { return 0; });
    EXPECT_EQ(positions_of(place_nearest(c.word, b.inventory, b.letters, block)), c.expected)
        << "block path";
    EXPECT_EQ(block.drawn, static_cast<long>(c.draws)) << "block path";
  }
}

// ---- The random search ---------------------------------------------------------

// Eleven letters (more than the end game's ten): D@0, O@1 and nine X.
SmallBoard do_board() {
  std::vector<Cell> cells = {{0, 'D'}, {1, 'O'}};
  for (Position p = 100; p < 109; ++p) cells.push_back({p, 'X'});
  return SmallBoard(cells);
}

constexpr int kIndexDO = 0;
constexpr int kIndexRE = 1;    // marked used below: unscripted word draws skip it
constexpr int kIndexEST = 16;  // one vowel, two consonants
constexpr int kEntryX = 2;

GameState search_game(const SmallBoard& b, int level) {
  GameState game = b.game(level);
  game.turn_counter = 3;
  set_slot(game.player.history[0], "RE");
  return game;
}

std::function<int(int)> unscripted() {
  return [](int bound) { return bound == kDictionarySize ? kIndexRE : kEntryX; };
}

TEST(RandomSearch, MakesEveryAttemptAndOffersEachPlacement) {
  const SmallBoard b = do_board();
  const GameState game = search_game(b, 1);  // 60 words, 3 attempts
  ScriptedRandom rng(script({{kIndexDO},
                             {0, 1},
                             repeat(kEntryX, 49),  // attempt 1: D at once, O first
                             repeat(kEntryX, 50),  // attempt 2: D never drawn
                             {0, 1},
                             repeat(kEntryX, 49)}),  // attempt 3 after a failure
                     unscripted());
  std::vector<Candidate> offered;
  search_candidates(game, b.board, b.inventory, rng,
                    [&](const Candidate& c) { offered.push_back(c); });

  std::vector<int> expected_bounds = {kDictionarySize};
  expected_bounds.insert(expected_bounds.end(), 51 + 50 + 51, b.letters);
  expected_bounds.insert(expected_bounds.end(), 59, kDictionarySize);
  EXPECT_EQ(rng.bounds, expected_bounds);
  ASSERT_EQ(offered.size(), 2u);
  for (const Candidate& c : offered) {
    EXPECT_EQ(c.word, "DO");
    EXPECT_EQ(positions_of(c.positions), (std::vector<Position>{0, 1}));
    EXPECT_EQ(c.value, 35);  // K of level 1 over a path of 1
  }
}

TEST(RandomSearch, SkippedWordDrawsNothingMore) {
  struct Case {
    const char* name;
    int level;
    int word_index;
    void (*setup)(GameState&);
  };
  const std::vector<Case> cases = {
      {"played by the player this turn", 1, kIndexDO,
       [](GameState& g) { set_slot(g.player.history[2], "DO"); }},
      {"played by the computer earlier", 1, kIndexDO,
       [](GameState& g) { set_slot(g.computer.history[1], "DO"); }},
      {"balance: consonant word on a vowel Board while behind", 5, kIndexEST,
       [](GameState& g) {
         g.player.total = 100;
         g.player.move_points = 10;
         g.computer.total = 50;
         g.board_vowels = 8;
         g.board_consonants = 3;
       }},
  };
  const SmallBoard b = do_board();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState game = search_game(b, c.level);
    c.setup(game);
    ScriptedRandom rng({c.word_index}, unscripted());
    int offers = 0;
    search_candidates(game, b.board, b.inventory, rng, [&](const Candidate&) { ++offers; });
    EXPECT_EQ(offers, 0);
    EXPECT_EQ(rng.bounds,
              std::vector<int>(static_cast<std::size_t>(game.level_record().search_words),
                               kDictionarySize));
  }
}

TEST(BalanceFilter, AppliesFromLevelFiveOnlyWhileTheComputerIsBehind) {
  struct Case {
    int level;
    int computer_total;  // player total 100 after a move worth 10
    int board_vowels;
    int board_consonants;
    const char* word;
    bool passes;
  };
  const std::vector<Case> cases = {
      {4, 0, 8, 3, "EST", true},    // below level 5
      {5, 90, 8, 3, "EST", true},   // 90 < 100 - 10 is false: not behind
      {5, 89, 8, 3, "EST", false},  // more consonants, Board with more vowels
      {5, 89, 3, 8, "ORA", false},  // more vowels, Board with more consonants
      {5, 89, 3, 8, "EST", true},  {5, 89, 8, 3, "ORA", true},
      {8, 89, 8, 3, "DOTE", true},  // a balanced word always passes
      {8, 89, 5, 5, "EST", true},   // a balanced Board lets every word through
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.level << " " << c.computer_total << " " << c.word);
    GameState game = new_game_state(c.level);
    game.player.total = 100;
    game.player.move_points = 10;
    game.computer.total = c.computer_total;
    game.board_vowels = c.board_vowels;
    game.board_consonants = c.board_consonants;
    EXPECT_EQ(passes_balance_filter(c.word, game), c.passes);
  }
}

TEST(UsedWordFilter, PlayerUpToThisTurnComputerUpToTheLast) {
  struct Case {
    const char* name;
    Side side;
    int slot;  // the turn counter is 4: slot 3 is this turn's
    bool used;
  };
  const std::vector<Case> cases = {
      {"player, this turn", Side::Player, 3, true},
      {"player, first turn", Side::Player, 0, true},
      {"player, a later slot", Side::Player, 4, false},
      {"computer, last turn", Side::Computer, 2, true},
      {"computer, this turn's slot", Side::Computer, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState game = new_game_state(4);
    game.turn_counter = 4;
    set_slot(game.side(c.side).history[static_cast<std::size_t>(c.slot)], "CASA");
    EXPECT_EQ(is_word_used("CASA", game), c.used);
    EXPECT_FALSE(is_word_used("CAS", game));
  }
  GameState game = new_game_state(4);
  set_slot(game.player.history[0], kPass);
  EXPECT_FALSE(is_word_used("PASSO", game));
}

// ---- The end game: first fit, every entry in table order ------------------------------------

TEST(PlaceFirstFit, EachLetterTakesTheLowestFreeCell) {
  // A lower-case cell is the computer's last word, out of play.
  const SmallBoard b{{1, 'a'}, {3, 'A'}, {7, 'B'}, {20, 'A'}, {400, 'B'}, {624, 'A'}};
  const std::vector<std::pair<const char*, std::vector<Position>>> cases = {
      {"AB", {3, 7}}, {"BA", {7, 3}}, {"AAA", {3, 20, 624}}, {"BAB", {7, 3, 400}}, {"AAAA", {}},
      {"ABC", {}},    {"CA", {}},
  };
  for (const auto& [word, expected] : cases) {
    SCOPED_TRACE(word);
    EXPECT_EQ(positions_of(place_first_fit(word, b.board)), expected);
  }
}

// Whether the letters of `word`, repeats counted, are all on the Board.
bool board_spells(const Board& board, std::string_view word) {
  std::array<int, 256> on_board{};
  for (const char c : board.cells) ++on_board[static_cast<unsigned char>(c)];
  for (const char c : word) {
    if (--on_board[static_cast<unsigned char>(c)] < 0) return false;
  }
  return true;
}

TEST(ExhaustiveSearch, OffersEveryFittingEntryInTableOrderWithoutDrawing) {
  // Nine letters: the end game.  The player has just played "MI".
  const SmallBoard b{{3, 'D'},   {40, 'O'},  {77, 'R'},  {120, 'E'}, {121, 'M'},
                     {300, 'I'}, {301, 'F'}, {302, 'A'}, {620, 'L'}};
  for (const int level : {1, 6}) {
    SCOPED_TRACE(level);
    GameState game = b.game(level);
    game.turn_counter = 2;
    set_slot(game.player.history[1], "MI");
    if (level == 6) {
      // Behind, on a Board with more consonants: the balance filter, which
      // belongs to the random search only, would drop AMO here.
      game.player.total = 100;
      game.player.move_points = 10;
      ASSERT_FALSE(passes_balance_filter("AMO", game));
    }
    ScriptedRandom rng({}, [](int) { return 0; });
    std::vector<std::string> offered;
    search_candidates(game, b.board, b.inventory, rng,
                      [&](const Candidate& c) { offered.emplace_back(c.word); });

    std::vector<std::string> expected;
    for (int i = 0; i < kDictionarySize; ++i) {
      const std::string_view word = dictionary_entry(i);
      if (word == "MI" || !board_spells(b.board, word)) continue;
      expected.insert(expected.end(), static_cast<std::size_t>(game.level_record().placement_tries),
                      std::string(word));
    }
    EXPECT_TRUE(rng.bounds.empty());
    EXPECT_GT(expected.size(), 0u);
    EXPECT_EQ(offered, expected);
  }
}

TEST(ExhaustiveSearch, LevelEightDropsPlacementsWithMoreThanFiveBonusCells) {
  struct Case {
    int level;
    Position last_cell;  // the other five letters lie on cells ending in 5 or 8
    bool offered;
  };
  const std::vector<Case> cases = {{8, 28, false}, {8, 29, true}, {7, 28, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.level << " " << c.last_cell);
    const SmallBoard b{{5, 'A'}, {8, 'B'}, {15, 'I'}, {18, 'S'}, {25, 'S'}, {c.last_cell, 'O'}};
    const GameState game = b.game(c.level);
    ScriptedRandom rng({}, [](int) { return 0; });
    std::vector<Candidate> abisso;
    search_candidates(game, b.board, b.inventory, rng, [&](const Candidate& candidate) {
      if (candidate.word == "ABISSO") abisso.push_back(candidate);
    });
    const auto tries = static_cast<std::size_t>(game.level_record().placement_tries);
    ASSERT_EQ(abisso.size(), c.offered ? tries : 0u);
    if (c.offered) {
      // The word takes every letter left: its value carries the 100 of the
      // zero-letters bonus.
      const CandidateScore score = score_candidate(game, "ABISSO", abisso[0].positions.view());
      EXPECT_EQ(abisso[0].value, score.value);
      EXPECT_GT(abisso[0].value, 100);
      EXPECT_EQ(abisso[0].position_bonus_count, c.level == 8 ? 5 : 0);
    }
  }
}

}  // namespace
}  // namespace spiraletto
