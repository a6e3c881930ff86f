/*
 * Checks that a seed source gives a chosen seed once and otherwise reads the clock.
 */
#include <gtest/gtest.h>

#include <optional>

#include "cli/cli.h"

namespace spiraletto {
namespace {

TEST(SeedSource, GivesTheChosenSeedForTheFirstBoardOnlyThenTheClock) {
  SeedSource source = seed_source(4294967295U);
  EXPECT_EQ(source(), 4294967295U);
  // Readings before and after the call bracket the seed, so a clock tick in between cannot fail
  // the test.
  const unsigned before = clock_seed();
  const unsigned second = source();
  EXPECT_GE(second, before);
  EXPECT_LE(second, clock_seed());
}

TEST(SeedSource, ZeroIsASeedLikeAnyOther) {
  // Only nullopt means no seed, so 0 must come back unchanged.
  SeedSource source = seed_source(0U);
  EXPECT_EQ(source(), 0U);
}

TEST(SeedSource, WithoutASeedEveryBoardComesFromTheClock) {
  SeedSource source = seed_source(std::nullopt);
  const unsigned before = clock_seed();
  const unsigned first = source();
  EXPECT_GE(first, before);
  EXPECT_LE(first, clock_seed());
}

}  // namespace
}  // namespace spiraletto
