// The console of the real program: terminal mode for each standard stream
// that is a terminal, plain mode for each that is not.
#pragma once

#include <memory>

#include "console/console.h"

namespace spiraletto {

// Opens the program's console on standard input and output. Destroying it,
// or any fatal signal, restores the terminal as it was found.
std::unique_ptr<Console> open_terminal_console();

}  // namespace spiraletto
