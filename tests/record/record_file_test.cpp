#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "record/record.h"

namespace spiraletto {
namespace {

namespace fs = std::filesystem;

// A private folder for each test, removed afterwards.
class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "spiraletto-record-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    old_mask = ::umask(022);
  }
  void TearDown() override {
    ::umask(old_mask);
    fs::remove_all(root);
  }

  static std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void put(const fs::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::vector<std::string> lines_of(const fs::path& path) {
    std::vector<std::string> lines;
    std::string why;
    const ReadStatus status = read_lines(
        path, [&lines](std::string_view line) { lines.emplace_back(line); }, why);
    EXPECT_EQ(status, ReadStatus::Read) << why;
    return lines;
  }
  static mode_t mode_of(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
  }

  fs::path root;
  mode_t old_mask = 0;
};

TEST_F(RecordFileTest, CreatesPrivateFoldersAndFileAndOnlyAppends) {
  const fs::path state = root / "no" / "state";
  const fs::path path = state / "spiraletto" / "partite";
  EXPECT_EQ(append_line(path, "prima\n"), std::nullopt);
  EXPECT_EQ(append_line(path, "seconda\n"), std::nullopt);
  EXPECT_EQ(contents(path), "prima\nseconda\n");
  EXPECT_EQ(mode_of(root / "no"), 0700U);
  EXPECT_EQ(mode_of(state / "spiraletto"), 0700U);
  EXPECT_EQ(mode_of(path), 0600U);
  // A file of the player's own is appended to as it is: mode and lines kept.
  ::chmod(path.c_str(), 0640);
  EXPECT_EQ(append_line(path, "terza\n"), std::nullopt);
  EXPECT_EQ(contents(path), "prima\nseconda\nterza\n");
  EXPECT_EQ(mode_of(path), 0640U);
}

TEST_F(RecordFileTest, ALastLineCutShortCostsOnlyThatLine) {
  const fs::path path = root / "partite";
  put(path, "whole\ncut sh");
  EXPECT_EQ(append_line(path, "next\n"), std::nullopt);
  EXPECT_EQ(lines_of(path), (std::vector<std::string>{"whole", "cut sh", "next"}));
}

// A game's line written again (a cut before the file of the game in
// progress went, a second copy, a replayed end) is written once: its
// identity is looked for in the record's last 64 KiB.
TEST_F(RecordFileTest, AGamesLineIsWrittenOnceByItsIdentity) {
  const fs::path path = root / "partite";
  GameRecord game;
  game.time = 1714567890;
  game.identity = 0x1234abcd5678ef90ULL;
  GameRecord other = game;
  other.identity = 0x1234abcd5678ef91ULL;
  const std::string line = format_record(game);
  EXPECT_EQ(record_holds(path, game.identity), false);  // no record yet
  for (int i = 0; i < 3; ++i) EXPECT_EQ(append_line(path, line, game.identity), std::nullopt);
  EXPECT_EQ(append_line(path, format_record(other), other.identity), std::nullopt);
  EXPECT_EQ(append_line(path, line, game.identity), std::nullopt);
  EXPECT_EQ(contents(path), line + format_record(other));
  EXPECT_EQ(record_holds(path, game.identity), true);
  // Lines without an identity, or cut short before theirs ends, are no game's.
  put(path, "1\tx\n" + line.substr(0, line.find(format_identity(game.identity)) + 10));
  EXPECT_EQ(record_holds(path, game.identity), false);
  // The identity as a field other than the last is no identity either.
  put(path, "\t" + format_identity(game.identity) + "\tx\n");
  EXPECT_EQ(record_holds(path, game.identity), false);
  // In its own field, with the fields that came after it, it is the game's.
  put(path, std::string(kIdentityField - 1, '\t') + format_identity(game.identity) + "\t-\t-\n");
  EXPECT_EQ(record_holds(path, game.identity), true);
  // Past the tail searched, the line is written again: no game is resumed
  // after hundreds of others were recorded.
  put(path, line + std::string(kIdentityTail, '\n'));
  EXPECT_EQ(record_holds(path, game.identity), false);
  // A tail that starts with the line whole (the file no longer than the tail).
  put(path, line);
  EXPECT_EQ(record_holds(path, game.identity), true);
  // A line that starts right where the tail does, after another's end, is
  // whole; one byte later it is cut, and no game's.
  const std::string after(kIdentityTail - line.size(), '\n');
  put(path, "1\tx\n" + line + after);
  EXPECT_EQ(record_holds(path, game.identity), true);
  put(path, "1\tx\n" + line + after + "\n");
  EXPECT_EQ(record_holds(path, game.identity), false);
}

// Every kind of place the record's path can lead to, read (--statistiche)
// and written (a game's line): one rule both ways.  A link is followed; what
// is not a regular file is refused at once, in the same words both ways.
TEST_F(RecordFileTest, EveryKindOfPlaceGetsOneRuleBothWays) {
  put(root / "file", "old\n");
  fs::create_directory(root / "elsewhere");
  put(root / "elsewhere" / "target", "old\n");
  fs::create_symlink(root / "elsewhere" / "target", root / "link");
  fs::create_symlink(root / "elsewhere" / "to-come", root / "link-to-come");
  ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);
  fs::create_symlink(root / "fifo", root / "link-to-fifo");
  fs::create_directory(root / "folder");
  const fs::path socket_path = root / "socket";
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socket_path.string().copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  put(root / "a-file", "");

  struct Row {
    fs::path path;
    std::string refusal;             // empty: read and written
    std::vector<std::string> lines;  // what reading hands on first
  };
  const std::vector<Row> rows = {
      {root / "file", "", {"old"}},
      {root / "link", "", {"old"}},
      {root / "link-to-come", "", {}},  // nothing yet; writing makes the file
      {root / "fifo", "al suo posto c'è una pipe con nome", {}},
      {root / "link-to-fifo", "al suo posto c'è una pipe con nome", {}},
      {root / "folder", "al suo posto c'è una cartella", {}},
      {"/dev/null", "al suo posto c'è un dispositivo", {}},
      {socket_path, "al suo posto c'è un socket", {}},
  };
  ::alarm(60);  // a place that makes either way wait fails the test, not the run
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    std::vector<std::string> lines;
    std::string why;
    const ReadStatus status = read_lines(
        row.path, [&lines](std::string_view line) { lines.emplace_back(line); }, why);
    const std::optional<AppendFailure> failure = append_line(row.path, "new\n");
    if (row.refusal.empty()) {
      EXPECT_EQ(status, row.lines.empty() ? ReadStatus::Missing : ReadStatus::Read) << why;
      EXPECT_EQ(lines, row.lines);
      EXPECT_EQ(failure, std::nullopt);
      EXPECT_EQ(lines_of(row.path).back(), "new");
    } else {
      EXPECT_EQ(status, ReadStatus::Failed);
      EXPECT_EQ(why, row.refusal);
      EXPECT_EQ(failure, (AppendFailure{false, row.refusal + " (" + row.path.string() + ")"}));
    }
  }
  ::alarm(0);
  ::close(listener);
  // Links stay links, and lead where the lines went.
  EXPECT_TRUE(fs::is_symlink(root / "link"));
  EXPECT_EQ(contents(root / "elsewhere" / "target"), "old\nnew\n");
  EXPECT_EQ(contents(root / "elsewhere" / "to-come"), "new\n");
  EXPECT_EQ(mode_of(root / "elsewhere" / "to-come"), 0600U);

  // A path through a file: nothing to read, nothing can be written.
  const fs::path through = root / "a-file" / "spiraletto" / "partite";
  std::string why;
  EXPECT_EQ(read_lines(
                through, [](std::string_view) {}, why),
            ReadStatus::Missing);
  EXPECT_EQ(append_line(through, "new\n"),
            (AppendFailure{
                false, "una parte del percorso non è una cartella (" + through.string() + ")"}));
  EXPECT_EQ(contents(root / "a-file"), "");
}

// A write stopped short (here by a limit on file sizes) names the true
// cause, and the line cut short costs no later line.
TEST_F(RecordFileTest, AWriteStoppedShortSaysWhyAndSpoilsOnlyItsLine) {
  const fs::path path = root / "partite";
  put(path, "old\n");
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 8;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::optional<AppendFailure> failure = append_line(path, "a long line\n");
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(failure, (AppendFailure{false, "file troppo grande (" + path.string() + ")"}));
  EXPECT_EQ(append_line(path, "next\n"), std::nullopt);
  EXPECT_EQ(lines_of(path), (std::vector<std::string>{"old", "a lo", "next"}));
}

TEST_F(RecordFileTest, TwoProgramsAppendingAtOnceKeepEveryLineWhole) {
  const fs::path path = root / "spiraletto" / "partite";
  constexpr int kEach = 1000;
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  std::vector<pid_t> children;
  for (const char writer : {'A', 'B'}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(start[1]);
      char go = 0;
      (void)!::read(start[0], &go, 1);  // both start together
      for (int i = 0; i < kEach; ++i) {
        const std::string line =
            std::string(1, writer) + "\t" + std::to_string(i) + "\t" + std::string(200, writer);
        if (append_line(path, line + "\n")) ::_exit(1);
      }
      ::_exit(0);
    }
    children.push_back(child);
  }
  ::close(start[0]);
  ::close(start[1]);  // end of file: both children go
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::vector<std::string> lines = lines_of(path);
  ASSERT_EQ(lines.size(), 2U * kEach);
  int next[2] = {0, 0};
  for (const std::string& line : lines) {
    const int writer = line[0] == 'A' ? 0 : 1;
    const std::string tail(200, line[0]);
    ASSERT_EQ(line, line.substr(0, 1) + "\t" + std::to_string(next[writer]) + "\t" + tail);
    ++next[writer];  // each program's lines whole and in its own order
  }
  EXPECT_EQ(next[0], kEach);
  EXPECT_EQ(next[1], kEach);
}

TEST_F(RecordFileTest, ReadingHandsOnEveryLineAndCutsOverlongOnes) {
  const fs::path path = root / "partite";
  const std::string huge(200000, 'x');   // longer than the reading buffer
  const std::string filler(65000, 'f');  // puts the next line across the buffer's end
  const std::string longest(kMaxLineBytes, 'y');
  put(path, "one\r\n\r\n" + filler + "\n" + longest + "\r\n" + huge + "\nlast without end");
  const std::vector<std::string> lines = lines_of(path);
  ASSERT_EQ(lines.size(), 6U);
  EXPECT_EQ(lines[0], "one");  // a "\r" before "\n" belongs to the line end
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], filler.substr(0, kMaxLineBytes + 1));
  EXPECT_EQ(lines[3], longest);  // whole, though its "\r" made it one byte too long
  EXPECT_EQ(lines[4], huge.substr(0, kMaxLineBytes + 1));
  EXPECT_EQ(lines[5], "last without end");
}

TEST_F(RecordFileTest, TheSinkOfTheProgram) {
  GameRecord record;
  record.time = 1714567890;
  record.best_word = "CASA";
  const RecordPlace off = record_place("0", root.c_str(), nullptr);
  EXPECT_FALSE(file_record_sink(off));  // records nothing, so it is not even there
  const RecordPlace homeless = record_place(nullptr, nullptr, nullptr);
  EXPECT_EQ(file_record_sink(homeless)(record),
            "Partita non registrata: né XDG_STATE_HOME né HOME indicano una cartella.");
  const RecordPlace place = record_place(nullptr, root.c_str(), nullptr);
  const RecordSink sink = file_record_sink(place);
  // Times that no line can hold: the clock's -1, and past the year 9999.
  for (const std::int64_t time : {std::int64_t{-1}, std::int64_t{253402300800}}) {
    GameRecord untimely = record;
    untimely.time = time;
    EXPECT_EQ(sink(untimely),
              "Partita non registrata: l'orologio del sistema non dà una data valida.");
  }
  EXPECT_FALSE(fs::exists(*place.path));
  EXPECT_EQ(sink(record), std::nullopt);
  EXPECT_EQ(contents(*place.path), format_record(record));
}

// The notice says what is true: a line refused is not recorded; a line that
// reached the file but whose fsync failed is there, perhaps not yet on disk.
TEST(RecordNotice, SaysWhatBecameOfTheLine) {
  EXPECT_EQ(failure_notice({false, "disco pieno (/r)"}),
            "Partita non registrata: disco pieno (/r).");
  EXPECT_EQ(failure_notice({true, "errore di lettura o scrittura sul disco (/r)"}),
            "Partita scritta nel registro, ma forse non ancora al sicuro sul disco: errore di "
            "lettura o scrittura sul disco (/r).");
}

// The day's game is held by one copy at a time: the lock is the open file's.
TEST(DayHold, OneCopyHoldsTheDay) {
  const fs::path root =
      fs::temp_directory_path() / ("spiraletto-day-hold-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const std::string path = (root / "spiraletto" / "partite").string();
  EXPECT_EQ(hold_day(path), DayHold::Held);
  EXPECT_EQ(hold_day(path), DayHold::Elsewhere);
  fs::remove_all(root);
}

}  // namespace
}  // namespace spiraletto
