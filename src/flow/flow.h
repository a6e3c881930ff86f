// The game loop: games one after another from the menus to the result.
#pragma once

#include <ctime>
#include <functional>

#include "console/console.h"
#include "game/random.h"

namespace spiraletto {

// Gives the seed of the next Board: the clock in seconds, in play.
using SeedSource = std::function<unsigned()>;

// The seed of a Board filled now.
unsigned clock_seed();

// From after the intro screen to the end of the program: plays games one
// after another.  Returns the exit status (always 0).  End of input ends it
// cleanly: "\n" is written and 0 returned.
int run_games(Console& console, Random& rng, const SeedSource& seed_source);

// The whole program: the intro once, then run_games.
int run_program(Console& console, Random& rng, const SeedSource& seed_source);

}  // namespace spiraletto
