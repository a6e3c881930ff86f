// The computer player: the candidate search and the choice and booking of its
// move, with the level limits and the calibration.
#pragma once

#include "game/board.h"
#include "game/game_state.h"
#include "game/random.h"

namespace spiraletto {

// The computer's whole turn, right after the player's move was committed:
// search, decide, book (Board, inventory, history, totals), work out the next
// turn's score cap and raise the turn counter.  When both sides have passed,
// nothing changes.
void computer_turn(GameState& game, Board& board, LetterInventory& inventory, Random& rng);

}  // namespace spiraletto
