// Resuming a game cut short: a level-8 game stopped at the prompt of its
// sixteenth turn (the screen shows 15), rebuilt from its journal.  Most of
// the time goes to the computer's fifteen turns played again.
//   BM_RebuildToCut: rebuild_game alone, from the events in memory.
//   BM_ResumeFromFile: the whole way from the intro's key to the game screen
//   drawn again: the journal opened, locked, read and checked, the game
//   rebuilt, the offer answered with Enter, the screen drawn.
#include "recovery/recovery.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "../tests/flow/game_fixture.h"
#include "flow/flow.h"
#include "game/random.h"

namespace {

using namespace spiraletto;

constexpr unsigned kSeed = 20240509;  // a level-8 Board on which the player has words to turn 16

// Hears the game as the keeper does, and stops it at the prompt of the turn
// the screen shows as 15.
class StopAtTurn15 final : public GameKeeper {
 public:
  std::optional<KeptGame> kept;
  std::optional<KeptGame> kept_game() override { return std::nullopt; }
  void refuse(const std::string&) override {}
  void began(const KeptGame& game) override { kept = game; }
  void event(const GameEvent& event) override { kept->events.push_back(event); }
  void ended() override {}
  bool keeping() const override { return true; }
  std::vector<std::string> notices() override { return {}; }
};

// The journal of a level-8 game up to the prompt of turn 15: the player
// plays the first word found each turn (or passes).
std::optional<KeptGame> game_to_turn_15() {
  testing::GameConsole console;
  console.answer("");
  console.choose(8);
  for (int turn = 0; turn < 15; ++turn) {
    console.answer([](std::string_view screen) -> std::vector<std::string> {
      std::vector<std::string> word = testing::first_playable_word(testing::read_screen(screen));
      return word.empty() ? std::vector<std::string>{"passo"} : word;
    });
  }
  StopAtTurn15 keeper;
  GlibcRandom rng;
  run_program(console, keeper, rng, [] { return kSeed; }, {});
  if (console.screen().find("TURNO DI GIOCO: 15 ") == std::string_view::npos) return std::nullopt;
  return keeper.kept;
}

void BM_RebuildToCut(benchmark::State& state) {
  const std::optional<KeptGame> kept = game_to_turn_15();
  if (!kept) {
    state.SkipWithError("the game ended before turn 16");
    return;
  }
  for (auto _ : state) {
    GlibcRandom rng;
    const auto rebuilt = rebuild_game(*kept, rng);
    const auto* game = std::get_if<RebuiltGame>(&rebuilt);
    if (game == nullptr || game->game.state.screen_turn() != 15) {
      state.SkipWithError("no game at turn 16");
    }
    benchmark::DoNotOptimize(rebuilt);
  }
  state.counters["events"] = static_cast<double>(kept->events.size());
}

void BM_ResumeFromFile(benchmark::State& state) {
  namespace fs = std::filesystem;
  const std::optional<KeptGame> kept = game_to_turn_15();
  if (!kept) {
    state.SkipWithError("the game ended before turn 16");
    return;
  }
  std::string text = format_journal_header(*kept, rules_identity());
  for (const GameEvent& event : kept->events) text += format_event(event);
  std::string folder = (fs::temp_directory_path() / "spiraletto-bench-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string file = folder + "/partita-in-corso";
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(file, std::ios::binary) << text;
    state.ResumeTiming();
    testing::GameConsole console;
    console.answers({"", ""});  // the intro's key, then Enter at the offer
    Recovery keeper(folder, [] { return std::int64_t{0}; });
    GlibcRandom rng;
    // End of input at the resumed game's prompt: the file stays for the next round.
    run_program(console, keeper, rng, [] { return kSeed; }, {});
    if (console.screen().find("TURNO DI GIOCO: 15 ") == std::string_view::npos) {
      state.SkipWithError("the game was not resumed at turn 16");
    }
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  fs::remove_all(folder);
}

BENCHMARK(BM_RebuildToCut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResumeFromFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
