// What the fuzz targets share: the fuzzer's bytes as answer lines, the fixed
// seed of their Boards, and the way a broken invariant is reported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace spiraletto::fuzz {

// Every Board of the fuzz targets comes from this seed, so a corpus entry
// that names Positions keeps meaning the same letters.
inline constexpr unsigned kBoardSeed = 1;

// More answers than this add nothing but time: each one may redraw a whole
// game screen.
inline constexpr std::size_t kMaxAnswers = 400;

// Splits the bytes into answer lines: every "\n" ends a line and a last line
// without one still counts, as on standard input.  Bytes pass unchanged.
inline std::vector<std::string> split_lines(const std::uint8_t* data, std::size_t size,
                                            std::size_t max_lines = kMaxAnswers) {
  std::vector<std::string> lines;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start < bytes.size() && lines.size() < max_lines) {
    const std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(bytes.substr(start));
      break;
    }
    lines.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A level from the first answer line: "1" to "8" stand for themselves, any
// other line still maps onto one of the eight levels.
inline int level_from(std::string_view line) {
  if (line.size() == 1 && line[0] >= '1' && line[0] <= '8') return line[0] - '0';
  const unsigned char first = line.empty() ? 0 : static_cast<unsigned char>(line[0]);
  return 1 + first % 8;
}

// A broken invariant is a crash for the fuzzer, with the reason on stderr.
[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
  std::abort();
}

inline void expect(bool holds, const char* what) {
  if (!holds) fail(what);
}

}  // namespace spiraletto::fuzz
