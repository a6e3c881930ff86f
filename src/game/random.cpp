#include "game/random.h"

#include <algorithm>
#include <cstring>

namespace spiraletto {

void GlibcRandom::seed(unsigned seed) {
  // glibc fills its ring with the "minimal standard" generator, computed by
  // Schrage's method on a signed 32-bit word, then discards 310 outputs.
  std::array<std::uint32_t, kDegree> ring{};
  std::int32_t word = static_cast<std::int32_t>(seed == 0 ? 1 : seed);
  ring[0] = static_cast<std::uint32_t>(word);
  for (int i = 1; i < kDegree; ++i) {
    const std::int32_t hi = word / 127773;
    const std::int32_t lo = word % 127773;
    word = 16807 * lo - 2836 * hi;
    if (word < 0) word += 2147483647;
    ring[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(word);
  }
  // glibc's first output adds ring[0] into ring[3], its front slot, and each
  // step moves both one slot on: read from the front slot onwards, the ring
  // is the last 31 words, oldest first.
  for (int i = 0; i < kDegree; ++i) {
    words_[static_cast<std::size_t>(i)] =
        ring[static_cast<std::size_t>((kSeparation + i) % kDegree)];
  }
  next_ = kDegree;
  made_ = kDegree;
  for (int i = 0; i < 10 * kDegree; ++i) next();
}

namespace {

// Four words, for the three-lane sums below (GCC's portable vectors).
using Words4 = std::uint32_t __attribute__((vector_size(16)));

Words4 load4(const std::uint32_t* from) {
  Words4 v;
  std::memcpy(&v, from, sizeof v);
  return v;
}

void store4(void* to, Words4 v) { std::memcpy(to, &v, sizeof v); }

}  // namespace

void GlibcRandom::make_more() {
  if (made_ + kStep > kCapacity) {
    // Keep the state and the values not drawn yet.
    const int from = std::min(next_, made_ - kDegree);
    const auto count = static_cast<std::size_t>(made_ - from);
    std::memmove(words_.data(), words_.data() + from, count * sizeof words_[0]);
    std::memmove(values_.data(), values_.data() + from, count * sizeof values_[0]);
    next_ -= from;
    made_ -= from;
  }
  // Words k, k+1 and k+2 are the three words made just before them plus the
  // three 31 places back: three lanes of one vector sum.  The fourth lane is
  // a spare; the next store overwrites it, or it lands in the spare word.
  std::uint32_t* const words = words_.data() + made_;
  int* const values = values_.data() + made_;
  Words4 sums = load4(words - kSeparation);
  for (int k = 0; k < kStep; k += kSeparation) {
    sums += load4(words + k - kDegree);
    store4(words + k, sums);
    store4(values + k, sums >> 1);
  }
  made_ += kStep;
}

}  // namespace spiraletto
