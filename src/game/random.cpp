#include "game/random.h"

namespace spiraletto {

void GlibcRandom::seed(unsigned seed) {
  // glibc fills the table with the "minimal standard" generator, computed by
  // Schrage's method on a signed 32-bit word, then discards 310 outputs.
  std::int32_t word = static_cast<std::int32_t>(seed == 0 ? 1 : seed);
  state_[0] = static_cast<std::uint32_t>(word);
  for (int i = 1; i < kDegree; ++i) {
    const std::int32_t hi = word / 127773;
    const std::int32_t lo = word % 127773;
    word = 16807 * lo - 2836 * hi;
    if (word < 0) word += 2147483647;
    state_[i] = static_cast<std::uint32_t>(word);
  }
  front_ = kSeparation;
  rear_ = 0;
  for (int i = 0; i < 10 * kDegree; ++i) next();
}

}  // namespace spiraletto
