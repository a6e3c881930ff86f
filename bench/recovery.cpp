// Resuming a game cut short: a level-8 game stopped at the prompt of its
// sixteenth turn (the screen shows 15), replayed from its answers.  Most of
// the time goes to the computer's fifteen turns played again.
//   BM_ReplayToCut: the silent replay alone, from the answers in memory.
//   BM_ResumeFromFile: the whole way from the intro's key to the game screen
//   drawn again: the file opened, locked, read and checked, the offer
//   answered with Enter, the replay, the screen as it stood.
//   BM_ResumeWorstFile: the same with the worst file that the bounds let
//   through: that game followed by empty answers at its word prompt (each
//   draws the whole game screen again) up to the most answers a file may
//   hold.  Its start must stay under 0.5 s (and, run alone under
//   /usr/bin/time -v, 20 MB).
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

// Resumes the game in `file` in a folder of its own, `state`'s rounds over.
void resume_from(benchmark::State& state, const std::string& text) {
  namespace fs = std::filesystem;
  std::string folder = (fs::temp_directory_path() / "spiraletto-bench-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string file = folder + "/partita-in-corso";
  GlibcRandom rng;
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(file, std::ios::binary) << text;
    state.ResumeTiming();
    testing::EchoConsole live;
    live.answers({"", ""});  // the intro's key, then Enter at the offer
    Recovery recovery(folder, live, std::string(kVersion), [] { return std::int64_t{0}; });
    // End of input at the resumed game's prompt: the file stays for the next round.
    run_program(recovery, rng, [] { return kSeed; }, {});
    if (live.screen().find("TURNO DI GIOCO: 15 ") == std::string_view::npos) {
      state.SkipWithError("the game was not resumed at turn 16");
    }
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  fs::remove_all(folder);
}

std::string file_of(const std::vector<Answer>& answers) {
  std::string text = format_recovery_header(testing::header_of(std::string(kVersion), kSeed, 0, 8));
  for (const Answer& answer : answers) text += format_answer(answer);
  return text;
}

void BM_ResumeFromFile(benchmark::State& state) {
  const std::vector<Answer> answers = answers_to_turn_16();
  if (answers.empty()) {
    state.SkipWithError("the game ended before turn 16");
    return;
  }
  resume_from(state, file_of(answers));
}

void BM_ResumeWorstFile(benchmark::State& state) {
  std::vector<Answer> answers = answers_to_turn_16();
  if (answers.empty()) {
    state.SkipWithError("the game ended before turn 16");
    return;
  }
  // Empty answers, or words too long to play, each refused with a pause:
  // as many as the file may hold, within its size.
  const bool words = state.range(0) == 1;
  while (answers.size() + 2 <= kMaxRecoveryAnswers) {
    answers.push_back({Answer::Kind::Line, words ? std::string(240, 'A') : std::string()});
    if (words) answers.push_back({Answer::Kind::Key, {}});
  }
  const std::string text = file_of(answers);
  if (text.size() > kMaxRecoveryBytes) {
    state.SkipWithError("past the bounds");
    return;
  }
  resume_from(state, text);
  state.counters["answers"] = static_cast<double>(answers.size());
}

BENCHMARK(BM_ReplayToCut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResumeFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResumeWorstFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
