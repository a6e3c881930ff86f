// The computer's turn against the bare cost of its draws.  For every level, on
// fresh Boards and on Boards in mid-game (fixed seeds), one benchmark plays a
// computer turn and another makes exactly as many bare GlibcRandom draws as
// that turn makes.  The goal: a turn costs at most 1.5 times its draws, and
// allocates nothing.  The table printed at the end gives, per level and
// Board, the draws per turn, the time per turn and the ratio.
#include "computer/computer.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/game_state.h"
#include "game/random.h"

// Every allocation of the process is counted, so a benchmark can show that a
// turn makes none.  The replaced operators pair malloc with free, which g++
// cannot see through once they are inlined into this file.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace spiraletto;

constexpr std::array<unsigned, 4> kSeeds = {1765000000u, 1765000101u, 1765000202u, 1765000303u};
constexpr int kMidGameTurns = 4;

// A game frozen right before a computer turn, with the generator's state.
struct Snapshot {
  Board board;
  LetterInventory inventory;
  GameState game;
  GlibcRandom rng;
  long draws = 0;  // what the computer turn from here draws
};

class CountingRandom final : public Random {
 public:
  explicit CountingRandom(const GlibcRandom& inner) : inner_(inner) {}
  void seed(unsigned s) override { inner_.seed(s); }
  int draw(int n) override {
    ++draws;
    return inner_.draw(n);
  }
  long draws = 0;

 private:
  GlibcRandom inner_;
};

// The player "plays" a word that is not on the Board: its turn changes
// nothing but the entry the computer sees, so the computer keeps searching.
void prepare_player_entry(GameState& game) { game.player.last_move = "CASA"; }

Snapshot make_snapshot(int level, unsigned seed, bool mid_game) {
  Snapshot s;
  fill_board(s.board, s.inventory, s.rng, seed);
  s.game = new_game_state(level);
  s.game.board_vowels = count_board_vowels(s.board);
  s.game.board_consonants = kBagSize - s.game.board_vowels;
  if (mid_game) {
    for (int turn = 0; turn < kMidGameTurns; ++turn) {
      prepare_player_entry(s.game);
      computer_turn(s.game, s.board, s.inventory, s.rng);
    }
  }
  prepare_player_entry(s.game);
  Snapshot copy = s;
  CountingRandom counting(copy.rng);
  computer_turn(copy.game, copy.board, copy.inventory, counting);
  s.draws = counting.draws;
  return s;
}

const std::vector<Snapshot>& snapshots(int level, bool mid_game) {
  static std::map<std::pair<int, bool>, std::vector<Snapshot>> cache;
  std::vector<Snapshot>& list = cache[{level, mid_game}];
  if (list.empty()) {
    for (const unsigned seed : kSeeds) list.push_back(make_snapshot(level, seed, mid_game));
  }
  return list;
}

double average_draws(const std::vector<Snapshot>& list) {
  double sum = 0;
  for (const Snapshot& s : list) sum += static_cast<double>(s.draws);
  return sum / static_cast<double>(list.size());
}

void BM_ComputerTurn(benchmark::State& state, int level, bool mid_game) {
  const std::vector<Snapshot>& list = snapshots(level, mid_game);
  std::size_t next = 0;
  long allocations = 0;
  for (auto _ : state) {
    const Snapshot& from = list[next];
    next = (next + 1) % list.size();
    Board board = from.board;
    LetterInventory inventory = from.inventory;
    GameState game = from.game;
    GlibcRandom rng = from.rng;
    const long before = g_allocations.load(std::memory_order_relaxed);
    computer_turn(game, board, inventory, rng);
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    benchmark::DoNotOptimize(game.computer.total);
  }
  state.counters["draws_per_turn"] = average_draws(list);
  state.counters["allocs_per_turn"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// As many draws as the turns of BM_ComputerTurn make, over the same letters.
void BM_BareDraws(benchmark::State& state, int level, bool mid_game) {
  const std::vector<Snapshot>& list = snapshots(level, mid_game);
  std::size_t next = 0;
  for (auto _ : state) {
    const Snapshot& from = list[next];
    next = (next + 1) % list.size();
    GlibcRandom rng = from.rng;
    int bound = from.game.letters_left;
    benchmark::DoNotOptimize(bound);
    int sum = 0;
    for (long k = 0; k < from.draws; ++k) sum += rng.draw(bound);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["draws_per_turn"] = average_draws(list);
}

// The two benchmarks of one level and Board run one right after the other,
// so that both see the same load on the machine.
void register_benchmarks() {
  for (int level = 1; level <= kLevelCount; ++level) {
    for (const int mid_game : {0, 1}) {
      const std::string args =
          "/level:" + std::to_string(level) + "/mid_game:" + std::to_string(mid_game);
      benchmark::RegisterBenchmark(("BM_ComputerTurn" + args).c_str(), BM_ComputerTurn, level,
                                   mid_game != 0)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(("BM_BareDraws" + args).c_str(), BM_BareDraws, level,
                                   mid_game != 0)
          ->Unit(benchmark::kMicrosecond);
    }
  }
}

// Prints the usual console output, then one line per level and Board with the
// ratio of a turn's CPU time to its bare draws' CPU time.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With --benchmark_repetitions the median stands for the case.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const std::string name = run.run_name.function_name;
      const std::size_t slash = name.find('/');
      Row& row = rows_[name.substr(slash + 1)];
      // CPU time: on a shared machine it varies less than the wall clock.
      const double seconds = run.GetAdjustedCPUTime();  // in the run's unit (us)
      if (name.rfind("BM_ComputerTurn", 0) == 0) {
        row.turn_us = seconds;
        const auto draws = run.counters.find("draws_per_turn");
        if (draws != run.counters.end()) row.draws = draws->second.value;
        const auto allocs = run.counters.find("allocs_per_turn");
        if (allocs != run.counters.end()) row.allocs = allocs->second.value;
      } else {
        row.bare_us = seconds;
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-22s %14s %12s %12s %8s %8s\n", "case", "draws/turn", "turn us", "draws us",
                "ratio", "allocs");
    for (const auto& [name, row] : rows_) {
      const double ratio = row.bare_us > 0 ? row.turn_us / row.bare_us : 0;
      std::printf("%-22s %14.0f %12.1f %12.1f %8.2f %8.2f\n", name.c_str(), row.draws, row.turn_us,
                  row.bare_us, ratio, row.allocs);
    }
  }

 private:
  struct Row {
    double draws = 0, turn_us = 0, bare_us = 0, allocs = 0;
  };
  std::map<std::string, Row> rows_;
};

}  // namespace

int main(int argc, char** argv) {
  register_benchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
