#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "cli/cli.h"

namespace spiraletto {
namespace {

using Args = std::vector<std::string_view>;

TEST(Arguments, AreTheOnesAfterTheProgramsName) {
  const char* const full[] = {"spiraletto", "-s", "5", nullptr};
  EXPECT_EQ(arguments_of(3, full), (Args{"-s", "5"}));
  const char* const bare[] = {"spiraletto", nullptr};
  EXPECT_EQ(arguments_of(1, bare), Args{});
  // Started with an empty argument list: not even a name, so nothing to skip.
  const char* const empty[] = {nullptr};
  EXPECT_EQ(arguments_of(0, empty), Args{});
}

}  // namespace
}  // namespace spiraletto
