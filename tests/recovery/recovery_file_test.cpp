// The file of the game in progress: its text, and the keeper that writes it,
// offers it back, removes it when the game ends and sets aside a file it
// cannot replay, in a folder of the test's own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "flow/flow.h"
#include "flow/game_fixture.h"
#include "game/random.h"
#include "recovery/echo_console.h"
#include "recovery/recovery.h"
#include "recovery/replay_to_cut.h"
#include "today/today.h"

namespace spiraletto {
namespace {

namespace fs = std::filesystem;
using testing::EchoConsole;
using testing::header_of;

const auto line = [](std::string text) { return Answer{Answer::Kind::Line, std::move(text)}; };
const Answer kKey{Answer::Kind::Key, {}};

// ---- the text -----------------------------------------------------------------

TEST(RecoveryLog, EveryByteOfAnAnswerButTheLineEndComesBackExactly) {
  std::string every;
  for (int byte = 0; byte < 256; ++byte) {
    if (byte != '\n') every += static_cast<char>(byte);
  }
  RecoveryHeader header = header_of("1.1.0", day_seed(20261221), 1714558830, day_level(20261221));
  header.encoding = TextEncoding::Utf8;
  header.strict = true;
  header.day = 20261221;
  header.way = WayIn::Day;
  header.identity = 0xfedcba9876543210ULL;
  const std::vector<Answer> answers = {line(every), line("\\x41\\\\"), line(""), kKey,
                                       line(" CASA \r")};
  const Checkpoint first{1, 0, 0, ""};
  const Checkpoint later{3, 120, 98, "S\\ALE\n"};
  std::string text = format_recovery_header(header) + format_checkpoint(first);
  for (const Answer& answer : answers) text += format_answer(answer);
  text += format_checkpoint(later) + format_mark(RecoveryMark::Declined) +
          format_mark(RecoveryMark::Recorded);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  const auto parsed = parse_recovery(text, "1.1.0", rules_identity());
  ASSERT_TRUE(std::holds_alternative<RecoveryLog>(parsed)) << std::get<std::string>(parsed);
  const RecoveryLog& log = std::get<RecoveryLog>(parsed);
  EXPECT_EQ(log.header, header);
  EXPECT_EQ(log.answers, answers);
  const std::vector<std::pair<std::size_t, Checkpoint>> points = {{0, first}, {5, later}};
  EXPECT_EQ(log.checkpoints, points);
  EXPECT_TRUE(log.declined && log.recorded && !log.replaying);

  // A power cut in the middle of the last line: that line only is lost.
  const auto torn = parse_recovery(text + "riga PAR", "1.1.0", rules_identity());
  ASSERT_TRUE(std::holds_alternative<RecoveryLog>(torn));
  EXPECT_EQ(std::get<RecoveryLog>(torn), log);
}

TEST(RecoveryLog, FilesThatCannotBeReadSayWhy) {
  const std::string header = format_recovery_header(header_of("1.1.0", 7, 1714558830));
  const auto with_line = [&](int n, const std::string& text) {
    std::string out;
    std::size_t at = 0;
    for (int i = 1; i < n; ++i) at = header.find('\n', at) + 1;
    return header.substr(0, at) + text + header.substr(header.find('\n', at));
  };
  const auto day_header = [](unsigned seed, int level, bool strict) {
    RecoveryHeader edited = header_of("1.1.0", seed, 1714558830, level);
    edited.way = WayIn::Practice;
    edited.day = 20261221;
    edited.strict = strict;
    return format_recovery_header(edited);
  };
  RecoveryHeader other_rules = header_of("1.1.0", 7, 1714558830);
  other_rules.rules ^= 1;
  struct Case {
    std::string text;
    std::string why;
  };
  const std::string unreadable = "l'intestazione è illeggibile";
  const std::vector<Case> cases = {
      {"", "il file è vuoto"},
      {header.substr(0, header.size() - 5), "l'intestazione è incompleta"},
      {with_line(5, "seme -3"), unreadable},
      {with_line(3, "regole 12"), unreadable},
      {with_line(4, "testo latin-1"), unreadable},
      {with_line(7, "livello 9"), unreadable},
      {with_line(8, "rigoroso 2"), unreadable},
      {with_line(9, "giorno 20261341"), unreadable},
      {with_line(10, "modo boh"), unreadable},
      {with_line(11, "identificativo 12"), unreadable},
      // Edited by hand: a way in that the rest of the header does not fit.
      {with_line(9, "giorno 20261221"),
       "l'intestazione dà un giorno a una partita che non è del giorno"},
      {with_line(10, "modo giorno"), "l'intestazione non dice il giorno del tabellone"},
      {with_line(10, "modo allenamento"), "l'intestazione non dice il giorno del tabellone"},
      {day_header(day_seed(20261221) + 1, day_level(20261221), true),
       "il seme dell'intestazione non è quello del tabellone del giorno"},
      {day_header(day_seed(20261221), day_level(20261221) % 8 + 1, true),
       "il livello dell'intestazione non è quello del tabellone del giorno"},
      {day_header(day_seed(20261221), day_level(20261221), false),
       "l'intestazione non dice le sole parole conosciute del tabellone del giorno"},
      {with_line(1, "spiraletto partita-in-corso 2"), "è scritto in un altro formato"},
      {format_recovery_header(header_of("0.9.0", 7, 1714558830)),
       "viene dalla versione 0.9.0 del programma"},
      {format_recovery_header(other_rules), "viene da un programma con altre regole del gioco"},
      {header + "riga 3\nboh\n", "la riga 13 è illeggibile"},
      {header + "riga \\q\n", "la riga 12 è illeggibile"},
      {header + "riga \\x5c\n", "la riga 12 è illeggibile"},
      {header + "riga a\tb\n", "la riga 12 è illeggibile"},
      {header + std::string("riga a\0b\n", 9), "la riga 12 è illeggibile"},
      {header + "punto 1 0\n", "la riga 12 è illeggibile"},
      {header + "punto 1 0 0 \n", "la riga 12 è illeggibile"},
      {header + "ripresa\nriga 3\n", "la riga 13 è illeggibile"},
      {header + "riga " + std::string(kMaxRecoveryLine, 'A') + "\n",
       "la riga 12 è più lunga di qualunque risposta"},
      {header + std::string(kMaxRecoveryBytes, '\n'), "è più grande di qualunque partita"},
      {header +
           [] {
             std::string many;
             for (std::size_t i = 0; i <= kMaxRecoveryAnswers; ++i) many += "tasto\n";
             return many;
           }(),
       "ha più risposte di qualunque partita"},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_recovery(c.text, "1.1.0", rules_identity());
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.why;
    EXPECT_EQ(std::get<std::string>(parsed), c.why);
  }
}

// ---- the keeper -------------------------------------------------------------------

constexpr std::int64_t kNow = 1714558830;  // 2024-05-01T10:20:30Z
constexpr std::string_view kAside = "partita-in-corso.20240501T102030Z";
constexpr std::string_view kVersion = "1.1.0";

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const fs::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
}

class KeeperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    std::string name = (fs::temp_directory_path() / "spiraletto-recovery-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    root_ = name;
    folder_ = root_ / "state" / "spiraletto";
    file_ = folder_ / "partita-in-corso";
  }
  void TearDown() override { fs::remove_all(root_); }

  // The whole program once, on `live`, from `seed`, with the computer of
  // `rng`; every record reaches `records`.
  int run(EchoConsole& live, Random& rng, unsigned seed = testing::kSeed,
          const PlayOptions& play = {}, const GameDependencies& needs = {}) {
    Recovery recovery(folder_.string(), live, std::string(kVersion), [] { return kNow; });
    const RecordSink sink = [this](const GameRecord& record) -> std::optional<std::string> {
      // The program stops before the line is written.
      if (cut_at_record_ == static_cast<int>(records_.size())) throw EndOfInput{};
      records_.push_back(record);
      return std::nullopt;
    };
    return run_program(
        recovery, rng, [seed] { return seed; }, sink, play, needs);
  }
  int run(EchoConsole& live) {
    GlibcRandom rng;
    return run(live, rng);
  }

  // The answer lines in the file, the header left out.
  std::vector<std::string> answer_lines() const {
    std::vector<std::string> lines;
    std::istringstream in(read_file(file_));
    for (std::string text; std::getline(in, text);) lines.push_back(text);
    std::vector<std::string> answers;
    for (std::size_t i = 11; i < lines.size(); ++i) {
      if (!lines[i].starts_with("punto ")) answers.push_back(lines[i]);
    }
    return answers;
  }

  // A game at level 5 cut short by end of input after a word and a pass.
  std::string interrupted_screen() {
    EchoConsole live;
    live.answers({"", "3", "s", "", "5"});
    live.answer([](std::string_view screen) {
      return testing::first_playable_word(testing::read_screen(screen));
    });
    live.answer("passo");
    // Every answer is on disk by the time the game asks the next question.
    live.at_read = [&] {
      if (fs::exists(file_)) {
        EXPECT_EQ(answer_lines().size(), std::size_t(live.reads() - 1));
      }
    };
    EXPECT_EQ(run(live), 0);
    EXPECT_TRUE(fs::exists(file_));
    std::string screen(live.screen());
    screen.pop_back();  // the line break of the program's end
    return screen;
  }

  fs::path root_;
  fs::path folder_;
  fs::path file_;
  std::vector<GameRecord> records_;
  int cut_at_record_ = -1;  // the record's line (counting from 0) that a cut stops
};

TEST_F(KeeperTest, AGameCutShortIsOfferedAndResumedWhereItStood) {
  const std::string before = interrupted_screen();
  EXPECT_EQ(read_file(file_).substr(0, 30), "spiraletto partita-in-corso 3\n");
  const std::vector<std::string> lines = answer_lines();
  ASSERT_EQ(lines.size(), 7U);
  EXPECT_EQ(lines[2], "tasto");
  EXPECT_EQ(lines[6], "riga passo");
  EXPECT_EQ(fs::status(file_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  EchoConsole live;
  live.answers({"", "x", "", "u"});
  std::vector<std::string> screens;
  live.at_read = [&] { screens.emplace_back(live.screen()); };
  EXPECT_EQ(run(live), 0);
  ASSERT_EQ(screens.size(), 4U);
  for (const int offer : {1, 2}) {  // "x" asks again
    EXPECT_NE(screens[static_cast<std::size_t>(offer)].find(
                  "La partita iniziata il 01/05/2024 alle 10:20 si è interrotta prima della fine."
                  "\n\n Livello: 5 ALTO\n Turno di gioco: 2\n Punti del giocatore: "),
              std::string::npos)
        << screens[static_cast<std::size_t>(offer)];
    EXPECT_TRUE(screens[static_cast<std::size_t>(offer)].ends_with(
        "\n\n Vuoi riprenderla da dove si era fermata? (S/n) "));
  }
  EXPECT_EQ(screens[3], before);
  EXPECT_EQ(live.colours(), "0B");
  // "u" gives the resumed game up: recorded as any game is, and its file goes.
  ASSERT_EQ(records_.size(), 1U);
  EXPECT_EQ(records_[0].outcome, Outcome::GivenUp);
  EXPECT_EQ(records_[0].turns, 2);
  EXPECT_FALSE(fs::exists(file_));
}

// The board of the day's game cut short one day and resumed the next is
// still the first day's: its Board, and the day its record names.
TEST_F(KeeperTest, AGameOfTheDayResumedTheNextDayStaysTheFirstDays) {
  const std::int64_t noon = 1797508800;  // 2026-12-17T12:00:00Z
  PlayOptions play;
  play.today = true;
  const auto on = [](std::int64_t now) {
    GameDependencies needs;
    needs.clock = [now] { return now; };
    return needs;
  };
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  {
    EchoConsole live;
    live.answers({"", "3", "s", "", ""});
    live.answer("passo");
    GlibcRandom rng;
    EXPECT_EQ(run(live, rng, testing::kSeed, play, on(noon)), 0);
  }
  ASSERT_TRUE(fs::exists(file_));
  EchoConsole live;
  live.answers({"", "", "u"});
  GlibcRandom rng;
  EXPECT_EQ(run(live, rng, testing::kSeed, play, on(noon + 24 * 3600)), 0);
  ::unsetenv("TZ");
  ::tzset();
  ASSERT_EQ(records_.size(), 1U);
  EXPECT_EQ(records_[0].day, 20261217U);
  EXPECT_EQ(records_[0].seed, 20261217U);
  EXPECT_TRUE(records_[0].strict);
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(KeeperTest, EndOfInputAtTheOfferEndsTheProgramAndKeepsTheFile) {
  interrupted_screen();
  const std::string text = read_file(file_);
  EchoConsole live;
  live.answer("");
  EXPECT_EQ(run(live), 0);
  EXPECT_TRUE(live.transcript().ends_with("(S/n) \n"));
  EXPECT_EQ(read_file(file_), text);
  EXPECT_TRUE(records_.empty());
}

TEST_F(KeeperTest, DecliningGivesTheGameUpAndGoesOnToTheColourMenu) {
  interrupted_screen();
  EchoConsole live;
  live.answers({"", "n"});
  EXPECT_EQ(run(live), 0);
  ASSERT_EQ(records_.size(), 1U);
  EXPECT_EQ(records_[0].outcome, Outcome::GivenUp);
  EXPECT_EQ(records_[0].level, 5);
  EXPECT_EQ(records_[0].seed, testing::kSeed);
  EXPECT_FALSE(fs::exists(file_));
  EXPECT_NE(live.screen().find("MENU DEI COLORI PER LO SPIRALETTO"), std::string::npos);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 0);

  // A game cut short before the player's first move leaves no record.
  EchoConsole first;
  first.answers({"", "3", "s", "", "2"});
  run(first);
  EchoConsole second;
  second.answers({"", "N"});
  run(second);
  EXPECT_EQ(records_.size(), 1U);
  EXPECT_FALSE(fs::exists(file_));
}

// The day is taken when its Board is first shown: the day's game cut short
// there (a closed window, end of input) and not resumed is given up, and
// the day's result says so at once.
TEST_F(KeeperTest, TheDaysGameCutAtItsFirstBoardAndDeclinedIsGivenUp) {
  PlayOptions play;
  play.today = true;
  GameDependencies needs;
  needs.clock = [] { return std::int64_t{1797508800}; };  // 2026-12-17T12:00:00Z
  needs.day_games = [this](std::uint32_t day) -> std::optional<GameRecord> {
    for (const GameRecord& record : records_) {
      if (record.day == day) return record;
    }
    return std::nullopt;
  };
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  EchoConsole first;
  first.answers({"", "3", "s", "", ""});  // the day's Board shown, then no more input
  GlibcRandom rng;
  EXPECT_EQ(run(first, rng, testing::kSeed, play, needs), 0);
  ASSERT_TRUE(fs::exists(file_));
  EXPECT_TRUE(records_.empty());
  EchoConsole second;
  second.answers({"", "n", "n"});  // the offer declined, then no practice
  GlibcRandom rng2;
  EXPECT_EQ(run(second, rng2, testing::kSeed, play, needs), 0);
  ::unsetenv("TZ");
  ::tzset();
  ASSERT_EQ(records_.size(), 1U);
  EXPECT_EQ(records_[0].outcome, Outcome::GivenUp);
  EXPECT_EQ(records_[0].day, 20261217U);
  EXPECT_FALSE(fs::exists(file_));
  EXPECT_NE(second.transcript().find("\nAbbandonata al turno 0, 0 a 0\n"), std::string::npos)
      << second.transcript();
}

TEST_F(KeeperTest, TheFileGoesWhenTheGameIsOverForGood) {
  struct Case {
    const char* how;
    std::vector<std::string_view> answers;
  };
  // The starved computer always passes: the player's pass ends the game.
  const std::vector<Case> cases = {
      {"u", {"", "3", "s", "", "4", "u"}},
      {"nuovo", {"", "3", "s", "", "4", "nuovo"}},
      {"a result", {"", "3", "s", "", "4", "passo", "passo", "N"}},
      {"a result, then another game", {"", "3", "s", "", "4", "passo", "passo", "s"}},
  };
  for (const Case& c : cases) {
    EchoConsole live;
    for (const std::string_view answer : c.answers) live.answer(std::string(answer));
    bool asked = false;
    live.at_read = [&] {
      if (live.screen().ends_with("VUOI GIOCARE DI NUOVO?\a (S/N) ")) {
        asked = true;
        EXPECT_FALSE(fs::exists(file_)) << c.how << ": still there at the question";
      }
    };
    testing::StarvedRandom rng;
    run(live, rng);
    EXPECT_FALSE(fs::exists(file_)) << c.how;
    EXPECT_EQ(asked, std::string_view(c.how).starts_with("a result")) << c.how;
  }
}

// Each bad file is refused before the offer, or set aside at the first
// answer or checkpoint that does not fit once the player takes it; either
// way it is kept aside untouched and the next game plays and is kept.
// A game cut after its last answer, before its record line: the resumed
// replay reaches the end screen as it stood and records the game once; cut
// after the record (the file marked) it is not recorded again.  A game given
// up at the offer and cut before it is recorded is recorded at the next start
// without being offered again.
TEST_F(KeeperTest, AGameCutAtItsEndIsRecordedOnce) {
  // The starved computer always passes: the player's pass ends the game.
  const auto play_to_end = [&](std::string& at_record, std::string& end_screen) {
    EchoConsole live;
    live.answers({"", "3", "s", "", "4", "passo", "N"});
    live.at_read = [&] {
      if (live.screen().ends_with("(S/N) ")) end_screen = without_bells(live.screen());
    };
    Recovery recovery(folder_.string(), live, std::string(kVersion), [] { return kNow; });
    const RecordSink sink = [&](const GameRecord& record) -> std::optional<std::string> {
      at_record = read_file(file_);  // the file as a cut right now would leave it
      records_.push_back(record);
      return std::nullopt;
    };
    testing::StarvedRandom rng;
    run_program(
        recovery, rng, [] { return testing::kSeed; }, sink);
  };
  std::string at_record;
  std::string end_screen;
  play_to_end(at_record, end_screen);
  ASSERT_EQ(records_.size(), 1U);
  const GameRecord played = records_[0];
  EXPECT_FALSE(fs::exists(file_));
  ASSERT_FALSE(at_record.empty());

  struct Case {
    const char* how;
    std::string file;
    std::vector<std::string_view> answers;
    std::size_t records;
    bool offered;
  };
  const std::vector<Case> cases = {
      {"cut before the record line", at_record, {"", "", "N"}, 1, true},
      {"cut between the record and the file's removal", at_record + "registrata\n", {""}, 0, false},
      {"given up at the offer, cut before the record line",
       at_record + "rinunciata\n",
       {""},
       1,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    records_.clear();
    write_file(file_, c.file);
    EchoConsole live;
    for (const std::string_view answer : c.answers) live.answer(std::string(answer));
    std::vector<std::string> screens;
    live.at_read = [&] { screens.push_back(without_bells(live.screen())); };
    testing::StarvedRandom rng;
    EXPECT_EQ(run(live, rng), 0);
    EXPECT_FALSE(fs::exists(file_));
    ASSERT_EQ(records_.size(), c.records);
    if (c.records == 1) {
      EXPECT_EQ(records_[0].outcome, played.outcome);
      EXPECT_EQ(records_[0].player_total, played.player_total);
    }
    EXPECT_EQ(live.transcript().find("Vuoi riprenderla") != std::string::npos, c.offered);
    if (c.offered) {
      ASSERT_EQ(screens.size(), 3U);
      EXPECT_EQ(screens[2], end_screen);
    } else {
      EXPECT_NE(live.screen().find("MENU DEI COLORI PER LO SPIRALETTO"), std::string::npos);
    }
  }
}

// Whatever stands at the file's place that is not a file is named, and the
// game plays on unkept.
TEST_F(KeeperTest, WhatStandsInTheFilesPlaceIsNamed) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::string words;
  };
  const std::vector<Case> cases = {
      {"a folder", [](const fs::path& at) { fs::create_directory(at); },
       "al suo posto c'è una cartella"},
      {"a named pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
       "al suo posto c'è una pipe con nome"},
      {"a socket",
       [](const fs::path& at) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         ASSERT_LT(at.string().size(), sizeof address.sun_path);
         std::copy_n(at.c_str(), at.string().size(), address.sun_path);
         ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
         ::close(fd);
       },
       "al suo posto c'è un socket"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    c.make(file_);
    EchoConsole live;
    live.answers({"", "3", "s", "", "5"});
    EXPECT_EQ(run(live), 0);
    ASSERT_FALSE(live.notices().empty());
    EXPECT_EQ(live.notices()[0], "La partita interrotta non si può leggere (" + c.words +
                                     "): " + file_.string() +
                                     ". Finché resta lì, le partite non si potranno riprendere se "
                                     "si interrompono.");
  }
}

// A file gone from under the keeper is told as gone, not as a missing folder.
TEST(FailureWords, ENOENTSaysWhatWasMissing) {
  EXPECT_EQ(failure_reason_in(ENOENT, "/"), "il file non c'è più: l'ha tolto un altro programma");
  EXPECT_EQ(failure_reason_in(ENOENT, "/no/such/folder"), "la cartella non esiste");
  EXPECT_EQ(failure_reason_in(ENOSPC, "/"), "disco pieno");
}

// A game quit with "u" and cut before its record: resumed, it ends as the
// player asked, recorded once, with no new colour menu.
TEST_F(KeeperTest, AResumedGameWhoseLastAnswerWasUEndsTheProgram) {
  {
    EchoConsole live;
    live.answers({"", "3", "s", "", "5"});
    live.answer([](std::string_view screen) {
      return testing::first_playable_word(testing::read_screen(screen));
    });
    live.answer("u");
    cut_at_record_ = 0;
    EXPECT_EQ(run(live), 0);
    cut_at_record_ = -1;
  }
  ASSERT_TRUE(fs::exists(file_));
  EXPECT_EQ(answer_lines().back(), "riga u");
  EchoConsole live;
  live.answers({"", ""});
  EXPECT_EQ(run(live), 0);
  EXPECT_EQ(live.transcript().find("MENU DEI COLORI"), std::string::npos) << live.transcript();
  ASSERT_EQ(records_.size(), 1U);
  EXPECT_EQ(records_[0].outcome, Outcome::GivenUp);
  EXPECT_FALSE(fs::exists(file_));
}

// The word is measured as the game measured it when it was played: a game
// cut after a word with a letter of two bytes in a UTF-8 locale resumes on
// the same screen where typed text counts in bytes.
TEST_F(KeeperTest, AResumeMeasuresTypedTextAsTheGameDid) {
  EchoConsole first;
  first.form.encoding = TextEncoding::Utf8;
  first.answers({"", "3", "s", "", "5", "CITT\xc3\xa0"});
  EXPECT_EQ(run(first), 0);
  std::string before(first.screen());
  before.pop_back();  // the line break of the program's end
  ASSERT_NE(before.find("CITT\xc3\xa0"), std::string::npos);

  EchoConsole second;  // bytes, as under LANG=C
  second.answers({"", ""});
  EXPECT_EQ(run(second), 0);
  std::string after(second.screen());
  after.pop_back();
  EXPECT_EQ(without_bells(after), without_bells(before));
  EXPECT_TRUE(second.notices().empty());
  EXPECT_TRUE(fs::exists(file_));
}

TEST_F(KeeperTest, AFileThatCannotBeReplayedIsKeptUnderANameEndingInTheDate) {
  const std::string header = format_recovery_header(header_of(std::string(kVersion), 7, kNow, 5));
  const auto answers = [&](std::initializer_list<std::string_view> lines) {
    std::string text = header;
    for (const std::string_view l : lines) text += std::string(l) + "\n";
    return text;
  };
  RecoveryHeader other_rules = header_of(std::string(kVersion), 7, kNow, 5);
  other_rules.rules += 1;
  const std::string menus = "riga 3\nriga s\ntasto\nriga 5\n";
  struct Case {
    std::string text;
    std::string why;
    bool offered = false;  // refused only once the player takes it
  };
  const std::vector<Case> cases = {
      {format_recovery_header(header_of("0.9.0", 7, kNow)) + "riga 3\n",
       "viene dalla versione 0.9.0 del programma"},
      {format_recovery_header(other_rules) + menus, "viene da un programma con altre regole"},
      {"spiraletto partita-in-corso 9\nversione 1.1.0\nseme 7\ninizio 2024-05-01T10:20:30Z\n",
       "è scritto in un altro formato"},
      {header.substr(0, 40), "l'intestazione è incompleta"},
      {"", "il file è vuoto"},
      {header + std::string(std::size_t{16} << 20, '\n'), "è più grande di qualunque partita"},
      {header + "riga " + std::string(std::size_t{16} << 20, 'A') + "\n",
       "è più grande di qualunque partita"},
      {header + "riga " + std::string(20000, 'A') + "\n", "la riga 12 è più lunga"},
      {header +
           [] {
             std::string empty;
             for (int i = 0; i < 100000; ++i) empty += "riga \n";
             return empty;
           }(),
       "ha più risposte di qualunque partita"},
      {answers({"riga 3", "riga s", "tasto", "riga 5", std::string_view("riga CA\0SA", 10)}),
       "la riga 16 è illeggibile"},
      {answers({"riga 3", "riga s", "tasto", "riga 5", "sgorbio"}), "la riga 16 è illeggibile"},
      {header + menus + "ripresa\n", "la sua ripresa aveva fermato il programma"},
      {answers({"riga 3", "riga s", "riga 5"}), "le sue risposte non riportano", true},
      {answers({"riga 3", "riga s"}), "le sue risposte non riportano", true},
      {header + menus + "punto 1 0 0 -\n" + "riga passo\n" + "punto 2 0 0 -\n",
       "le sue risposte non riportano", true},
      {header + menus + "punto 1 0 5 -\n", "le sue risposte non riportano", true},
      // Edited by hand to another level: offered as the header says, and set
      // aside once the replay chooses the level its answers choose.
      {format_recovery_header(header_of(std::string(kVersion), 7, kNow, 8)) + menus,
       "il livello dell'intestazione non è quello scelto nella partita", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    fs::create_directories(folder_);
    write_file(file_, c.text);
    EchoConsole live;
    live.answers({"", "", "3", "s", "", "5"});
    EXPECT_EQ(run(live), 0);
    const fs::path aside = folder_ / kAside;
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_TRUE(read_file(aside).starts_with(c.text));
    ASSERT_EQ(live.notices().size(), 1U);
    EXPECT_EQ(live.notices()[0].find("La partita interrotta non si può riprendere (" + c.why), 0U)
        << live.notices()[0];
    EXPECT_TRUE(live.notices()[0].ends_with(aside.string())) << live.notices()[0];
    EXPECT_EQ(live.transcript().find("Vuoi riprenderla") != std::string::npos, c.offered);
    // The game plays on and is kept in a file of its own.
    EXPECT_NE(live.screen().find("TURNO DI GIOCO: 0"), std::string::npos);
    EXPECT_TRUE(read_file(file_).starts_with("spiraletto partita-in-corso 3\n"));
    fs::remove(aside);
    fs::remove(file_);
  }
  // A second file set aside in the same second keeps the first one.
  write_file(file_, "");
  EchoConsole first;
  first.answer("");
  run(first);
  write_file(file_, "x");
  EchoConsole second;
  second.answer("");
  run(second);
  EXPECT_EQ(read_file(folder_ / kAside), "");
  EXPECT_EQ(read_file(folder_ / ("partita-in-corso-2." + std::string(kAside.substr(17)))), "x");
}

TEST_F(KeeperTest, ALastLineCutShortIsDroppedAndTheGameResumes) {
  interrupted_screen();
  const std::string whole = read_file(file_);
  write_file(file_, whole + "riga PAR");
  EchoConsole live;
  live.answers({"", "", "passo"});
  EXPECT_EQ(run(live), 0);
  EXPECT_NE(live.transcript().find("Vuoi riprenderla"), std::string::npos);
  EXPECT_TRUE(read_file(file_).starts_with(whole + "riga passo\n"));
}

TEST_F(KeeperTest, ASecondCopyNeitherOffersNorTouchesTheFirstOnesFile) {
  interrupted_screen();
  const std::string text = read_file(file_);
  const int held = ::open(file_.c_str(), O_RDWR | O_CLOEXEC);  // the first copy's lock
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  EchoConsole live;
  live.answers({"", "3", "s", "", "5", "passo", "u"});
  EXPECT_EQ(run(live), 0);
  ::close(held);
  EXPECT_EQ(live.transcript().find("Vuoi riprenderla"), std::string::npos);
  ASSERT_EQ(live.notices().size(), 1U);
  EXPECT_EQ(live.notices()[0],
            "Un'altra copia di Spiraletto sta giocando: in questa le partite interrotte non si "
            "potranno riprendere.");
  EXPECT_EQ(read_file(file_), text);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(KeeperTest, AGameBegunWhileAnotherCopysGameIsInProgressIsNotKept) {
  EchoConsole live;
  live.answers({"", "3", "s", "", "5", "passo", "u"});
  const std::string other = "the other copy's game\n";
  live.at_read = [&] {  // the other copy begins its game while this one is at the main menu
    if (live.screen().ends_with("SCEGLI L'OPZIONE O IL LIVELLO CHE PREFERISCI: ")) {
      fs::create_directories(folder_);
      write_file(file_, other);
    }
  };
  EXPECT_EQ(run(live), 0);
  ASSERT_EQ(live.notices().size(), 1U);
  EXPECT_EQ(live.notices()[0],
            "Questa partita non si potrà riprendere se si interrompe: un'altra copia di "
            "Spiraletto ha una partita in corso.");
  EXPECT_EQ(read_file(file_), other);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// ---- every way into a game, cut anywhere ------------------------------------

// The ways into a game, each a whole script from the intro to the question
// to play again after the game under test; the computer always passes, so
// the player's pass ends a game.
enum class Way { First, AfterNuovo, AfterPlayAgain, Day, Practice, PracticeAfterDay, AfterResumed };
// Where the game under test is cut: at its first screen, between its word
// and its positions, a turn later, at its end (the question to play again).
enum class CutAt { FirstScreen, MidPositions, NextTurn, End };

constexpr std::int64_t kDayNoon = 1797508800;  // 2026-12-17T12:00:00Z
constexpr std::uint32_t kDay = 20261217;

std::string way_name(Way way) {
  constexpr const char* kNames[] = {"TheFirstGame",     "AfterNuovo", "AfterPlayingAgain",
                                    "TheDaysGame",      "Practice",   "PracticeAfterTheDaysGame",
                                    "AfterAResumedGame"};
  return kNames[static_cast<int>(way)];
}
std::string cut_name(CutAt cut) {
  constexpr const char* kNames[] = {"AtItsFirstScreen", "MidPositions", "ATurnLater", "AtItsEnd"};
  return kNames[static_cast<int>(cut)];
}

class WaysInTest : public KeeperTest, public ::testing::WithParamInterface<std::pair<Way, CutAt>> {
 protected:
  static void word(EchoConsole& live) {
    live.answer([](std::string_view screen) {
      return testing::first_playable_word(testing::read_screen(screen));
    });
  }
  static bool of_the_day(Way way) {
    return way == Way::Day || way == Way::Practice || way == Way::PracticeAfterDay;
  }
  static PlayOptions options(Way way) {
    PlayOptions play;
    play.today = of_the_day(way);
    return play;
  }
  static GameDependencies dependencies(Way way) {
    GameDependencies needs;
    if (!of_the_day(way)) return needs;
    needs.clock = [] { return kDayNoon; };
    if (way == Way::Practice) {
      needs.day_games = [](std::uint32_t day) -> std::optional<GameRecord> {
        GameRecord played;
        played.day = day;
        played.strict = true;
        played.level = day_level(day);
        return played;
      };
    }
    return needs;
  }
  // A game cut after its first word, left for the next start.
  void cut_game_before() {
    EchoConsole live;
    live.answers({"", "3", "s", "", "5"});
    word(live);
    testing::StarvedRandom rng;
    run(live, rng);
    ASSERT_TRUE(fs::exists(file_));
  }
  // The answers of the whole script of `way`.
  static void script(EchoConsole& live, Way way) {
    live.answer("");  // the intro
    const auto enter = [&](const char* level) { live.answers({"3", "s", "", level}); };
    switch (way) {
      case Way::First:
        break;
      case Way::AfterNuovo:
        enter("5");
        word(live);
        live.answer("nuovo");
        break;
      case Way::AfterPlayAgain:
        enter("5");
        live.answers({"passo", "s"});
        break;
      case Way::Day:
        break;
      case Way::Practice:
        live.answer("s");  // the day's game is in the record: practice
        break;
      case Way::PracticeAfterDay:
        enter("");  // the day's line
        live.answers({"passo", "s", "s"});
        break;
      case Way::AfterResumed:
        live.answers({"", "nuovo"});  // the game cut before, resumed and given up
        break;
    }
    const bool day = way == Way::Day || way == Way::Practice || way == Way::PracticeAfterDay;
    enter(day ? "" : "4");
    word(live);
    word(live);
    live.answers({"passo", "N"});
  }
  struct Screen {
    std::string text;
    std::string colours;
  };
  // The script played straight: the screen at every read.
  std::vector<Screen> straight(Way way) {
    if (way == Way::AfterResumed) cut_game_before();
    EchoConsole live;
    script(live, way);
    std::vector<Screen> screens;
    live.at_read = [&] { screens.push_back({without_bells(live.screen()), live.colours()}); };
    testing::StarvedRandom rng;
    EXPECT_EQ(run(live, rng, testing::kSeed, options(way), dependencies(way)), 0);
    EXPECT_FALSE(fs::exists(file_));
    return screens;
  }
  // The read at which the game under test is cut.
  static std::size_t cut_read(const std::vector<Screen>& screens, CutAt cut) {
    std::size_t menu = 0;  // the last colour menu's read: the game under test follows
    for (std::size_t k = 0; k < screens.size(); ++k) {
      if (screens[k].text.find("MENU DEI COLORI") != std::string::npos) menu = k;
    }
    std::vector<std::size_t> prompts;
    std::size_t positions = 0;
    for (std::size_t k = menu; k < screens.size(); ++k) {
      if (screens[k].text.ends_with("QUALE PAROLA VUOI INSERIRE? ")) prompts.push_back(k);
      if (positions == 0 && screens[k].text.ends_with("SEPARATE DA SPAZI:  ")) positions = k;
    }
    switch (cut) {
      case CutAt::FirstScreen:
        return prompts.at(0);
      case CutAt::MidPositions:
        return positions;
      case CutAt::NextTurn:
        return prompts.at(1);
      case CutAt::End:
        break;
    }
    return screens.size() - 1;
  }
};

// Cut at any point of a game entered any way, the game is offered and
// resumed on the screen it stood at, as the game played straight shows it.
TEST_P(WaysInTest, ResumesOnTheScreenThatTheGamePlayedStraightShows) {
  const auto [way, cut] = GetParam();
  const std::vector<Screen> screens = straight(way);
  const std::size_t at = cut_read(screens, cut);
  ASSERT_GT(at, 0U);
  const int last_record = static_cast<int>(records_.size()) - 1;  // the game under test's
  fs::remove_all(folder_);
  records_.clear();

  if (way == Way::AfterResumed) cut_game_before();
  {
    // Cut at a read, or (at the end) after the last answer, as the record
    // line is about to be written.
    EchoConsole live;
    script(live, way);
    live.at_read = [&] {
      if (static_cast<std::size_t>(live.reads()) == at) throw EndOfInput{};
    };
    if (cut == CutAt::End) cut_at_record_ = last_record;
    testing::StarvedRandom rng;
    EXPECT_EQ(run(live, rng, testing::kSeed, options(way), dependencies(way)), 0);
    cut_at_record_ = -1;
  }
  ASSERT_TRUE(fs::exists(file_));
  const std::size_t recorded = records_.size();
  EchoConsole live;
  live.answers({"", ""});  // the intro, the offer taken; then no more input
  testing::StarvedRandom rng;
  EXPECT_EQ(run(live, rng, testing::kSeed, options(way), dependencies(way)), 0);
  EXPECT_NE(live.transcript().find("Vuoi riprenderla"), std::string::npos);
  EXPECT_TRUE(live.notices().empty()) << live.notices().front();
  std::string resumed(live.screen());
  resumed.pop_back();  // the line break of the program's end
  EXPECT_EQ(without_bells(resumed), screens[at].text);
  EXPECT_EQ(live.colours(), screens[at].colours);
  // Cut at its end, the game is recorded as it resumes; else not yet.
  EXPECT_EQ(records_.size(), recorded + (cut == CutAt::End ? 1 : 0));
}

std::vector<std::pair<Way, CutAt>> every_way_and_cut() {
  std::vector<std::pair<Way, CutAt>> cases;
  for (const Way way : {Way::First, Way::AfterNuovo, Way::AfterPlayAgain, Way::Day, Way::Practice,
                        Way::PracticeAfterDay, Way::AfterResumed}) {
    for (const CutAt cut : {CutAt::FirstScreen, CutAt::MidPositions, CutAt::NextTurn, CutAt::End}) {
      cases.emplace_back(way, cut);
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryWayIn, WaysInTest, ::testing::ValuesIn(every_way_and_cut()),
                         [](const auto& info) {
                           return way_name(info.param.first) + "_Cut" + cut_name(info.param.second);
                         });

}  // namespace
}  // namespace spiraletto
