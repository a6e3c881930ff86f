#include <ctime>

#include "flow/flow.h"

namespace spiraletto {

unsigned clock_seed() { return static_cast<unsigned>(std::time(nullptr)); }

// Placeholders until the game loop exists.
int run_games(Console& console, Random&, const SeedSource&) {
  console.write("\n");
  return 0;
}
int run_program(Console& console, Random& rng, const SeedSource& seed_source) {
  return run_games(console, rng, seed_source);
}

}  // namespace spiraletto
