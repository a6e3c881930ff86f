// Fuzzes the colour menu and the main menu: choose_colours, then
// choose_level, again and again while answers are left, as before every game.
// Input: one answer per line.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screens.h"
#include "fuzz_input.h"

namespace {

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace spiraletto;
  ScriptedConsole console(fuzz::split_lines(data, size));
  try {
    while (console.answers_left() > 0) {
      const ColourOption colours = choose_colours(console);
      fuzz::expect(colours.number >= 1 && colours.number <= kColourOptionCount,
                   "colour option 1 to 30");
      fuzz::expect(colours.code.size() == 2 && is_hex_digit(colours.code[0]) &&
                       is_hex_digit(colours.code[1]),
                   "colour code of two hex digits");
      const std::optional<int> level = choose_level(console, colours);
      if (!level) break;  // the exit of the main menu
      fuzz::expect(*level >= 1 && *level <= 8, "level 1 to 8");
    }
  } catch (const EndOfInput&) {
    // The answers ran out: the program's top level ends cleanly here.
  }
  return 0;
}
