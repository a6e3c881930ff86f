#include "console/texts.h"

namespace spiraletto {

// Placeholders until the texts are written.
const std::array<std::string_view, 5> kIntroBanner{};
const std::array<std::string_view, 5> kMenuBanner{};
const std::array<std::string_view, 14> kIntroLines{};

}  // namespace spiraletto
