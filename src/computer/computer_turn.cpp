#include "computer/computer.h"

namespace spiraletto {

// Placeholder until the computer player exists.
void computer_turn(GameState&, Board&, LetterInventory&, Random&) {}

}  // namespace spiraletto
