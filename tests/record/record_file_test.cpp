#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

TEST_F(RecordFileTest, APlaceThatCannotBeWrittenSaysWhy) {
  put(root / "file", "not a folder");
  fs::create_directory(root / "folder");
  fs::create_symlink(root / "file", root / "link");
  struct Row {
    fs::path path;
    std::string reason;
  };
  const std::vector<Row> rows = {
      {root / "file" / "spiraletto" / "partite", "una parte del percorso non e' una cartella"},
      {root / "folder", "al suo posto c'e' una cartella"},
      {root / "link", "e' un collegamento simbolico, che non viene seguito"},
      {"/dev/full", "disco pieno"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(append_line(row.path, "line\n"), row.reason + " (" + row.path.string() + ")");
  }
  EXPECT_EQ(contents(root / "file"), "not a folder");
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
  const std::string huge(200000, 'x');  // longer than the reading buffer
  put(path, "one\n\r\n" + huge + "\nlast without end");
  const std::vector<std::string> lines = lines_of(path);
  ASSERT_EQ(lines.size(), 4U);
  EXPECT_EQ(lines[0], "one");
  EXPECT_EQ(lines[1], "\r");
  EXPECT_EQ(lines[2], huge.substr(0, kMaxLineBytes + 1));
  EXPECT_EQ(lines[3], "last without end");
}

TEST_F(RecordFileTest, AMissingFileIsNoGamesAndAFolderCannotBeRead) {
  std::string why;
  const auto ignore = [](std::string_view) {};
  EXPECT_EQ(read_lines(root / "none", ignore, why), ReadStatus::Missing);
  EXPECT_EQ(read_lines("/dev/null/partite", ignore, why), ReadStatus::Missing);
  EXPECT_EQ(read_lines(root, ignore, why), ReadStatus::Failed);
  EXPECT_EQ(why, "al suo posto c'e' una cartella");
}

TEST_F(RecordFileTest, TheSinkOfTheProgram) {
  GameRecord record;
  record.best_word = "CASA";
  const RecordPlace off = record_place("0", root.c_str(), nullptr);
  EXPECT_FALSE(file_record_sink(off));  // records nothing, so it is not even there
  const RecordPlace homeless = record_place(nullptr, nullptr, nullptr);
  EXPECT_EQ(file_record_sink(homeless)(record), std::string(kNoHome));
  const RecordPlace place = record_place(nullptr, root.c_str(), nullptr);
  EXPECT_EQ(file_record_sink(place)(record), std::nullopt);
  EXPECT_EQ(contents(*place.path), format_record(record));
}

}  // namespace
}  // namespace spiraletto
