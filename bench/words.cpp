// The Italian dictionary (Hunspell it_IT): reading it, which the game does
// on the first word that needs it, and a look-up once read, of a known
// word, an unknown word and a word known only with its last vowel accented.
// Run the load alone (--benchmark_filter=Load) to read the memory it takes:
// its counters are the whole process's peak resident size before the first
// load and after it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <optional>

#include "words/italian_dictionary.h"

namespace {

using namespace spiraletto;

std::optional<DictionaryFiles> italian_files() {
  return find_dictionary(dictionary_folders(std::getenv("DICPATH")));
}

double peak_rss_kib() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss);
}

void Load(benchmark::State& state) {
  const std::optional<DictionaryFiles> files = italian_files();
  if (!ItalianDictionary(files).installed()) {
    state.SkipWithError("no Hunspell it_IT dictionary");
    return;
  }
  const double before = peak_rss_kib();
  for (auto _ : state) {
    ItalianDictionary italian(files);
    benchmark::DoNotOptimize(italian.look_up("CASA"));
  }
  state.counters["peak_rss_before_KiB"] = before;
  state.counters["peak_rss_after_KiB"] = peak_rss_kib();
}
BENCHMARK(Load)->Unit(benchmark::kMillisecond)->Iterations(10);

void LookUp(benchmark::State& state, const char* word) {
  static ItalianDictionary italian(italian_files());
  if (!italian.installed()) {
    state.SkipWithError("no Hunspell it_IT dictionary");
    return;
  }
  italian.look_up("CASA");  // read before the clock starts
  for (auto _ : state) benchmark::DoNotOptimize(italian.look_up(word));
}
BENCHMARK_CAPTURE(LookUp, Known, "MANGIAVAMO")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LookUp, Unknown, "ZQXWV")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LookUp, Accented, "PERCHE")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
