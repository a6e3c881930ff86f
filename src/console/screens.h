// The screens outside a game: the intro, the colour menu, the main menu with
// its information screen, and the help pages.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "console/console.h"

namespace spiraletto {

struct ColourOption {
  int number;              // 1 to 30
  std::string_view label;  // e.g. "SFONDO NERO E TESTO AZZURRO"
  std::string_view code;   // background digit, then text digit, e.g. "0B"
};

inline constexpr int kColourOptionCount = 30;
extern const std::array<ColourOption, kColourOptionCount> kColourOptions;

// The intro screen, shown once per run, ending with a pause.
void show_intro_screen(Console& console);

// The colour menu, until an option is confirmed.
ColourOption choose_colours(Console& console);

// The main menu in the chosen colours, until a level is chosen (gives 1 to 8)
// or the exit "c" is chosen (writes "\n" and gives nullopt).
std::optional<int> choose_level(Console& console, const ColourOption& colours);

// The three help pages, each ending with a pause; clears the screen after the
// last one.
void show_help_pages(Console& console);

}  // namespace spiraletto
