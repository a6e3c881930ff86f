#include "console/terminal_console.h"

#include <iostream>

namespace spiraletto {

// Placeholder until terminal mode exists: plain mode on both streams.
std::unique_ptr<Console> open_terminal_console() {
  return std::make_unique<StreamConsole>(std::cin, std::cout);
}

}  // namespace spiraletto
