// Games of the computer against itself: the player's side played by the
// computer's search at one level, under the player's own rules and scoring,
// against the computer at another level.
#pragma once

#include "game/game_state.h"
#include "record/record.h"

namespace spiraletto::measure {

struct SelfPlayResult {
  Outcome outcome = Outcome::Drawn;  // for the player's side
  int player_total = 0;
  int computer_total = 0;
  int turns = 0;  // turns played
};

// One whole game on the Board of `seed` at the computer's level
// `computer_level` (the game's level: its scoring and its rules for both
// sides), the player's moves chosen by the search of `player_level`.
SelfPlayResult play_self_game(unsigned seed, int player_level, int computer_level);

// The player's move of this turn as the search of `player_level` chooses it:
// the best Candidate that the player's own checks accept (a word not yet
// played, its Positions as a typed line would be accepted at the game's
// level), or "passo" when there is none.  Draws from `rng` as the computer's
// search would.
PlayedMove search_player_move(const GameState& game, const Board& board,
                              const LetterInventory& inventory, int player_level, Random& rng);

}  // namespace spiraletto::measure
