// Reading a long record of games into the statistics, as --statistiche does:
// the file read line by line, every line parsed and summed, the text printed;
// and the whole command (-S), the games of the day and the player's
// strength with its charts included.
// And the cost of writing a game once: the search of the record's tail for
// the game's identity, alone and within a whole append.
// Run each size alone (--benchmark_filter=/100000) to read its peak memory:
// the counter is the whole process's peak resident size.
#include "record/record.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/cli.h"
#include "record/statistics.h"
#include "storage/storage.h"

namespace {

using namespace spiraletto;
using storage::Descriptor;

// A record of `games` games over every level and outcome, about one a
// minute, with now and then a game written a little out of time order.
// `every_kind` adds what a player's record holds besides: reviews on two
// games in three, the day's game on one in ten, a friend's challenge
// answered on one in twenty.
std::string write_record(int games, bool every_kind = false) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("spiraletto-bench-" + std::to_string(::getpid()) + "-" +
                             std::to_string(games) + (every_kind ? "-all" : "")))
                               .string();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::uint32_t state = 12345;
  const auto next = [&state](std::uint32_t n) {
    state = state * 1103515245U + 12345U;
    return (state >> 16U) % n;
  };
  const char* words[] = {"CASA", "MARTORA", "ARCOBALENO", "RE", "ZIO", "LUNA"};
  for (int i = 0; i < games; ++i) {
    GameRecord r;
    r.time = 1700000000 + 60LL * i - (next(50) == 0 ? 600 : 0);
    r.level = static_cast<int>(next(8)) + 1;
    r.calibration = next(4) == 0;
    r.player_total = static_cast<int>(next(900));
    r.computer_total = static_cast<int>(next(900));
    r.outcome = static_cast<Outcome>(next(4));
    r.turns = static_cast<int>(next(17));
    r.best_word = words[next(6)];
    r.best_word_points = static_cast<int>(next(300));
    r.seed = state;
    r.identity = 0x9e3779b97f4a7c15ULL * static_cast<std::uint64_t>(i + 1);
    if (every_kind) {
      if (next(3) != 0) r.review_percent = static_cast<int>(next(101));
      if (i % 10 == 0) {
        r.day = 20240101 + static_cast<std::uint32_t>(i / 10 % 28);
        r.strict = true;
      }
      // A code as the game made it, which the statistics read back.
      if (i % 20 == 5) r.challenge = "1000-0629-1WSP-0500-4Y6";
    }
    out << format_record(r);
  }
  return path;
}

void BM_StatisticsOfRecord(benchmark::State& state) {
  const auto games = static_cast<int>(state.range(0));
  const std::string path = write_record(games);
  for (auto _ : state) {
    StatisticsBuilder builder;
    std::string why;
    const ReadStatus status = read_lines(
        path, [&builder](std::string_view line) { builder.add_line(line); }, why);
    // A read that failed or found no record would time nothing.
    const Statistics& stats = builder.statistics();
    if (status != ReadStatus::Read || stats.all.games != games || stats.skipped != 0) {
      state.SkipWithError(("the record was not read whole: " + why).c_str());
      break;
    }
    std::ostringstream text;
    print_statistics(text, stats, path);
    benchmark::DoNotOptimize(text.str().size());
  }
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_kB"] = static_cast<double>(usage.ru_maxrss);
  state.SetItemsProcessed(state.iterations() * games);
  std::filesystem::remove(path);
}
BENCHMARK(BM_StatisticsOfRecord)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// -S as the program runs it, its output to a string; the goal is under 0.1 s
// of CPU for 10,000 games.
void BM_StatisticsCommand(benchmark::State& state) {
  const auto games = static_cast<int>(state.range(0));
  const std::string path = write_record(games, true);
  Options options;
  options.action = Action::Statistics;
  const RecordPlace place{true, path};
  for (auto _ : state) {
    std::ostringstream out;
    std::ostringstream err;
    // A run that missed a part of the output would time less than -S does.
    if (run_command(options, place, out, err) != 0 ||
        out.str().find("\nFORZA: ") == std::string::npos ||
        out.str().find("\n% COLTO DELLE MOSSE MIGLIORI") == std::string::npos ||
        out.str().find("\nSFIDE ") == std::string::npos ||
        out.str().find("\nPARTITE DEL GIORNO") == std::string::npos) {
      state.SkipWithError(("-S failed: " + err.str()).c_str());
      break;
    }
    benchmark::DoNotOptimize(out.str().size());
  }
  state.SetItemsProcessed(state.iterations() * games);
  std::filesystem::remove(path);
}
BENCHMARK(BM_StatisticsCommand)->Arg(10000)->Unit(benchmark::kMillisecond);

// The identity of the record's first game (outside the tail searched) and of
// its last (found at once): a new game's search reads the whole tail.
void BM_IdentityInRecordTail(benchmark::State& state) {
  const int games = static_cast<int>(state.range(0));
  const std::string path = write_record(games);
  const std::uint64_t absent = 0x9e3779b97f4a7c15ULL;  // the first game's: too far back
  const Descriptor fd(storage::open_file(path, O_RDONLY));
  for (auto _ : state) {
    const std::optional<bool> held = holds_identity(fd.get(), absent);
    if (!held || *held) {
      state.SkipWithError("the tail was not read, or held a game it should not");
      break;
    }
    benchmark::DoNotOptimize(held);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kIdentityTail));
  std::filesystem::remove(path);
}
BENCHMARK(BM_IdentityInRecordTail)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A whole append of a game the record already holds (open, lock, the tail's
// search, close: nothing written), against one of a game it does not hold
// (the same, then the write and fsync).
void BM_AppendGameAlreadyRecorded(benchmark::State& state) {
  const int games = static_cast<int>(state.range(0));
  const std::string path = write_record(games);
  GameRecord last;
  last.time = 1700000000;
  last.identity = 0x9e3779b97f4a7c15ULL * static_cast<std::uint64_t>(games);
  const std::string line = format_record(last);
  const auto size = std::filesystem::file_size(path);
  for (auto _ : state) {
    if (append_line(path, line, last.identity)) {
      state.SkipWithError("the append failed");
      break;
    }
  }
  if (std::filesystem::file_size(path) != size) state.SkipWithError("the game was written again");
  std::filesystem::remove(path);
}
BENCHMARK(BM_AppendGameAlreadyRecorded)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_AppendNewGame(benchmark::State& state) {
  const int games = static_cast<int>(state.range(0));
  const std::string path = write_record(games);
  GameRecord next;
  next.time = 1700000000;
  std::uint64_t identity = 1;
  for (auto _ : state) {
    next.identity = identity++;
    if (append_line(path, format_record(next), next.identity)) {
      state.SkipWithError("the append failed");
      break;
    }
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_AppendNewGame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
