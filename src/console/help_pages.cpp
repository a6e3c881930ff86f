#include "console/screens.h"

namespace spiraletto {

// Placeholder until the help pages are written.
void show_help_pages(Console&) {}

}  // namespace spiraletto
