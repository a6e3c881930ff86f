#include <gtest/gtest.h>

#include <optional>
#include <string>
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

TEST(MouseOption, KeepsTheMouseOffWithoutChangingTheAction) {
  for (const Args& args : {Args{"--senza-mouse"}, Args{"-m"}, Args{"--sen"}, Args{"-rm"}}) {
    const Options options = parse_command_line(args);
    EXPECT_EQ(options.action, Action::Play);
    EXPECT_TRUE(options.play.no_mouse);
  }
  EXPECT_FALSE(parse_command_line(Args{}).play.no_mouse);
  EXPECT_EQ(parse_command_line(Args{"-S", "-m"}).action, Action::Statistics);
}

TEST(TodayOption, AsksForTheBoardOfTheDayWhenTheClockHasADay) {
  for (const Args& args : {Args{"--oggi"}, Args{"-o"}, Args{"--og"}, Args{"-oo"}}) {
    const Options options = parse_command_line(args);
    EXPECT_EQ(options.action, Action::Play);
    EXPECT_TRUE(options.play.today);
    EXPECT_FALSE(options.play.strict);
    EXPECT_EQ(day_unavailable(options, 1797854400), std::nullopt);  // 2026-12-21, noon UTC
  }
  EXPECT_FALSE(parse_command_line(Args{}).play.today);
  // A clock before 2000 has no day: the program says so instead of playing.
  const Options today = parse_command_line(Args{"-o"});
  ASSERT_TRUE(day_unavailable(today, 0));
  EXPECT_NE(day_unavailable(today, 0)->find("2000-9999"), std::string::npos);
  EXPECT_EQ(day_unavailable(parse_command_line(Args{}), 0), std::nullopt);
  // The record is asked for the days played only where it is kept.
  EXPECT_TRUE(
      game_dependencies(today, {.enabled = true, .path = "/nonexistent/partite"}).day_games);
  EXPECT_FALSE(
      game_dependencies(today, {.enabled = false, .path = "/nonexistent/partite"}).day_games);
  EXPECT_FALSE(game_dependencies(today, {.enabled = true, .path = std::nullopt}).day_games);
  // The day is taken wherever the record is kept: a cut day's game resumes
  // without --oggi.
  EXPECT_TRUE(game_dependencies(parse_command_line(Args{}),
                                {.enabled = true, .path = "/nonexistent/partite"})
                  .take_day);
  EXPECT_FALSE(
      game_dependencies(today, {.enabled = false, .path = "/nonexistent/partite"}).take_day);
}

}  // namespace
}  // namespace spiraletto
