// Every call of the durable layer failing in turn, as the game in progress
// and the record make them: the game goes on, the player is told of any
// loss, a cut right after resumes at the last answer kept, and the record
// never holds a game twice.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "flow/flow.h"
#include "game/random.h"
#include "record/record.h"
#include "recovery/echo_console.h"
#include "recovery/recovery.h"
#include "storage/storage.h"

namespace spiraletto {
namespace {

namespace fs = std::filesystem;
using testing::EchoConsole;

constexpr std::int64_t kNow = 1714558830;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Fails the call numbered `fail_at` (from 0) with `error`, once; counts the
// calls and names them.
struct Injector {
  int fail_at = -1;
  int error = 0;
  std::vector<storage::Call> calls;

  void install() {
    storage::set_fault_hook([this](storage::Call call) {
      const int at = static_cast<int>(calls.size());
      calls.push_back(call);
      return at == fail_at ? error : 0;
    });
  }
  ~Injector() { storage::set_fault_hook({}); }
};

class FaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    std::string name = (fs::temp_directory_path() / "spiraletto-faults-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    root_ = name;
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path folder() const { return root_ / "state" / "spiraletto"; }
  fs::path file() const { return folder() / kRecoveryFile; }
  fs::path record() const { return folder() / "partite"; }

  int run(EchoConsole& live) {
    GlibcRandom rng;
    Recovery recovery(folder().string(), live, "1.1.0", [] { return kNow; });
    const RecordSink sink =
        file_record_sink(RecordPlace{.enabled = true, .path = record().string()});
    return run_program(
        recovery, rng, [] { return testing::kSeed; }, sink);
  }

  // One game given up with "nuovo" (a record line), then a second cut
  // short after a word and a pass.  Gives the screens at each read, the
  // last one the screen at the cut.
  std::vector<std::string> play(EchoConsole& live) {
    live.answers({"", "3", "s", "", "5"});
    live.answer([](std::string_view screen) {
      return testing::first_playable_word(testing::read_screen(screen));
    });
    live.answers({"nuovo", "3", "s", "", "5"});
    live.answer([](std::string_view screen) {
      return testing::first_playable_word(testing::read_screen(screen));
    });
    live.answer("passo");
    std::vector<std::string> screens;
    live.at_read = [&] { screens.emplace_back(live.screen()); };
    EXPECT_EQ(run(live), 0);
    std::string cut(live.screen());
    cut.pop_back();  // the line break of the program's end
    screens.push_back(cut);
    return screens;
  }

  fs::path root_;
};

TEST_F(FaultTest, EveryCallFailingInTurnLosesAtMostTheAnswerItKeptAndSaysSo) {
  std::size_t calls = 0;
  std::size_t all = 0;  // the second game's answers, all kept when nothing fails
  {
    Injector counting;
    counting.install();
    EchoConsole live;
    play(live);
    calls = counting.calls.size();
    EXPECT_TRUE(live.notices().empty());
    const auto parsed = parse_recovery(read_file(file()), "1.1.0", rules_identity());
    ASSERT_TRUE(std::holds_alternative<RecoveryLog>(parsed));
    all = std::get<RecoveryLog>(parsed).answers.size();
  }
  ASSERT_GE(all, 6U);
  ASSERT_GT(calls, 20U);
  fs::remove_all(root_ / "state");

  for (const int error : {ENOSPC, EIO, EROFS, ENOLCK}) {
    for (std::size_t at = 0; at < calls; ++at) {
      Injector faults;
      faults.fail_at = static_cast<int>(at);
      faults.error = error;
      faults.install();
      EchoConsole live;
      const std::vector<std::string> screens = play(live);
      storage::set_fault_hook({});
      const std::string where = std::string(storage::call_name(faults.calls.at(at))) + " #" +
                                std::to_string(at) + " failing with " + std::strerror(error);
      SCOPED_TRACE(where);
      const bool told = !live.notices().empty();

      // The record: the game given up once, or a word that it was not.
      int lines = 0;
      std::string why;
      read_lines(
          record().string(), [&](std::string_view) { ++lines; }, why);
      EXPECT_LE(lines, 1);
      if (lines == 0) {
        ASSERT_TRUE(told);
        EXPECT_NE(live.notices()[0].find("Partita non registrata"), std::string::npos)
            << live.notices()[0];
      }

      // The game in progress: the answers kept are the first ones given,
      // all but the last at worst, and anything less is told.
      std::size_t kept = 0;
      if (fs::exists(file())) {
        const auto parsed = parse_recovery(read_file(file()), "1.1.0", rules_identity());
        ASSERT_TRUE(std::holds_alternative<RecoveryLog>(parsed)) << std::get<std::string>(parsed);
        kept = std::get<RecoveryLog>(parsed).answers.size();
      }
      if (kept < all) {
        EXPECT_TRUE(told);
      }
      if (kept == 0) {
        fs::remove_all(root_ / "state");
        continue;
      }
      EXPECT_GE(kept, all - 1);

      // A cut right after: the next start offers the game and resumes it
      // at the last answer kept.
      EchoConsole again;
      again.answers({"", ""});
      EXPECT_EQ(run(again), 0);
      std::string resumed(again.screen());
      resumed.pop_back();
      EXPECT_NE(again.transcript().find("Vuoi riprenderla"), std::string::npos);
      EXPECT_EQ(resumed, screens.at(screens.size() - 1 - all + kept));
      fs::remove_all(root_ / "state");
    }
  }
}

// File systems without hard links or without locks: the game is kept all
// the same, and a missing lock is said once.
TEST_F(FaultTest, WithoutHardLinksOrLocksTheGameIsStillKept) {
  struct Case {
    storage::Call call;
    int error;
    bool told;
  };
  const std::vector<Case> cases = {
      {storage::Call::Link, EPERM, false},
      {storage::Call::Link, EOPNOTSUPP, false},
      {storage::Call::Lock, ENOLCK, true},
      {storage::Call::Lock, EOPNOTSUPP, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(storage::call_name(c.call)) + " failing with " +
                 std::strerror(c.error));
    storage::set_fault_hook([&](storage::Call call) { return call == c.call ? c.error : 0; });
    EchoConsole live;
    const std::vector<std::string> screens = play(live);
    EchoConsole again;
    again.answers({"", ""});
    EXPECT_EQ(run(again), 0);
    storage::set_fault_hook({});
    std::string resumed(again.screen());
    resumed.pop_back();
    EXPECT_EQ(resumed, screens.back());
    const std::vector<std::string>& notices = live.notices();
    if (c.told) {
      ASSERT_EQ(notices.size(), 1U);  // once, for both games
      EXPECT_NE(notices[0].find("non permette di bloccare i file: si gioca lo stesso"),
                std::string::npos)
          << notices[0];
    } else {
      EXPECT_TRUE(notices.empty()) << notices[0];
    }
    // No hidden file is left behind.
    for (const auto& entry : fs::directory_iterator(folder())) {
      EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    }
    fs::remove_all(root_ / "state");
  }
}

// Nothing piles up: hidden temporaries that no copy holds are removed at
// start (a held one stays), and of the files set aside the 10 newest stay.
TEST_F(FaultTest, LeftoversAreClearedAtStart) {
  fs::create_directories(folder());
  const auto touch = [&](const std::string& name) { std::ofstream(folder() / name) << "x"; };
  touch(".partita-in-corso.AbC123");
  touch(".partita-in-corso.HeLd00");
  const int held = ::open((folder() / ".partita-in-corso.HeLd00").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  touch(".partita-in-corso.toolong1");  // not a name the game makes
  for (int day = 10; day < 22; ++day) {
    touch("partita-in-corso.202404" + std::to_string(day) + "T102030Z");
  }
  touch("partita-in-corso-2.20240421T102030Z");
  touch("partita-in-corso");  // unreadable: set aside as the newest
  EchoConsole live;
  live.answer("");
  EXPECT_EQ(run(live), 0);
  ::close(held);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  const std::vector<std::string> expected = {
      ".partita-in-corso.HeLd00",
      ".partita-in-corso.toolong1",
      "partita-in-corso-2.20240421T102030Z",
      "partita-in-corso.20240414T102030Z",
      "partita-in-corso.20240415T102030Z",
      "partita-in-corso.20240416T102030Z",
      "partita-in-corso.20240417T102030Z",
      "partita-in-corso.20240418T102030Z",
      "partita-in-corso.20240419T102030Z",
      "partita-in-corso.20240420T102030Z",
      "partita-in-corso.20240421T102030Z",
      "partita-in-corso.20240501T102030Z",
  };
  EXPECT_EQ(names, expected);
}

// A cut (the program stopped dead) at every call from the record's line to
// the removal of the file of the game, for a game played to its end and for
// one given up at the offer of a later start; then a new start that answers
// whatever it is asked: the record holds the game once, whichever call the
// cut came at.
TEST_F(FaultTest, ACutAnywhereFromTheRecordToTheFilesRemovalRecordsTheGameOnce) {
  struct Cut {};
  // Counts the calls, and from `cut_at` on throws at that one call.
  struct Cutter {
    int cut_at = -1;
    int calls = 0;
    int first_of_record = -1;  // the first call made for the record
    bool recording = false;
    Cutter() {
      storage::set_fault_hook([this](storage::Call) {
        if (recording && first_of_record < 0) first_of_record = calls;
        if (calls++ == cut_at) throw Cut{};
        return 0;
      });
    }
    ~Cutter() { storage::set_fault_hook({}); }
  };
  const auto start = [&](EchoConsole& live, Cutter* cutter) {
    Recovery recovery(
        folder().string(), live, "1.1.0", [] { return kNow; }, record().string());
    const RecordSink file_sink =
        file_record_sink(RecordPlace{.enabled = true, .path = record().string()});
    const RecordSink sink = [&](const GameRecord& game) {
      if (cutter != nullptr) cutter->recording = true;
      return file_sink(game);
    };
    testing::StarvedRandom rng;  // it always passes: the player's pass ends the game
    try {
      run_program(
          recovery, rng, [] { return testing::kSeed; }, sink);
    } catch (const Cut&) {
    }
  };
  // Whatever is asked: the offer taken, the question to play again "N", no
  // new game.
  const auto answer_all = [](EchoConsole& live) {
    live.answer("");
    for (int i = 0; i < 4; ++i) {
      live.answer([](std::string_view screen) -> std::vector<std::string> {
        if (screen.ends_with("(S/n) ")) return {""};
        if (screen.find("VUOI GIOCARE DI NUOVO?") != std::string_view::npos) return {"N"};
        return {};
      });
    }
  };
  const auto record_lines = [&] {
    std::vector<std::string> lines;
    std::string why;
    read_lines(
        record().string(), [&](std::string_view line) { lines.emplace_back(line); }, why);
    return lines;
  };
  struct Case {
    const char* how;
    bool before = false;  // a game cut short after a word, left for the start
    std::vector<std::string_view> answers;
  };
  const std::vector<Case> cases = {
      {"played to its end", false, {"", "3", "s", "", "4", "passo", "N"}},
      {"given up at the offer", true, {"", "n"}},
  };
  const auto prepare = [&](const Case& c) {
    fs::remove_all(root_ / "state");
    if (!c.before) return;
    EchoConsole first;
    first.answers({"", "3", "s", "", "4"});
    first.answer([](std::string_view screen) {
      return testing::first_playable_word(testing::read_screen(screen));
    });
    start(first, nullptr);
    ASSERT_TRUE(fs::exists(file()));
  };
  const auto cut_run = [&](const Case& c, Cutter& cutter) {
    EchoConsole live;
    for (const std::string_view answer : c.answers) live.answer(std::string(answer));
    start(live, &cutter);
  };
  for (const Case& c : cases) {
    int first = 0;
    int calls = 0;
    {
      prepare(c);
      Cutter counting;
      cut_run(c, counting);
      ASSERT_GE(counting.first_of_record, 0) << c.how;
      first = counting.first_of_record;
      calls = counting.calls;
      EXPECT_EQ(record_lines().size(), 1U) << c.how;
      EXPECT_FALSE(fs::exists(file())) << c.how;
    }
    for (int at = first; at < calls; ++at) {
      SCOPED_TRACE(std::string(c.how) + ", cut at call " + std::to_string(at - first) +
                   " of the record's and after");
      prepare(c);
      {
        Cutter cutter;
        cutter.cut_at = at;
        cut_run(c, cutter);
      }
      EchoConsole next;
      answer_all(next);
      start(next, nullptr);
      EXPECT_EQ(record_lines().size(), 1U);
      EXPECT_FALSE(fs::exists(file()));
    }
  }
}

}  // namespace
}  // namespace spiraletto
