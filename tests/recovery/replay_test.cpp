// A game cut short anywhere and replayed from its answers stands exactly
// where it stood: the same screen, colours and state at the cut, and the
// same game to its end after it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "flow/flow.h"
#include "flow/game_fixture.h"
#include "game/random.h"
#include "recovery/echo_console.h"
#include "recovery/recovery.h"
#include "recovery/replay_to_cut.h"

namespace spiraletto {
namespace {

using testing::EchoConsole;

using Watch = testing::WatchingKeeper;

// What stood at one read: the screen since the last clear, the colours, where
// that screen began in the transcript, and the game.
struct Cut {
  std::string screen;
  std::string colours;
  std::size_t clear_at = 0;
  std::optional<Game> game;
};

Cut cut_now(const EchoConsole& console, const Watch& watch) {
  return {without_bells(console.screen()), console.colours(), console.last_clear(), watch.game()};
}

// A whole game at `level`: the menus, an empty line, a refused word and its
// pause, an unknown word not confirmed, the calibration where the level has
// it, the three help pages, positions refused, then words (a pass when no
// word is left) until the question to play again, answered "N".
void script_game(EchoConsole& console, int level) {
  console.answers({"3", "s", "", std::to_string(level), "", "xx", "", "ZZ", "N"});
  if (level >= 4 && level <= 7) console.answer("t");
  console.answers({"aiuto", "", "", ""});
  console.answer([](std::string_view screen) {
    std::vector<std::string> word = testing::first_playable_word(testing::read_screen(screen));
    return std::vector<std::string>{word.at(0), "0", ""};  // one Position for a longer word
  });
  for (int turn = 0; turn < 40; ++turn) {
    console.answer([](std::string_view screen) -> std::vector<std::string> {
      if (screen.find("VUOI GIOCARE DI NUOVO?") != std::string_view::npos) return {"N"};
      std::vector<std::string> word = testing::first_playable_word(testing::read_screen(screen));
      return word.empty() ? std::vector<std::string>{"passo"} : word;
    });
    if (turn == 1) console.answer("C");
  }
}

unsigned seed_of(int level) { return testing::kSeed + static_cast<unsigned>(level); }

struct WholeRun {
  std::vector<Answer> log;
  std::vector<Cut> cuts;  // one per answer, in order
  std::string transcript;
};

WholeRun play_whole(int level) {
  WholeRun run;
  EchoConsole live;
  script_game(live, level);
  RecoveryConsole console(live, [&](const Answer& answer) { run.log.push_back(answer); });
  Watch watch(console);
  live.at_read = [&] { run.cuts.push_back(cut_now(live, watch)); };
  GlibcRandom rng;
  run_games(
      console, rng, [level] { return seed_of(level); }, {}, &watch);
  run.transcript = live.transcript();
  return run;
}

// Cut points spread over the game: the first and last answers of the game in
// progress and some between.
std::vector<std::size_t> cut_points(const WholeRun& run, std::size_t count) {
  std::vector<std::size_t> in_game;
  for (std::size_t k = 0; k < run.cuts.size(); ++k) {
    if (run.cuts[k].game) in_game.push_back(k);
  }
  std::vector<std::size_t> points;
  for (std::size_t i = 0; i < count && !in_game.empty(); ++i) {
    const std::size_t at = in_game[i * (in_game.size() - 1) / (count - 1)];
    if (points.empty() || points.back() != at) points.push_back(at);
  }
  return points;
}

class ReplayTest : public ::testing::TestWithParam<int> {};

TEST_P(ReplayTest, CutAnywhereResumesExactlyAndPlaysOnTheSame) {
  const int level = GetParam();
  const WholeRun run = play_whole(level);
  ASSERT_NE(run.transcript.find("VUOI GIOCARE DI NUOVO?"), std::string::npos);
  const std::vector<std::size_t> points = cut_points(run, 7);
  ASSERT_GE(points.size(), 6U);
  for (const std::size_t k : points) {
    SCOPED_TRACE("cut before answer " + std::to_string(k));
    const std::vector<Answer> before(run.log.begin(), run.log.begin() + static_cast<long>(k));
    const std::vector<Answer> after(run.log.begin() + static_cast<long>(k), run.log.end());

    // The silent replay that the offer reads stops at the same game.
    // The resumed game is dealt as the straight one was, its identity too.
    const Dealing dealt = dealing_of(*run.cuts[k].game);
    RecoveryLog log = testing::log_of(seed_of(level), before);
    log.header.identity = dealt.identity;
    GlibcRandom quiet_rng;
    const std::optional<Game> quiet = testing::replay_to_cut(log, quiet_rng);
    ASSERT_TRUE(quiet.has_value());
    EXPECT_TRUE(*quiet == *run.cuts[k].game);

    // Resumed: the same screen, colours and game at the cut, then the same
    // game to its end, each later answer kept again.
    EchoConsole live;
    for (const Answer& answer : after) live.answer(answer.text);
    std::vector<Answer> kept;
    RecoveryConsole console(live, [&](const Answer& answer) { kept.push_back(answer); });
    console.replay(before);
    Watch watch(console);
    std::optional<Cut> first;
    live.at_read = [&] {
      if (!first) first = cut_now(live, watch);
    };
    GlibcRandom rng;
    run_games(
        console, rng, [level] { return seed_of(level); }, {}, &watch, {}, &dealt);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->screen, run.cuts[k].screen);
    EXPECT_EQ(first->colours, run.cuts[k].colours);
    EXPECT_TRUE(first->game == run.cuts[k].game);
    EXPECT_EQ(without_bells(live.transcript()),
              without_bells(run.transcript.substr(run.cuts[k].clear_at)));
    EXPECT_EQ(kept, after);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ReplayTest, ::testing::Range(1, 9));

// Answers that do not fit the game stop the silent replay with no game.
TEST(ReplayToCut, AnswersThatDoNotLeadToAWaitingPromptGiveNoGame) {
  const auto line = [](std::string text) { return Answer{Answer::Kind::Line, std::move(text)}; };
  const Answer key{Answer::Kind::Key, {}};
  struct Case {
    const char* what;
    std::vector<Answer> answers;
  };
  const std::vector<Case> cases = {
      {"none: the colour menu waits", {}},
      {"the main menu waits", {line("3"), line("s"), key}},
      {"a line where the key was awaited", {line("3"), line("s"), line("5")}},
      {"a key where a line was awaited", {line("3"), line("s"), key, key}},
      {"the game quit", {line("3"), line("s"), key, line("5"), line("u")}},
      {"the game given up", {line("3"), line("s"), key, line("5"), line("passo"), line("nuovo")}},
      {"the main menu's exit", {line("3"), line("s"), key, line("c")}},
  };
  for (const Case& c : cases) {
    GlibcRandom rng;
    EXPECT_FALSE(testing::replay_to_cut(testing::log_of(7, c.answers), rng).has_value()) << c.what;
  }
  GlibcRandom rng;
  const std::optional<Game> game =
      testing::replay_to_cut(testing::log_of(7, {line("3"), line("s"), key, line("5")}), rng);
  ASSERT_TRUE(game.has_value());
  EXPECT_EQ(game->state.level, 5);
  EXPECT_EQ(game->seed, 7U);
}

}  // namespace
}  // namespace spiraletto
