// Fuzzes whole runs of the program: the intro, the menus and the games, from
// a fixed seed, every answer taken from the fuzzer through the scripted
// console.  Input: one answer per line.
#include <cstddef>
#include <cstdint>

#include "console/console.h"
#include "flow/flow.h"
#include "fuzz_input.h"
#include "game/random.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace spiraletto;
  ScriptedConsole console(fuzz::split_lines(data, size));
  GlibcRandom rng;
  const int status = run_program(console, rng, [] { return fuzz::kBoardSeed; });
  fuzz::expect(status == 0, "the program always ends with status 0");
  fuzz::expect(!console.transcript().empty() && console.transcript().back() == '\n',
               "the program's last output ends the line");
  return 0;
}
