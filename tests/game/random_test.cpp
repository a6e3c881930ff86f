#include "game/random.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace spiraletto {
namespace {

// The game's generator must be the C library's sequence exactly: a Board and
// every computer move depend on each value.
TEST(GlibcRandom, EqualsStdRandOverAMillionDrawsFromSeveralSeeds) {
  for (const unsigned seed : {0u, 1u, 42u, 1765000000u, 2147483647u, 2147483648u, 4294967295u}) {
    GlibcRandom rng(seed);
    std::srand(seed);
    for (int i = 0; i < 1'000'000; ++i) {
      ASSERT_EQ(rng.next(), std::rand()) << "seed " << seed << " draw " << i;
    }
  }
}

TEST(GlibcRandom, DrawIsTheNextValueModuloNAndReseedingRestarts) {
  GlibcRandom rng(7);
  std::srand(7);
  for (const int n : {25, 25, 150, 4050, 1, 2}) EXPECT_EQ(rng.draw(n), std::rand() % n);
  rng.seed(7);
  std::srand(7);
  EXPECT_EQ(rng.draw(4050), std::rand() % 4050);
}

}  // namespace
}  // namespace spiraletto
