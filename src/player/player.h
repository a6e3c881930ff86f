// The player's turn: the prompt, the choices, the word checks, the Dictionary
// lookup, the position line and the commit of the move.
#pragma once

#include <optional>
#include <string_view>

#include "console/console.h"
#include "game/board.h"
#include "game/game_state.h"

namespace spiraletto {

enum class PlayerTurnResult { Quit, NewGame, Repeat, Committed, GameOver };

// One prompt and its reaction.  Quit: "\n" has been written and the program
// ends.  Repeat: the screen is drawn again.  Committed: a word or pass was
// committed and the computer's turn follows.  GameOver: five passes exhausted.
PlayerTurnResult player_turn(Console& console, GameState& game, Board& board,
                             LetterInventory& inventory);

struct AcceptedPositions {
  PositionList positions;        // one per letter, in word order
  int position_bonus_count = 0;  // level 8 only
};

// Shows `word` over the input columns, reads the position line and checks it.
// On a rejection its message has been written and nullopt is given; nothing
// changes before acceptance.
std::optional<AcceptedPositions> read_positions(Console& console, std::string_view word,
                                                const Board& board, int level);

}  // namespace spiraletto
