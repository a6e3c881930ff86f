#include "player/player.h"

namespace spiraletto {

// Placeholders until the player's turn exists.
PlayerTurnResult player_turn(Console& console, GameState&, Board&, LetterInventory&) {
  console.write("\n");
  return PlayerTurnResult::Quit;
}
std::optional<AcceptedPositions> read_positions(Console&, std::string_view, const Board&, int) {
  return std::nullopt;
}

}  // namespace spiraletto
