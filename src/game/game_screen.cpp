#include "game/game_screen.h"

namespace spiraletto {

// Placeholder until the game screen exists.
void draw_game_screen(Console&, GameState&, const Board&) {}

}  // namespace spiraletto
