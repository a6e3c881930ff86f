// Whole games of the board of the day under a frozen clock: the Board of the
// date, once a day, the result to share, and the day kept across midnight.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "flow/flow.h"
#include "flow/game_fixture.h"
#include "game/tables.h"
#include "today/today.h"

namespace spiraletto {
namespace {

using testing::GameConsole;
using testing::StarvedRandom;

// The clock's reading at a local date and time, as the player's zone has it.
std::int64_t local_time(DayNumber day, int hour, int minute, int second) {
  std::tm when{};
  when.tm_year = static_cast<int>(day / 10000) - 1900;
  when.tm_mon = static_cast<int>(day / 100 % 100) - 1;
  when.tm_mday = static_cast<int>(day % 100);
  when.tm_hour = hour;
  when.tm_min = minute;
  when.tm_sec = second;
  when.tm_isdst = -1;
  return std::mktime(&when);
}

// The answers that deal the day's game: the colour menu, the day line's key.
void choose_day(GameConsole& c) { c.answers({"3", "s", "", ""}); }

// The player's record in memory, shared by the runs of one test as the
// file is by the runs of the program.
struct Record {
  std::vector<GameRecord> kept;
  RecordSink sink = [this](const GameRecord& record) -> std::optional<std::string> {
    kept.push_back(record);
    return std::nullopt;
  };
  DayGameLookup lookup = [this](std::uint32_t day) -> std::optional<GameRecord> {
    for (const GameRecord& r : kept) {
      if (r.day == day) return r;
    }
    return std::nullopt;
  };
};

// One run of the program with --oggi, its clock reading `times` in turn
// (the last one from then on).
int run_today(GameConsole& console, Random& rng, Record& record, std::vector<std::int64_t> times,
              std::function<bool()> take_day = {}) {
  PlayOptions play;
  play.today = true;
  GameDependencies needs;
  needs.take_day = std::move(take_day);
  needs.clock = [times, next = std::size_t{0}]() mutable {
    return times[std::min(next++, times.size() - 1)];
  };
  needs.day_games = record.lookup;
  return run_program(
      console, rng, [] { return 1U; }, record.sink, play, needs);
}

// What the game shows from its first screen on.
std::string game_part(const std::string& transcript) {
  const std::size_t from = transcript.find(std::string(70, ' ') + "SPIRALETTO\n\n");
  EXPECT_NE(from, std::string::npos);
  return transcript.substr(from);
}

TEST(TodayGame, DealsTheBoardOfSeedYyyymmddAtTheWeekdaysLevel) {
  const std::vector<std::pair<DayNumber, int>> week = {
      {20261221, 2}, {20261222, 3}, {20261223, 4}, {20261224, 5},
      {20261225, 6}, {20261226, 7}, {20261227, 8},
  };
  for (const auto& [day, level] : week) {
    SCOPED_TRACE(day);
    // Two words each, and the computer's answers to them: the same Board
    // and the same generator after it.
    GameConsole seeded;
    seeded.start(level);
    seeded.play_a_word();
    seeded.play_a_word();
    seeded.answer("u");
    GlibcRandom seeded_rng;
    run_program(seeded, seeded_rng, [day = day] { return unsigned{day}; });

    GameConsole today;
    today.answer("");
    choose_day(today);
    today.play_a_word();
    today.play_a_word();
    today.answer("u");
    GlibcRandom today_rng;
    Record record;
    EXPECT_EQ(run_today(today, today_rng, record, {local_time(day, 12, 0, 0)}), 0);

    EXPECT_EQ(today.answers_left(), 0U);
    EXPECT_NE(
        today.transcript().find("IL TABELLONE DEL GIORNO: " + day_words(day) + ", livello " +
                                std::to_string(level) + "> " + std::string(level_info(level).name)),
        std::string::npos);
    EXPECT_EQ(game_part(today.transcript()), game_part(seeded.transcript()));
    EXPECT_EQ(today.count("COMBACIA OGNI LETTERA"), 2);
    ASSERT_EQ(record.kept.size(), 1U);
    EXPECT_EQ(record.kept[0].day, day);
    EXPECT_EQ(record.kept[0].seed, day);
    EXPECT_EQ(record.kept[0].level, level);
    EXPECT_TRUE(record.kept[0].strict);
  }
}

// The words of the game's word lists, as the screens show them.
std::set<std::string> words_played(const std::string& transcript) {
  std::set<std::string> words;
  for (const std::string list : {"\n PAROLE DEL GIOCATORE: ", "\n PAROLE DEL COMPUTER: "}) {
    for (std::size_t at = transcript.find(list); at != std::string::npos;
         at = transcript.find(list, at + 1)) {
      std::istringstream entries(
          transcript.substr(at + list.size(), transcript.find('\n', at + 1) - at - list.size()));
      for (std::string word; entries >> word;) words.insert(word);
    }
  }
  return words;
}

// The runs of digits in `text`.
std::vector<std::string> numbers_in(const std::string& text) {
  std::vector<std::string> numbers;
  std::string digits;
  for (const char c : text + " ") {
    if (c >= '0' && c <= '9') {
      digits += c;
    } else if (!digits.empty()) {
      numbers.push_back(std::exchange(digits, {}));
    }
  }
  return numbers;
}

TEST(TodayGame, OncePlayedShowsItsShareTextAndPracticeLeavesTheDayAsItWas) {
  const DayNumber day = 20261217;
  const std::int64_t noon = local_time(day, 12, 0, 0);
  Record record;

  GameConsole first;
  first.answer("");
  choose_day(first);
  // The starved computer passes: each word wins its turn, the pass ends it.
  for (int word = 0; word < 3; ++word) first.play_a_word();
  first.answers({"passo", "N"});
  StarvedRandom rng;
  run_today(first, rng, record, {noon});
  ASSERT_EQ(record.kept.size(), 1U);
  const GameRecord day_game = record.kept[0];
  const std::string share = share_text(day_game);
  EXPECT_EQ(first.exit_line(), share);  // left on the shell's screen
  EXPECT_NE(first.transcript().find("\n\n" + share + "\n\n VUOI GIOCARE DI NUOVO?"),
            std::string::npos);
  EXPECT_EQ(day_game.turn_marks, ">>>P");
  EXPECT_NE(share.find("🟩🟩🟩⬜"), std::string::npos);

  // Nothing in it spoils the Board: no word of the game, and no number but
  // the date, the totals and the turns.
  const std::set<std::string> words = words_played(first.transcript());
  EXPECT_EQ(words.size(), 4U);  // passo and the words played
  for (const std::string& word : words) {
    if (word != "passo") {
      EXPECT_EQ(share.find(word), std::string::npos) << word;
    }
  }
  const std::set<std::string> allowed = {"17",
                                         "12",
                                         "2026",
                                         std::to_string(day_game.player_total),
                                         std::to_string(day_game.computer_total),
                                         std::to_string(share_turns(day_game))};
  for (const std::string& number : numbers_in(share)) {
    EXPECT_TRUE(allowed.contains(number)) << number;
  }

  // Started again that day: the result, and practice on the same Board.
  GameConsole second;
  second.answers({"", "s"});
  choose_day(second);
  second.play_a_word();
  second.answers({"passo", "N"});
  StarvedRandom rng2;
  run_today(second, rng2, record, {noon + 3600});
  EXPECT_NE(second.transcript().find("già stata giocata. Il risultato da condividere:\n\n" + share +
                                     "\n\n Vuoi rigiocare"),
            std::string::npos);
  EXPECT_NE(second.transcript().find("Partita di allenamento"), std::string::npos);
  ASSERT_EQ(record.kept.size(), 2U);
  EXPECT_NE(second.transcript().find("Partita di allenamento, con le sole parole conosciute"),
            std::string::npos);
  EXPECT_EQ(record.kept[1].day, std::nullopt);
  EXPECT_EQ(record.kept[1].seed, day);
  EXPECT_TRUE(record.kept[1].strict);  // by the day's words
  EXPECT_EQ(record.lookup(day), day_game);
  EXPECT_EQ(second.exit_line().find("SPIRALETTO: partita"), 0U);  // practice's own line

  // A third start says the same, and "n" ends the program, the text left.
  GameConsole third;
  third.answers({"", "n"});
  StarvedRandom rng3;
  EXPECT_EQ(run_today(third, rng3, record, {noon + 7200}), 0);
  EXPECT_NE(third.transcript().find(share + "\n\n Vuoi rigiocare"), std::string::npos);
  EXPECT_EQ(third.exit_line(), share);
  EXPECT_EQ(record.kept.size(), 2U);
}

TEST(TodayGame, PlayedOnceInARunEvenWithoutARecord) {
  GameConsole console;
  console.answer("");
  choose_day(console);
  console.answers({"passo", "s"});  // the starved computer passes: a draw
  console.answers({"n"});
  StarvedRandom rng;
  PlayOptions play;
  play.today = true;
  GameDependencies needs;
  needs.clock = [] { return local_time(20261217, 9, 0, 0); };
  EXPECT_EQ(run_program(
                console, rng, [] { return 1U; }, {}, play, needs),
            0);
  EXPECT_EQ(console.count("IL TABELLONE DEL GIORNO"), 2);
  EXPECT_EQ(console.count("Pari 0 a 0 in 1 turno\n⬜\nspiraletto --oggi"), 2);
  EXPECT_EQ(console.answers_left(), 0U);
}

TEST(TodayGame, AGameGivenUpAfterAMoveIsTheDaysGameGivenUp) {
  Record record;
  GameConsole console;
  console.answer("");
  choose_day(console);
  console.play_a_word();
  console.answers({"nuovo", "n"});
  StarvedRandom rng;
  run_today(console, rng, record, {local_time(20261217, 9, 0, 0)});
  ASSERT_EQ(record.kept.size(), 1U);
  EXPECT_EQ(record.kept[0].outcome, Outcome::GivenUp);
  EXPECT_EQ(record.kept[0].day, 20261217U);
  EXPECT_NE(console.transcript().find("\nAbbandonata al turno 1, " +
                                      std::to_string(record.kept[0].player_total) + " a 0\n🟩\n"),
            std::string::npos);
  EXPECT_EQ(console.transcript().find("Persa"), std::string::npos);
}

// The day is taken when its Board is first shown: leaving before a move
// gives the day's game up, and the next start says so.
TEST(TodayGame, QuitAtItsFirstBoardTheDayIsGivenUp) {
  const std::int64_t noon = local_time(20261217, 12, 0, 0);
  Record record;
  GameConsole first;
  first.answer("");
  choose_day(first);
  first.answer("u");
  StarvedRandom rng;
  EXPECT_EQ(run_today(first, rng, record, {noon}), 0);
  ASSERT_EQ(record.kept.size(), 1U);
  EXPECT_EQ(record.kept[0].outcome, Outcome::GivenUp);
  EXPECT_EQ(record.kept[0].day, 20261217U);
  const std::string share = share_text(record.kept[0]);
  EXPECT_NE(share.find("\nAbbandonata al turno 0, 0 a 0\nspiraletto --oggi"), std::string::npos);
  EXPECT_EQ(first.exit_line(), share);  // left on the shell's screen as any day's result

  GameConsole second;
  second.answers({"", "x", "n"});  // a stray answer asks again
  StarvedRandom rng2;
  EXPECT_EQ(run_today(second, rng2, record, {noon + 60}), 0);
  EXPECT_EQ(second.count("Vuoi rigiocare"), 2);
  EXPECT_NE(
      second.transcript().find("è stata abbandonata. Il risultato da condividere:\n\n" + share),
      std::string::npos);
  EXPECT_EQ(second.exit_line(), share);
  EXPECT_EQ(record.kept.size(), 1U);
}

// In the day's game "t" is refused with one line, and on a terminal "u" and
// "nuovo" ask before they give it up; plain mode does not ask.
TEST(TodayGame, CalibrationIsRefusedAndLeavingAsksOnATerminal) {
  const std::string question = "\n La partita del giorno vale una volta sola: la abbandoni? (s/N) ";
  Record record;
  GameConsole console;
  console.set_shows_extras(true);
  console.answer("");
  choose_day(console);
  console.answers({"t", ""});   // refused, and the pause after it
  console.answers({"u", "n"});  // not given up
  console.answers({"nuovo", ""});
  console.answers({"nuovo", "s"});  // given up
  console.answers({"n"});           // no practice
  StarvedRandom rng;
  EXPECT_EQ(run_today(console, rng, record, {local_time(20261217, 12, 0, 0)}), 0);
  EXPECT_EQ(console.answers_left(), 0U);
  EXPECT_EQ(console.count("\n La taratura non si usa nella partita del giorno, che vale alla pari "
                          "per tutti.\n Premi un tasto"),
            1);
  EXPECT_EQ(console.count(question), 3);
  ASSERT_EQ(record.kept.size(), 1U);
  EXPECT_EQ(record.kept[0].outcome, Outcome::GivenUp);
  EXPECT_FALSE(record.kept[0].calibration);

  GameConsole plain;
  plain.answer("");
  choose_day(plain);
  plain.answers({"nuovo", "n"});
  Record plain_record;
  StarvedRandom rng2;
  run_today(plain, rng2, plain_record, {local_time(20261217, 12, 0, 0)});
  EXPECT_EQ(plain.count(question), 0);
  ASSERT_EQ(plain_record.kept.size(), 1U);
  EXPECT_EQ(plain_record.kept[0].outcome, Outcome::GivenUp);
}

// "in N turni" and the symbols agree however the game ends: by two passes
// (the player's last pass counted), by the sixteenth turn, given up.
TEST(TodayGame, TurnsAndSymbolsAgreeHoweverTheGameEnds) {
  struct Case {
    std::string name;
    std::function<void(GameConsole&)> play;
    std::string turns;
  };
  const std::vector<Case> cases = {
      {"TwoPasses",
       [](GameConsole& c) {
         c.play_a_word();
         c.play_a_word();
         c.answers({"passo", "n"});
       },
       " in 3 turni\n"},
      {"SixteenTurns",
       [](GameConsole& c) {
         for (int turn = 0; turn < 16; ++turn) c.play_a_word();
         c.answer("n");
       },
       " in 16 turni\n"},
      {"GivenUp",
       [](GameConsole& c) {
         c.play_a_word();
         c.play_a_word();
         c.answers({"nuovo", "n"});
       },
       "Abbandonata al turno 2, "},
  };
  for (const Case& game : cases) {
    SCOPED_TRACE(game.name);
    Record record;
    GameConsole console;
    console.answer("");
    choose_day(console);
    game.play(console);
    StarvedRandom rng;  // the computer passes every turn
    run_today(console, rng, record, {local_time(20261217, 12, 0, 0)});
    EXPECT_EQ(console.answers_left(), 0U);
    ASSERT_EQ(record.kept.size(), 1U);
    const std::string share = share_text(record.kept[0]);
    EXPECT_NE(share.find(game.turns), std::string::npos) << share;
    std::size_t squares = 0;
    for (const std::string symbol : {"🟩", "🟨", "🟥", "⬜"}) {
      for (std::size_t at = share.find(symbol); at != std::string::npos;
           at = share.find(symbol, at + 1)) {
        ++squares;
      }
    }
    EXPECT_EQ(squares, static_cast<std::size_t>(share_turns(record.kept[0])));
  }
}

TEST(TodayGame, BegunBeforeMidnightItStaysThatDaysGame) {
  Record record;
  GameConsole console;
  console.answer("");
  choose_day(console);
  console.play_a_word();
  console.answers({"passo", "s"});
  choose_day(console);  // after midnight: the next day's game, not yet played
  console.answer("u");  // and given up at its first Board
  StarvedRandom rng;
  run_today(console, rng, record,
            {local_time(20261217, 23, 59, 50), local_time(20261218, 0, 0, 30)});
  ASSERT_EQ(record.kept.size(), 2U);
  EXPECT_EQ(record.kept[0].day, 20261217U);
  EXPECT_EQ(record.kept[1].day, 20261218U);
  EXPECT_EQ(record.kept[1].outcome, Outcome::GivenUp);
  EXPECT_NE(console.transcript().find("SPIRALETTO del giorno 17/12/2026"), std::string::npos);
  EXPECT_NE(console.transcript().find("IL TABELLONE DEL GIORNO: venerdì 18 dicembre 2026"),
            std::string::npos);
  EXPECT_EQ(console.answers_left(), 0U);
}

TEST(TodayGame, AClockOutOfItsYearsPlaysAnOrdinaryGameWithANotice) {
  GameConsole console;
  console.start(3);
  console.answer("u");
  StarvedRandom rng;
  PlayOptions play;
  play.today = true;
  GameDependencies needs;
  needs.clock = [] { return std::int64_t{0}; };  // 1970
  EXPECT_EQ(run_program(
                console, rng, [] { return testing::kSeed; }, {}, play, needs),
            0);
  EXPECT_EQ(console.transcript().find("TABELLONE DEL GIORNO"), std::string::npos);
  ASSERT_EQ(console.notices().size(), 1U);
  EXPECT_NE(console.notices()[0].find("fuori dagli anni 2000-9999"), std::string::npos);
}

// Two copies and the day's game: the copy that deals it holds it; the other
// plays practice on its Board, or nothing; and a day's game cut by the end
// of input where nothing keeps it is given up, as "u" gives it up.  One day
// line, ever.
TEST(TodayGame, TheDayIsTakenOnceByTheCopyThatDealsIt) {
  const std::int64_t noon = local_time(20261217, 12, 0, 0);
  Record record;
  GameConsole first;
  first.answer("");
  choose_day(first);
  first.play_a_word();  // then the end of input, in the middle of the game
  StarvedRandom rng;
  run_today(first, rng, record, {noon}, [] { return true; });
  ASSERT_EQ(record.kept.size(), 1U);
  EXPECT_EQ(record.kept[0].outcome, Outcome::GivenUp);
  EXPECT_EQ(record.kept[0].day, 20261217U);

  Record other;  // the other copy's record does not hold the day yet
  GameConsole second;
  second.answers({"", "x", "s"});
  choose_day(second);
  second.answers({"passo", "u"});
  StarvedRandom rng2;
  run_today(second, rng2, other, {noon + 60}, [] { return false; });
  EXPECT_NE(second.transcript().find("in corso in un'altra copia"), std::string::npos);
  EXPECT_EQ(second.count("Vuoi rigiocare"), 2);
  EXPECT_NE(second.transcript().find("Partita di allenamento"), std::string::npos);
  for (const GameRecord& kept : other.kept) EXPECT_FALSE(kept.day) << "a second day line";
}

}  // namespace
}  // namespace spiraletto
