#include "console/terminal_console.h"
#include "flow/flow.h"
#include "game/random.h"

int main() {
  auto console = spiraletto::open_terminal_console();
  spiraletto::GlibcRandom rng;
  return spiraletto::run_program(*console, rng, spiraletto::clock_seed);
}
