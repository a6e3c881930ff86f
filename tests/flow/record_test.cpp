// The player's record as the game loop keeps it: which games reach it, with
// what, and that keeping them (or failing to) changes nothing on the screen.
#include "record/record.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "flow/flow.h"
#include "flow/game_fixture.h"

namespace spiraletto {
namespace {

using testing::GameConsole;
using testing::kSeed;
using testing::StarvedRandom;

// Runs the whole program on a script; every record reaches `kept`.
struct RecordedRun {
  explicit RecordedRun(const std::function<void(GameConsole&)>& script) { script(console); }

  void run_starved() {
    StarvedRandom rng;
    run(rng);
  }
  void run_glibc() {
    GlibcRandom rng;
    run(rng);
  }
  void run(Random& rng) {
    before = std::time(nullptr);
    EXPECT_EQ(run_program(
                  console, rng, [] { return kSeed; }, sink),
              0);
    after = std::time(nullptr);
  }

  GameConsole console;
  std::vector<GameRecord> kept;
  RecordSink sink = [this](const GameRecord& record) -> std::optional<std::string> {
    kept.push_back(record);
    return std::nullopt;
  };
  std::int64_t before = 0;
  std::int64_t after = 0;
};

TEST(GameRecords, GamesWithAResultAndGamesGivenUpAfterAMove) {
  struct Row {
    std::string how;
    std::function<void(GameConsole&)> script;
    std::vector<int> levels;  // one per record
    std::vector<Outcome> outcomes;
  };
  // The starved computer always passes: a pass of the player ends the game
  // on the next screen, a draw at 0 to 0; after a word the game goes on.
  const std::vector<Row> rows = {
      {"two games over",
       [](GameConsole& c) {
         c.start(5);
         c.answers({"passo", "s"});
         c.choose(1);
         c.answers({"passo", "N"});
       },
       {5, 1},
       {Outcome::Drawn, Outcome::Drawn}},
      {"end of input at the question, after the result",
       [](GameConsole& c) {
         c.start(2);
         c.answer("passo");
       },
       {2},
       {Outcome::Drawn}},
      {"nuovo after a move; nuovo and u before one",
       [](GameConsole& c) {
         c.start(4);
         c.answer("t");
         c.play_a_word();
         c.answer("nuovo");
         c.choose(6);
         c.answers({"C", "", "nuovo"});
         c.choose(7);
         c.answer("u");
       },
       {4},
       {Outcome::GivenUp}},
      {"u after a rejected word only",
       [](GameConsole& c) {
         c.start(3);
         c.answers({"casa", "", "u"});
       },
       {},
       {}},
      {"end of input in the middle of a game",
       [](GameConsole& c) {
         c.start(3);
         c.play_a_word();
       },
       {},
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.how);
    RecordedRun run(row.script);
    run.run_starved();
    ASSERT_EQ(run.kept.size(), row.outcomes.size());
    for (std::size_t i = 0; i < run.kept.size(); ++i) {
      const GameRecord& r = run.kept[i];
      EXPECT_EQ(r.level, row.levels[i]);
      EXPECT_EQ(r.outcome, row.outcomes[i]);
      EXPECT_EQ(r.seed, kSeed);
      EXPECT_GE(r.time, run.before);
      EXPECT_LE(r.time, run.after);
    }
  }
}

// A finished game's record carries the share of the best moves from the
// loop's one review, the one R shows; a game given up has none.
TEST(GameRecords, AFinishedGameCarriesTheShareOfItsReview) {
  RecordedRun run([](GameConsole& c) {
    c.start(5);
    // Five passes, and the move after them ends the game.
    c.answers({"passo", "passo", "passo", "passo", "passo", "passo", "s"});
    c.choose(3);
    c.play_a_word();
    c.answer("u");
  });
  run.run_glibc();  // the review plays the game again with the game's generator
  ASSERT_EQ(run.kept.size(), 2U);
  ASSERT_TRUE(run.kept[0].review_percent);
  EXPECT_GE(*run.kept[0].review_percent, 0);
  EXPECT_LE(*run.kept[0].review_percent, 100);
  EXPECT_EQ(run.kept[1].outcome, Outcome::GivenUp);
  EXPECT_FALSE(run.kept[1].review_percent);
}

TEST(GameRecords, AGivenUpGameKeepsItsScoresTurnsAndBestWord) {
  RecordedRun run([](GameConsole& c) {
    c.start(4);
    c.answer("t");  // the calibration, in the first turn
    for (int word = 0; word < 3; ++word) c.play_a_word();
    c.answer("u");
  });
  run.run_glibc();
  ASSERT_EQ(run.kept.size(), 1U);
  const GameRecord& r = run.kept[0];
  // The screens tell what the record must say: every word with its points,
  // the totals and the turn of the last screen.
  const std::string& shown = run.console.transcript();
  const std::regex scores(
      R"( PUNTEGGI: (\S+) \((\d+)\) \S* \(\d+\) GIOCATORE> (\d+)  COMPUTER> (\d+))");
  std::string best;
  int best_points = -1;
  std::smatch last;
  for (auto it = std::sregex_iterator(shown.begin(), shown.end(), scores);
       it != std::sregex_iterator(); ++it) {
    last = *it;
    if (std::stoi(last[2]) > best_points) {
      best = last[1];
      best_points = std::stoi(last[2]);
    }
  }
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(r.outcome, Outcome::GivenUp);
  EXPECT_TRUE(r.calibration);
  EXPECT_EQ(r.turns, 3);
  EXPECT_EQ(r.best_word, best);
  EXPECT_EQ(r.best_word_points, best_points);
  EXPECT_EQ(r.player_total, std::stoi(last[3]));
  EXPECT_EQ(r.computer_total, std::stoi(last[4]));
}

TEST(GameRecords, KeepingThemOrFailingToChangesNoByteOfTheGame) {
  const auto script = [](GameConsole& c) {
    c.start(5);
    c.answers({"passo", "s"});
    c.choose(5);
    c.play_a_word();
    c.answer("nuovo");
    c.choose(5);
    c.play_a_word();
    c.answer("u");
  };
  RecordedRun unrecorded(script);
  unrecorded.sink = nullptr;
  unrecorded.run_starved();
  RecordedRun recorded(script);
  recorded.run_starved();
  RecordedRun full_disk(script);
  full_disk.sink = file_record_sink({.enabled = true, .path = "/dev/full"});
  full_disk.run_starved();

  EXPECT_EQ(recorded.kept.size(), 3U);
  EXPECT_EQ(recorded.console.transcript(), unrecorded.console.transcript());
  EXPECT_EQ(full_disk.console.transcript(), unrecorded.console.transcript());
  EXPECT_TRUE(recorded.console.notices().empty());
  // Each game that could not be kept says so once.
  EXPECT_EQ(full_disk.console.notices(),
            std::vector<std::string>(
                3, "Partita non registrata: al suo posto c'è un dispositivo (/dev/full)."));
}

}  // namespace
}  // namespace spiraletto
