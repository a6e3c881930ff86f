// The game screen, drawn anew before every input of the player in a game.
#pragma once

#include "console/console.h"
#include "game/board.h"
#include "game/game_state.h"

namespace spiraletto {

// Clears the console and writes the whole game screen (title, Board with the
// Positions, score line, word lists, counts, announcements, turn, the
// instructions and the zigzag counts), ending with no newline.  Stores the
// recounted letters on the Board, Board vowels and Board consonants in `game`.
// A `strict` game (known words only) says so after the level, on a console
// that shows extras.
void draw_game_screen(Console& console, GameState& game, const Board& board, bool strict = false);

}  // namespace spiraletto
