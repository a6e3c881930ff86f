#include "console/screens.h"

namespace spiraletto {

// Placeholders until the screens exist.
const std::array<ColourOption, kColourOptionCount> kColourOptions{};
void show_intro_screen(Console&) {}
ColourOption choose_colours(Console&) { return {3, "SFONDO NERO E TESTO AZZURRO", "0B"}; }
std::optional<int> choose_level(Console& console, const ColourOption&) {
  console.write("\n");
  return std::nullopt;
}

}  // namespace spiraletto
