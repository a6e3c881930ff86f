// The console of the real program: terminal mode for each standard stream
// that is a terminal, plain mode for each that is not.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "console/console.h"

namespace spiraletto {

// Opens the program's console on standard input and output. Destroying it,
// or any fatal signal, restores the terminal as it was found.  `mouse`:
// clicks on the Board may be reported while a prompt about it waits.
// `menu_hint` (when given) makes the line that write_menu_hint() shows, each
// time the main menu is drawn.
std::unique_ptr<Console> open_terminal_console(bool mouse = true,
                                               std::function<std::string()> menu_hint = {});

}  // namespace spiraletto
