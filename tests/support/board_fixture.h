// A Board laid out by hand, with the inventory that matches it.
#pragma once

#include <initializer_list>
#include <utility>

#include "game/board.h"

namespace spiraletto::testing {

struct HandBoard {
  Board board;
  LetterInventory inventory;
  int letters_left = 0;
};

// Places each letter at its Position on an otherwise blank Board and lists
// the upper-case ones in the inventory, in Position order.
inline HandBoard make_board(std::initializer_list<std::pair<Position, char>> cells) {
  HandBoard hand;
  hand.board.cells.fill(' ');
  for (const auto& [p, letter] : cells) hand.board.cells[static_cast<std::size_t>(p)] = letter;
  for (Position p = 0; p < kBoardCells; ++p) {
    const char c = hand.board.cells[static_cast<std::size_t>(p)];
    if (!is_upper_letter(c)) continue;
    hand.inventory.letters[static_cast<std::size_t>(hand.letters_left)] = c;
    hand.inventory.positions[static_cast<std::size_t>(hand.letters_left)] = p;
    ++hand.letters_left;
  }
  return hand;
}

}  // namespace spiraletto::testing
