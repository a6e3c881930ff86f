// The screens outside a game: the intro, the colour menu, the main menu with
// its information screen, the help pages, and the offer of a game cut short.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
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

// A game cut short, as its offer shows it.
struct CutGame {
  int level = 1;  // 1 to 8
  // The level's name, e.g. "ALTO", from the game's tables: the console stands
  // below the game and does not read them.
  std::string_view level_name;
  int turn = 0;  // the turn its screen showed
  int player_total = 0;
  int computer_total = 0;
  std::int64_t began = 0;  // when its level was chosen: seconds since 1970 UTC
  // What kind of game it is, e.g. "normale", "del giorno 01/05/2024".
  std::string kind;
  // The day's game, which a player plays once: declining it asks first.
  bool once_only = false;
  // The options of this start that do not apply to it, e.g. "--oggi"; empty: none.
  std::string options_ignored;
};

// The offer of a game cut short, in the program's colours, until the player
// answers: true to resume it (Enter, "s" or "S"), false to give it up ("n"
// or "N", and for the day's game "s" to the question that follows); any
// other answer asks again.  Throws EndOfInput as any prompt.
bool offer_cut_game(Console& console, const CutGame& game);

// The three help pages, each ending with a pause, and on a console that
// shows extras (a terminal) a fourth and a fifth on what the game does beyond
// its rules; clears the screen after the last one.
void show_help_pages(Console& console);

}  // namespace spiraletto
