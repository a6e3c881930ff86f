// The game screen, drawn anew before every input of the player in a game.
#pragma once

#include <optional>

#include "console/console.h"
#include "game/board.h"
#include "game/game_state.h"

namespace spiraletto {

// Clears the console and writes the whole game screen (title, Board with the
// Positions, score line, word lists, counts, announcements, turn, the
// instructions and the zigzag counts), ending with no newline.  Stores the
// recounted letters on the Board, Board vowels and Board consonants in `game`.
// A `strict` game (known words only) says so after the level, on a console
// that shows extras; there, too, a non-empty `under_scores` stands on a line
// of its own right under the score line (in the compact screen's panel, under
// the computer's last move, wrapped to the panel's width).
void draw_game_screen(Console& console, GameState& game, const Board& board, bool strict = false,
                      std::string_view under_scores = {});

// Where the game screen shows the Board: its rows stand on the lines after
// the title and a blank line, a blank and then six columns for each cell.
inline constexpr int kBoardFirstLine = 2;
inline constexpr BoardGrid kFullBoardGrid{kBoardFirstLine, 1, 6, true};

// The window the full screen needs, and the smallest that plays: the
// compact screen, a letter a cell with rulers to read the Positions by.
inline constexpr int kFullScreenColumns = 151;
inline constexpr int kFullScreenRows = 44;
inline constexpr int kCompactScreenColumns = 80;
inline constexpr int kCompactScreenRows = 30;

// The stretch of the game screen that a cell's letter and Position (or the
// computer's X marks) take: its line and first column, and as many columns
// as the letter, a blank and the Position's digits.
ScreenMark board_cell_stretch(Position p);

// The cell whose letter or Position stands at `spot` of the game screen;
// nullopt on the blanks between cells and anywhere off the Board.
std::optional<Position> board_cell_at(ScreenSpot spot);

}  // namespace spiraletto
