// Games kept by the real keeper in a temporary folder, played in process
// with a console that answers from a script.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "flow/flow.h"
#include "flow/game_fixture.h"
#include "game/random.h"
#include "record/record.h"
#include "recovery/recovery.h"

namespace spiraletto::testing {

namespace fs = std::filesystem;

inline constexpr std::int64_t kNow = 1714558830;

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void write_file(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Hears a game as the real keeper does, in memory: what it was told.
class MemoryKeeper final : public GameKeeper {
 public:
  std::optional<KeptGame> offered;  // what kept_game gives
  std::optional<KeptGame> kept;     // the last game dealt, with its events
  std::vector<std::string> refused;
  int ends = 0;

  std::optional<KeptGame> kept_game() override { return std::exchange(offered, std::nullopt); }
  void refuse(const std::string& why) override { refused.push_back(why); }
  void began(const KeptGame& game) override { kept = game; }
  void event(const GameEvent& event) override {
    if (kept) kept->events.push_back(event);
  }
  void ended() override { ++ends; }
  bool keeping() const override { return true; }
  std::vector<std::string> notices() override { return {}; }
};

// A temporary folder with a state folder in it, the keeper's and the
// record's.
class KeeperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    std::string name = (fs::temp_directory_path() / "spiraletto-keeper-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    root_ = name;
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path folder(std::string_view name = "a") const { return root_ / name / "spiraletto"; }
  fs::path file(std::string_view name = "a") const { return folder(name) / kRecoveryFile; }
  fs::path record(std::string_view name = "a") const { return folder(name) / "partite"; }

  // The program with the real keeper of `name`'s folder, from the intro.
  void run(GameConsole& console, std::string_view name = "a") {
    GlibcRandom rng;
    Recovery keeper(
        folder(name).string(), [] { return kNow; }, record(name).string());
    const RecordSink sink =
        file_record_sink(RecordPlace{.enabled = true, .path = record(name).string()});
    run_program(
        console, keeper, rng, [] { return kSeed; }, sink);
  }

  // The record's lines, parsed, with the time they were written at left out.
  std::vector<GameRecord> records(std::string_view name = "a") const {
    std::vector<GameRecord> out;
    std::istringstream lines(read_file(record(name)));
    for (std::string line; std::getline(lines, line);) {
      if (auto parsed = parse_record(line)) {
        parsed->time = 0;
        out.push_back(*parsed);
      }
    }
    return out;
  }

  fs::path root_;
};

}  // namespace spiraletto::testing
