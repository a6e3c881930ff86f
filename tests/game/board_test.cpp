/*
 * Checks how a Board is dealt, how words leave it and how its letters are counted. Dealing runs
 * either on a scripted generator, which exposes each draw, or on the real one, where equal seeds
 * must give equal Boards. The tests of taken words start from small hand-made Boards and follow
 * the cells, the inventory and the counters together, since a word must leave all of them in
 * agreement. Letters the computer takes stay visible in lower case until they are cleared, yet
 * drop out of the counts at once.
 */
#include "game/board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "game/game_state.h"
#include "support/board_fixture.h"

namespace spiraletto {
namespace {

using testing::make_board;

// Returns the values it is given, in order, and records each bound.
class ListRandom final : public Random {
 public:
  explicit ListRandom(std::vector<int> values) : values_(std::move(values)) {}
  void seed(unsigned s) override { seeds.push_back(s); }
  int draw(int n) override {
    bounds.push_back(n);
    // at() throws once the list is used up, so a deal that draws more often than scripted fails
    // instead of reading past the end.
    return values_.at(next_++);
  }
  std::vector<unsigned> seeds;
  std::vector<int> bounds;

 private:
  std::vector<int> values_;
  std::size_t next_ = 0;
};

TEST(FillBoard, DrawsTheRowThenTheColumnAndDrawsBothAgainOnATakenCell) {
  Board board;
  LetterInventory inventory;
  // A at (0,0); B first draws (0,0) again, then row 1, column 2 = Position 27.
  ListRandom rng({0, 0, 0, 0, 1, 2});
  fill_board(board, inventory, rng, 1234u, "AB");
  EXPECT_EQ(rng.seeds, std::vector<unsigned>{1234u});
  // Three row and column pairs, the middle one spent on the taken cell; Position is row * 25 +
  // column, so 1 * 25 + 2 = 27.
  EXPECT_EQ(rng.bounds, std::vector<int>(6, 25));
  EXPECT_EQ(board.cells[0], 'A');
  EXPECT_EQ(board.cells[27], 'B');
  EXPECT_EQ(count_board_letters(board), 2);
  EXPECT_EQ(inventory.positions[0], 0);
  EXPECT_EQ(inventory.positions[1], 27);
}

TEST(FillBoard, DealsTheWholeBagInPositionOrderAndRepeatsForTheSameSeed) {
  Board board, again;
  LetterInventory inventory, inventory_again;
  GlibcRandom rng;
  fill_board(board, inventory, rng, 1765000000u);
  // The generator has already moved on here, so the Boards match only if the deal seeds it again.
  fill_board(again, inventory_again, rng, 1765000000u);
  EXPECT_EQ(board.cells, again.cells);

  std::map<char, int> on_board, in_bag;
  for (const char c : board.cells) {
    if (c != ' ') ++on_board[c];
  }
  for (const char c : letter_bag()) ++in_bag[c];
  EXPECT_EQ(on_board, in_bag);
  // 25 * 25 = 625 cells, less the 150 letters dealt.
  EXPECT_EQ(std::count(board.cells.begin(), board.cells.end(), ' '), 475);
  EXPECT_EQ(count_board_letters(board), 150);
  EXPECT_EQ(count_board_vowels(board), 72);

  EXPECT_TRUE(std::is_sorted(inventory.positions.begin(), inventory.positions.end()));
  for (int i = 0; i < kBagSize; ++i) {
    EXPECT_EQ(board.cells[static_cast<std::size_t>(inventory.positions[i])], inventory.letters[i]);
  }

  Board other;
  fill_board(other, inventory_again, rng, 1765000001u);
  EXPECT_NE(board.cells, other.cells);
}

TEST(TakeWords, PlayerWordLeavesTheBoardAndTheInventoryStaysOrdered) {
  auto hand = make_board({{0, 'C'}, {1, 'A'}, {4, 'S'}, {6, 'A'}, {30, 'E'}, {624, 'Z'}});
  GameState game = new_game_state(4);
  game.letters_left = hand.letters_left;
  game.board_vowels = 3;
  game.board_consonants = 3;
  const Position casa[] = {0, 6, 4, 1};  // word order need not be Position order
  // The result tells whether the word emptied the Board: false here with E and Z left, true for EZ
  // below.
  EXPECT_FALSE(take_player_word(game, hand.board, hand.inventory, "CASA", casa));
  for (const Position p : casa) EXPECT_EQ(hand.board.cells[static_cast<std::size_t>(p)], ' ');
  EXPECT_EQ(game.letters_left, 2);
  EXPECT_EQ(game.board_vowels, 1);
  EXPECT_EQ(game.board_consonants, 1);
  // The inventory closes up over the taken letters: 30 and 624 move from slots 4 and 5 to 0 and 1.
  EXPECT_EQ(hand.inventory.positions[0], 30);
  EXPECT_EQ(hand.inventory.positions[1], 624);
  EXPECT_EQ(hand.inventory.letters[1], 'Z');

  const Position ez[] = {30, 624};
  EXPECT_TRUE(take_player_word(game, hand.board, hand.inventory, "EZ", ez));
  EXPECT_EQ(game.letters_left, 0);
  EXPECT_EQ(game.board_emptied_by, BoardEmptiedBy::Player);
}

TEST(TakeWords, ComputerWordStaysInLowerCaseOutOfEveryCount) {
  auto hand = make_board({{5, 'O'}, {6, 'R'}, {7, 'O'}, {45, 'A'}, {100, 'B'}});
  const Position oro[] = {5, 6, 7};
  EXPECT_FALSE(take_computer_word(hand.board, hand.inventory, hand.letters_left, "ORO", oro));
  EXPECT_EQ(std::string(hand.board.cells.begin() + 5, hand.board.cells.begin() + 8), "oro");
  EXPECT_EQ(hand.letters_left, 2);
  EXPECT_EQ(count_board_letters(hand.board), 2);
  EXPECT_EQ(count_board_vowels(hand.board), 1);
  EXPECT_EQ(count_bonus_cells(hand.board), 1);  // 45; the o at 5 no longer counts

  clear_computer_marks(hand.board, oro);
  const Board cleared = hand.board;
  // Clearing cells that are already blank must change nothing.
  clear_computer_marks(hand.board, oro);
  EXPECT_EQ(hand.board.cells, cleared.cells);
  EXPECT_EQ(hand.board.cells[5], ' ');

  const Position ab[] = {45, 100};
  EXPECT_TRUE(take_computer_word(hand.board, hand.inventory, hand.letters_left, "AB", ab));
  EXPECT_EQ(hand.letters_left, 0);
}

TEST(BoardCounts, BonusCellsEndIn5Or8) {
  auto hand =
      make_board({{5, 'A'}, {8, 'B'}, {15, 'C'}, {18, 'D'}, {25, 'E'}, {3, 'F'}, {348, 'G'}});
  // Only Position 3 falls out; 348 counts by its last digit.
  EXPECT_EQ(count_bonus_cells(hand.board), 6);
  EXPECT_EQ(count_board_letters(hand.board), 7);
  EXPECT_EQ(count_board_vowels(hand.board), 2);
}

}  // namespace
}  // namespace spiraletto
