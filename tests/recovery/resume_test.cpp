// A game cut after any of its events and resumed is the game played
// straight on: the same last screen, the same record line, and the journal
// rebuilt by the rules alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recovery/keeper_fixture.h"
#include "today/today.h"

namespace spiraletto {
namespace {

using testing::GameConsole;
using testing::KeeperTest;
using testing::MemoryKeeper;

// The answers of one event (or of none), added to `console`.
using Step = void (*)(GameConsole&);

void calibration(GameConsole& c) { c.answer("t"); }
void word(GameConsole& c) { c.play_a_word(); }
void clear(GameConsole& c) { c.answer("C"); }
void pass(GameConsole& c) { c.answer("passo"); }
void past_passes(GameConsole& c) { c.answer("x"); }
void give_up(GameConsole& c) { c.answer("nuovo"); }
void no(GameConsole& c) { c.answer("n"); }

struct Script {
  std::string name;
  std::vector<Step> events;  // one event each
  std::vector<GameEvent::Kind> kinds;
  Step after = nullptr;  // what follows the game's last event
};

// A game to its end: the calibration, a word, the computer's marks cleared,
// passes, then a move after five passes.  And a game given up after a word.
const std::vector<Script>& scripts() {
  using Kind = GameEvent::Kind;
  static const std::vector<Script> all{
      {"to_the_end",
       {calibration, word, clear, pass, pass, pass, pass, pass, past_passes},
       {Kind::Calibration, Kind::Move, Kind::Clear, Kind::Pass, Kind::Pass, Kind::Pass, Kind::Pass,
        Kind::Pass, Kind::PastPasses},
       no},
      {"given_up", {word, give_up}, {Kind::Move, Kind::GiveUp}, nullptr},
  };
  return all;
}

class EventsAndCuts : public KeeperTest {};

TEST_F(EventsAndCuts, EveryCutResumesTheGamePlayedStraightOn) {
  for (const Script& script : scripts()) {
    // Straight on, heard by a keeper in memory.
    GameConsole straight;
    straight.start(5);
    for (const Step step : script.events) step(straight);
    if (script.after) script.after(straight);
    MemoryKeeper memory;
    {
      GlibcRandom rng;
      const RecordSink sink = file_record_sink(
          RecordPlace{.enabled = true, .path = record("straight" + script.name).string()});
      run_program(
          straight, memory, rng, [] { return testing::kSeed; }, sink);
    }
    ASSERT_TRUE(memory.kept) << script.name;
    std::vector<GameEvent::Kind> kinds;
    for (const GameEvent& event : memory.kept->events) kinds.push_back(event.kind);
    ASSERT_EQ(kinds, script.kinds) << script.name;
    const auto expected = records("straight" + script.name);
    ASSERT_EQ(expected.size(), 1U) << script.name;

    for (std::size_t cut = 0; cut <= script.events.size(); ++cut) {
      SCOPED_TRACE(script.name + ", cut after event " + std::to_string(cut));
      const std::string name = script.name + std::to_string(cut);
      std::string journal = format_journal_header(*memory.kept, rules_identity());
      for (std::size_t i = 0; i < cut; ++i) journal += format_event(memory.kept->events[i]);
      testing::write_file(file(name), journal);

      GameConsole resumed;
      resumed.answer("");  // the intro
      const bool given_up = cut == script.events.size() && !script.after;
      if (!given_up) resumed.answer("");  // the offer taken
      for (std::size_t i = cut; i < script.events.size(); ++i) script.events[i](resumed);
      if (script.after) script.after(resumed);
      run(resumed, name);

      EXPECT_EQ(records(name), expected);
      EXPECT_FALSE(testing::fs::exists(file(name)));
      if (!given_up && script.after) {
        EXPECT_EQ(resumed.screen(), straight.screen());
      }
      EXPECT_EQ(resumed.answers_left(), 0U);
    }
  }
}

// The events of a straight game, rebuilt by the rules alone, give the game
// as it stood at its last screen.
TEST(Rebuild, RefusesWhatTheRulesRefuseAndSaysWhy) {
  MemoryKeeper memory;
  GameConsole console;
  console.start(5);
  console.play_a_word();
  GlibcRandom rng;
  run_program(console, memory, rng, [] { return testing::kSeed; });
  ASSERT_TRUE(memory.kept);
  ASSERT_EQ(memory.kept->events.size(), 1U);
  const GameEvent move = memory.kept->events[0];

  const auto refused = [&](std::vector<GameEvent> events, std::string_view why) {
    KeptGame kept = *memory.kept;
    kept.events = std::move(events);
    GlibcRandom again;
    const auto rebuilt = rebuild_game(kept, again);
    ASSERT_TRUE(std::holds_alternative<std::string>(rebuilt)) << why;
    EXPECT_NE(std::get<std::string>(rebuilt).find(why), std::string::npos)
        << std::get<std::string>(rebuilt);
  };
  GameEvent other_points = move;
  other_points.points += 1;
  GameEvent lower_case = move;
  lower_case.word[0] = static_cast<char>(lower_case.word[0] - 'A' + 'a');
  GameEvent elsewhere = move;
  elsewhere.positions.items[0] = (elsewhere.positions.items[0] + 1) % kBoardCells;
  using Kind = GameEvent::Kind;
  refused({other_points}, "non dà i punti");
  refused({lower_case}, "parola che le regole rifiutano");
  refused({elsewhere}, "posizioni che le regole rifiutano");
  refused({move, move}, "mossa 2 gioca una parola");  // already played
  refused({{Kind::Clear, {}, {}, 0}}, "segni che non ci sono");
  refused({move, {Kind::Calibration, {}, {}, 0}}, "taratura");
  refused({{Kind::GiveUp, {}, {}, 0}, move}, "dopo la fine");
  refused({{Kind::PastPasses, {}, {}, 0}}, "prima dei cinque passo");
}

// The offer of the day's game names it, says which options of this start it
// does not follow, and asks before giving it up, as "u" asks; given up, it
// is recorded once.  The day is taken before the offer, so that a copy
// started meanwhile with --oggi does not deal it again.
TEST(Offer, TheDaysGameIsNamedAndGivenUpOnlyWhenThePlayerIsSure) {
  const std::uint32_t date = 20261217;
  MemoryKeeper keeper;
  KeptGame day;
  day.dealing = {WayIn::Day, day_seed(date), 0x1234U, true, date, {}};
  day.level = day_level(date);
  keeper.offered = day;
  GameConsole console;
  console.answers({"", "n", "", "n", "s"});  // not sure at first, then sure
  std::vector<GameRecord> kept;
  const RecordSink sink = [&kept](const GameRecord& record) -> std::optional<std::string> {
    kept.push_back(record);
    return std::nullopt;
  };
  PlayOptions play;
  play.strict = true;
  GameDependencies needs;
  int taken = 0;
  needs.take_day = [&taken, &console] {
    // Before the offer: nothing asked yet past the intro's key.
    EXPECT_EQ(console.transcript().find("RIMASTA A METÀ"), std::string::npos);
    ++taken;
    return true;
  };
  GlibcRandom rng;
  run_program(
      console, keeper, rng, [] { return testing::kSeed; }, sink, play, needs);
  EXPECT_NE(console.transcript().find("Partita: la partita del giorno " + day_words(date)),
            std::string::npos);
  EXPECT_NE(console.transcript().find("Le opzioni --rigoroso di questo avvio non valgono"),
            std::string::npos);
  EXPECT_EQ(console.count("la abbandoni? (s/N)"), 2);
  ASSERT_EQ(kept.size(), 1U);
  EXPECT_EQ(kept[0].outcome, Outcome::GivenUp);
  EXPECT_EQ(kept[0].day, date);
  EXPECT_EQ(keeper.ends, 1);
  EXPECT_EQ(taken, 1);
}

}  // namespace
}  // namespace spiraletto
