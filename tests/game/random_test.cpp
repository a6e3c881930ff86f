#include "game/random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <span>
#include <vector>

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

// The search reads raw values ahead in blocks and then draws some of them;
// mixed with single draws, at every offset of the generator's own blocks, the
// values stay the C library's, none lost and none repeated.
TEST(GlibcRandom, ReadingAheadDrawsNothingAndSkipDrawsInOrder) {
  for (const unsigned seed : {1u, 1765000000u}) {
    GlibcRandom rng(seed);
    GlibcRandom choices(seed + 1);  // how far to read and to draw
    std::srand(seed);
    std::vector<int> expected;  // std::rand() values not yet matched
    const auto expected_at = [&expected](std::size_t i) {
      while (expected.size() <= i) expected.push_back(std::rand());
      return expected[i];
    };
    for (int step = 0; step < 20'000; ++step) {
      if (choices.draw(4) == 0) {
        ASSERT_EQ(rng.next(), expected_at(0)) << "seed " << seed << " step " << step;
        expected.erase(expected.begin());
        continue;
      }
      const int count = 1 + choices.draw(BlockRandom::kMaxAhead);
      const std::span<const int> ahead = rng.ahead(count);
      ASSERT_EQ(ahead.size(), static_cast<std::size_t>(count));
      for (std::size_t i = 0; i < ahead.size(); ++i) {
        ASSERT_EQ(ahead[i], expected_at(i))
            << "seed " << seed << " step " << step << " value " << i;
      }
      const int drawn = choices.draw(count + 1);
      rng.skip(drawn);
      expected.erase(expected.begin(), expected.begin() + drawn);
    }
  }
}

}  // namespace
}  // namespace spiraletto
