// Resuming a game cut short: a level-8 game stopped at the prompt of its
// sixteenth turn (the screen shows 15), replayed from its answers.  Most of
// the time goes to the computer's fifteen turns played again.
//   BM_ReplayToCut: the silent replay alone, from the answers in memory.
//   BM_ResumeFromFile: the whole way from the intro's key to the game screen
//   drawn again: the file opened, locked, read and checked, the replay, the
//   offer answered with Enter, the screen as it stood.
#include "recovery/recovery.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/flow/game_fixture.h"
#include "../tests/recovery/echo_console.h"
#include "../tests/recovery/replay_to_cut.h"
#include "flow/flow.h"
#include "game/random.h"

namespace {

using namespace spiraletto;

constexpr unsigned kSeed = 20240509;  // a level-8 Board on which the player has words to turn 16
constexpr std::string_view kVersion = "bench";

struct Stop {};

// The answers of a level-8 game up to the prompt of the turn the screen
// shows as 15: the player plays the first word found each turn.
std::vector<Answer> answers_to_turn_16() {
  testing::EchoConsole live;
  live.answers({"3", "s", "", "8"});
  for (int turn = 0; turn < 20; ++turn) {
    live.answer([](std::string_view screen) -> std::vector<std::string> {
      std::vector<std::string> word = testing::first_playable_word(testing::read_screen(screen));
      return word.empty() ? std::vector<std::string>{"passo"} : word;
    });
  }
  live.at_read = [&] {
    if (live.screen().find("TURNO DI GIOCO: 15 ") != std::string_view::npos &&
        live.screen().ends_with("QUALE PAROLA VUOI INSERIRE? ")) {
      throw Stop{};
    }
  };
  std::vector<Answer> log;
  RecoveryConsole console(live, [&](const Answer& answer) { log.push_back(answer); });
  GlibcRandom rng;
  try {
    run_games(console, rng, [] { return kSeed; }, {});
  } catch (const Stop&) {
    return log;
  }
  return {};  // the game ended before turn 16
}

void BM_ReplayToCut(benchmark::State& state) {
  RecoveryLog log = testing::log_of(kSeed, answers_to_turn_16());
  if (log.answers.empty()) {
    state.SkipWithError("the game ended before turn 16");
    return;
  }
  GlibcRandom rng;
  for (auto _ : state) {
    const std::optional<Game> game = testing::replay_to_cut(log, rng);
    if (!game || game->state.screen_turn() != 15) state.SkipWithError("no game at turn 16");
    benchmark::DoNotOptimize(game);
  }
  state.counters["answers"] = static_cast<double>(log.answers.size());
}

void BM_ResumeFromFile(benchmark::State& state) {
  namespace fs = std::filesystem;
  const std::vector<Answer> answers = answers_to_turn_16();
  if (answers.empty()) {
    state.SkipWithError("the game ended before turn 16");
    return;
  }
  std::string folder = (fs::temp_directory_path() / "spiraletto-bench-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  {
    std::ofstream file(folder + "/partita-in-corso", std::ios::binary);
    file << format_recovery_header(testing::header_of(std::string(kVersion), kSeed, 0, 8));
    for (const Answer& answer : answers) file << format_answer(answer);
  }
  GlibcRandom rng;
  for (auto _ : state) {
    testing::EchoConsole live;
    live.answers({"", ""});  // the intro's key, then Enter at the offer
    Recovery recovery(folder, live, std::string(kVersion), [] { return std::int64_t{0}; });
    // End of input at the resumed game's prompt: the file stays for the next round.
    run_program(recovery, rng, [] { return kSeed; }, {});
    if (live.screen().find("TURNO DI GIOCO: 15 ") == std::string_view::npos) {
      state.SkipWithError("the game was not resumed at turn 16");
    }
  }
  fs::remove_all(folder);
}

BENCHMARK(BM_ReplayToCut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResumeFromFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
