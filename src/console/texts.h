// Fixed texts of the screens outside a game: the SPIRALETTO banner in block
// capitals drawn with @, and the intro's lines.
#pragma once

#include <array>
#include <string_view>

namespace spiraletto {

// The intro's banner: five lines of exactly 79 characters (the first begins
// with seven blanks).
extern const std::array<std::string_view, 5> kIntroBanner;
// The main menu's banner, the same letters: five lines of exactly 76
// characters (the first begins with four blanks).
extern const std::array<std::string_view, 5> kMenuBanner;
// The intro's fourteen lines, each one blank then text, at most 87 characters.
extern const std::array<std::string_view, 14> kIntroLines;

}  // namespace spiraletto
