// The console of the real program: terminal mode for each standard stream
// that is a terminal, plain mode for each that is not.
#pragma once

#include <memory>

#include "console/console.h"

namespace spiraletto {

// Opens the program's console on standard input and output. Destroying it,
// or any fatal signal, restores the terminal as it was found.  `mouse`:
// clicks on the Board may be reported while a prompt about it waits.
std::unique_ptr<Console> open_terminal_console(bool mouse = true);

}  // namespace spiraletto
