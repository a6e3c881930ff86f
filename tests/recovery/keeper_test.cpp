// The real keeper on disk: a journal made late is made at the next event,
// the player is told the game is safe again only after it was not, any
// answer of any length is no event, and a journal that cannot be resumed
// is set aside with its reason and kept.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "recovery/keeper_fixture.h"
#include "storage/storage.h"
#include "today/today.h"

namespace spiraletto {
namespace {

using testing::GameConsole;
using testing::KeeperTest;
using testing::read_file;

int count(const std::vector<std::string>& lines, std::string_view part) {
  int n = 0;
  for (const std::string& line : lines) n += line.find(part) != std::string::npos ? 1 : 0;
  return n;
}

// The events of the journal on disk.
std::vector<GameEvent> events_on_disk(const testing::fs::path& path) {
  const auto parsed = parse_journal(read_file(path), rules_identity());
  if (!std::holds_alternative<Journal>(parsed)) {
    ADD_FAILURE() << std::get<std::string>(parsed);
    return {};
  }
  return std::get<Journal>(parsed).game.events;
}

// The names in the keeper's folder that start with the journal's.
std::vector<std::string> set_aside(const testing::fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : testing::fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(std::string(kRecoveryFile) + ".")) names.push_back(name);
  }
  return names;
}

TEST_F(KeeperTest, AJournalThatCouldNotBeMadeAtTheDealIsMadeAtTheNextEvent) {
  bool failing = false;
  storage::set_fault_hook([&failing](storage::Call call) {
    return failing && call == storage::Call::Temporary ? ENOSPC : 0;
  });
  GameConsole console;
  console.answer("");
  console.answer([&failing](std::string_view) {  // the folder fills after the start
    failing = true;
    return std::vector<std::string>{"3"};
  });
  console.answers({"s", "", "5"});
  console.answer([&failing](std::string_view screen) {  // and empties after the deal
    failing = false;
    return testing::first_playable_word(testing::read_screen(screen));
  });
  // A second game, whose journal is made at its deal: nothing to tell.
  console.answer("nuovo");
  console.choose(5);
  console.play_a_word();
  run(console);  // cut by the end of input
  storage::set_fault_hook({});

  EXPECT_EQ(count(console.notices(), "Alla prossima mossa si riprova"), 1);
  EXPECT_EQ(count(console.notices(), "di nuovo al sicuro"), 1);
  const std::vector<GameEvent> events = events_on_disk(file());
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0].kind, GameEvent::Kind::Move);
  ASSERT_EQ(records().size(), 1U);  // the first game, given up after its move

  // The cut game is offered, and resumes at its move.
  GameConsole again;
  again.answer("");
  again.answer("");
  run(again);
  EXPECT_NE(again.transcript().find("UNA PARTITA È RIMASTA A METÀ"), std::string::npos);
  EXPECT_NE(again.transcript().find("\n Partita: normale\n"), std::string::npos);
  EXPECT_NE(again.screen().find("TURNO DI GIOCO: 1"), std::string::npos);
}

TEST_F(KeeperTest, AnAnswerOfAnyLengthIsNoEventAndTheMoveAfterItIsKept) {
  GameConsole console;
  console.start(5);
  console.answers({std::string(17000, 'X'), ""});  // refused, then the pause
  console.play_a_word();
  run(console);
  const std::vector<GameEvent> events = events_on_disk(file());
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0].kind, GameEvent::Kind::Move);
  EXPECT_EQ(count(console.notices(), "non si potrà riprendere"), 0);
}

// A journal as a start finds it, and why it is not offered but set aside,
// the file kept under another name.
TEST_F(KeeperTest, AJournalThatCannotBeResumedIsSetAsideWithItsReason) {
  // A real journal, cut after one move.
  GameConsole first;
  first.start(5);
  first.play_a_word();
  run(first);
  const std::string whole = read_file(file());
  ASSERT_EQ(events_on_disk(file()).size(), 1U);
  const std::size_t points = whole.rfind(" = ");

  // The day's game of a date that the record already holds.
  const std::uint32_t date = 20240501;
  KeptGame day;
  day.dealing = {WayIn::Day, day_seed(date), 0x1111111111111111ULL, true, date, {}};
  day.level = day_level(date);
  GameRecord recorded;
  recorded.time = testing::kNow;
  recorded.level = day.level;
  recorded.day = date;
  recorded.strict = true;
  recorded.identity = 0x2222222222222222ULL;

  const struct {
    std::string name;
    std::string text;
    std::string reason;
  } cases[] = {
      {"format 3", "spiraletto partita-in-corso 3\nversione 1.1.0\n", "formato 3"},
      {"a move that the rules refuse", whole.substr(0, points) + " = 1\n",
       "non dà i punti che il file dice"},
      {"the day already recorded", format_journal_header(day, rules_identity()),
       "il registro ha già la partita del giorno 20240501"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "aside" + std::to_string(&c - cases);
    testing::write_file(file(name), c.text);
    if (c.name == "the day already recorded") {
      ASSERT_FALSE(
          file_record_sink(RecordPlace{.enabled = true, .path = record(name).string()})(recorded));
    }
    GameConsole console;
    console.answer("");  // the intro, then no offer: the colour menu
    run(console, name);
    EXPECT_EQ(console.transcript().find("RIMASTA A METÀ"), std::string::npos);
    ASSERT_EQ(count(console.notices(), c.reason), 1) << ::testing::PrintToString(console.notices());
    EXPECT_FALSE(testing::fs::exists(file(name)));
    const std::vector<std::string> kept = set_aside(folder(name));
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(read_file(folder(name) / kept[0]), c.text);
  }
}

}  // namespace
}  // namespace spiraletto
