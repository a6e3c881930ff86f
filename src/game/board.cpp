/*
 * Keeps two views of the letters in step: the grid of cells, and the compact inventory whose valid
 * length is the caller's letters_left. fill_board builds both; the two take functions then remove
 * a word from both, the player's leaving blanks and the computer's leaving lower-case marks for
 * clear_computer_marks to blank. The counting functions read the grid alone and skip blanks and
 * marks.
 */
#include "game/board.h"

#include <algorithm>
#include <cctype>

namespace spiraletto {

void fill_board(Board& board, LetterInventory& inventory, Random& rng, unsigned seed,
                std::string_view bag) {
  board.cells.fill(' ');
  rng.seed(seed);
  for (const char letter : bag) {
    Position p = 0;
    // Row 3 and column 7 give Position 82. The loop ends only while a blank cell remains, so the
    // bag must not hold more letters than the Board has cells.
    do {
      const int row = rng.draw(kBoardSide);  // the row is drawn first
      const int column = rng.draw(kBoardSide);
      p = row * kBoardSide + column;
    } while (board.cells[static_cast<std::size_t>(p)] != ' ');
    board.cells[static_cast<std::size_t>(p)] = letter;
  }
  std::size_t entry = 0;
  // Walking the cells upwards is what sorts the inventory by Position. The bound on entry stops a
  // longer bag from overrunning the arrays.
  for (Position p = 0; p < kBoardCells && entry < inventory.letters.size(); ++p) {
    const char cell = board.cells[static_cast<std::size_t>(p)];
    if (cell == ' ') continue;
    inventory.letters[entry] = cell;
    inventory.positions[entry] = p;
    ++entry;
  }
}

bool remove_from_inventory(LetterInventory& inventory, int& letters_left, Position p) {
  const auto first = inventory.positions.begin();
  const auto last = first + letters_left;
  const auto found = std::find(first, last, p);
  if (found == last) return false;  // not in play: nothing to remove
  const auto index = found - first;
  // Letters and Positions must shift over the same range, or an index would pair the wrong two.
  // With 5 letters left and index 2, entries 3 and 4 move to 2 and 3; the old entry 4 stays
  // behind, past the new count.
  std::copy(found + 1, last, found);
  std::copy(inventory.letters.begin() + index + 1, inventory.letters.begin() + letters_left,
            inventory.letters.begin() + index);
  --letters_left;
  return letters_left == 0;
}

bool take_word_off_board(Board& board, LetterInventory& inventory, int& letters_left,
                         std::span<const Position> positions) {
  for (const Position p : positions) board.cells[static_cast<std::size_t>(p)] = ' ';
  for (const Position p : positions) remove_from_inventory(inventory, letters_left, p);
  // An empty word gives false even when no letters are left, since it did not empty the Board
  // itself.
  return !positions.empty() && letters_left == 0;
}

bool take_computer_word(Board& board, LetterInventory& inventory, int& letters_left,
                        std::string_view word, std::span<const Position> positions) {
  for (const Position p : positions) remove_from_inventory(inventory, letters_left, p);
  for (std::size_t i = 0; i < positions.size() && i < word.size(); ++i) {
    // The cast matters because tolower is undefined for negative char values.
    board.cells[static_cast<std::size_t>(positions[i])] =
        static_cast<char>(std::tolower(static_cast<unsigned char>(word[i])));
  }
  return !positions.empty() && letters_left == 0;
}

void clear_computer_marks(Board& board, std::span<const Position> positions) {
  for (const Position p : positions) board.cells[static_cast<std::size_t>(p)] = ' ';
}

int count_board_letters(const Board& board) {
  return static_cast<int>(std::count_if(board.cells.begin(), board.cells.end(), is_upper_letter));
}

int count_board_vowels(const Board& board) {
  return static_cast<int>(std::count_if(board.cells.begin(), board.cells.end(), is_vowel));
}

int count_bonus_cells(const Board& board) {
  int count = 0;
  for (Position p = 0; p < kBoardCells; ++p) {
    if (is_bonus_position(p) && is_upper_letter(board.cells[static_cast<std::size_t>(p)])) ++count;
  }
  return count;
}

}  // namespace spiraletto
