// The Board: 25 x 25 cells numbered by Position, the random fill, and the
// letter inventory that lists the letters still in play.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "game/random.h"
#include "game/tables.h"

namespace spiraletto {

inline constexpr int kBoardSide = 25;
inline constexpr int kBoardCells = kBoardSide * kBoardSide;  // 625

// A cell number, row * 25 + column; 0 is the top-left cell, 624 the
// bottom-right one.
using Position = int;

inline constexpr int row_of(Position p) { return p / kBoardSide; }
inline constexpr int column_of(Position p) { return p % kBoardSide; }

// A cell is ' ' (empty), an upper-case letter (in play) or a lower-case letter
// (the computer's last word: out of play, shown until cleared).
struct Board {
  std::array<char, kBoardCells> cells{};

  bool operator==(const Board&) const = default;
};

// The letters in play with their Positions, in increasing Position order.
// Entries 0 to letters left - 1 are valid; the count itself is the GameState's
// `letters_left`, the one place it is kept.
struct LetterInventory {
  std::array<char, kBagSize> letters{};
  std::array<Position, kBagSize> positions{};

  bool operator==(const LetterInventory&) const = default;
};

// The Positions of one word in the order of its letters (at most 10).
struct PositionList {
  std::array<Position, kMaxWordLength> items{};
  int size = 0;

  void push_back(Position p) { items[static_cast<std::size_t>(size++)] = p; }
  std::span<const Position> view() const { return {items.data(), static_cast<std::size_t>(size)}; }

  bool operator==(const PositionList&) const = default;
};

inline constexpr bool is_vowel(char c) {
  return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}
inline constexpr bool is_upper_letter(char c) { return c >= 'A' && c <= 'Z'; }

// A bonus cell: a Position whose last decimal digit is 5 or 8, where a letter
// taken at level 8 earns the position bonus.
inline constexpr bool is_bonus_position(Position p) { return p % 10 == 5 || p % 10 == 8; }

// Blanks the Board, seeds `rng` with `seed` (the clock in seconds, in play),
// drops the 150 letters of `bag` in order (row draw, then column draw, both
// again while the cell is taken) and builds the inventory of 150 entries.
void fill_board(Board& board, LetterInventory& inventory, Random& rng, unsigned seed,
                std::string_view bag = letter_bag());

// Removes Position `p` from entries 0..letters_left-1, keeping the order, and
// lowers `letters_left`.  Gives true when that emptied the inventory.
// REQUIRES: p is among the valid entries.
bool remove_from_inventory(LetterInventory& inventory, int& letters_left, Position p);

// Blanks the word's cells and removes its Positions from the inventory in the
// word's order.  Gives true when the Board is now empty.  (The GameState's
// vowel and consonant counts are lowered by take_player_word of game_state.h.)
bool take_word_off_board(Board& board, LetterInventory& inventory, int& letters_left,
                         std::span<const Position> positions);

// Removes the Positions from the inventory in the word's order, then writes
// each letter of `word` in lower case into its cell.  Gives true when the
// inventory is now empty.
bool take_computer_word(Board& board, LetterInventory& inventory, int& letters_left,
                        std::string_view word, std::span<const Position> positions);

// Blanks the cells of the computer's last word.
void clear_computer_marks(Board& board, std::span<const Position> positions);

int count_board_letters(const Board& board);  // upper-case cells
int count_board_vowels(const Board& board);   // upper-case A E I O U cells
int count_bonus_cells(const Board& board);    // upper-case cells on bonus Positions

}  // namespace spiraletto
