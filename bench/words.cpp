// The Italian dictionary (Hunspell it_IT): reading it, which the game does
// on the first word that needs it, and a look-up once read, of a known
// word, an unknown word and a word known only with its last vowel accented.
// Run the load alone (--benchmark_filter=Load) to read the memory it takes:
// its counters are the whole process's peak resident size before the first
// load and after it.
//
// The lexicon of nouns, compiled in: the first look-up of a fresh process
// (run it alone, --benchmark_filter=LexiconFirst, to read the resident size
// before and after it: nothing of the lexicon is paged in before), a look-up
// through the one room that decides what counts, and the list of every word
// that counts, which the review builds on its first search.
//
// The forms that give a refusal its reason (plurals, adjectives' and verbs'
// forms), compiled in: the first verdict that needs them in a fresh process
// (run it alone, --benchmark_filter=FormsFirst, for the resident size before
// and after), and a verdict through them.
#include "words/words.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "words/italian_dictionary.h"
#include "words/lexicon.h"
#include "words/word_forms.h"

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

double rss_kib() {
  // The current resident size, from /proc: ru_maxrss is a peak.
  std::FILE* status = std::fopen("/proc/self/statm", "r");
  if (status == nullptr) return 0;
  long pages = 0;
  long resident = 0;
  if (std::fscanf(status, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(status);
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1024.0;
}

void LexiconFirstLookUp(benchmark::State& state) {
  const double before = rss_kib();
  double after = before;
  for (auto _ : state) {
    benchmark::DoNotOptimize(judge_word("TASTIERA", nullptr));
    after = rss_kib();
  }
  state.counters["rss_before_KiB"] = before;
  state.counters["rss_after_KiB"] = after;
}
BENCHMARK(LexiconFirstLookUp)->Iterations(1)->Unit(benchmark::kMicrosecond);

void FormsFirstVerdict(benchmark::State& state) {
  const double before = rss_kib();
  double after = before;
  for (auto _ : state) {
    benchmark::DoNotOptimize(judge_word("MANGIAVAMO", nullptr));
    after = rss_kib();
  }
  state.counters["rss_before_KiB"] = before;
  state.counters["rss_after_KiB"] = after;
  state.counters["forms"] = kWordFormCount;
}
BENCHMARK(FormsFirstVerdict)->Iterations(1)->Unit(benchmark::kMicrosecond);

void JudgeWord(benchmark::State& state, const char* word) {
  for (auto _ : state) benchmark::DoNotOptimize(judge_word(word, nullptr));
}
BENCHMARK_CAPTURE(JudgeWord, DictionaryWord, "CASA")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(JudgeWord, LexiconNoun, "TASTIERA")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(JudgeWord, AccentedNoun, "ABILITA")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(JudgeWord, Plural, "TAVOLI")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(JudgeWord, VerbForm, "MANGIAVAMO")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(JudgeWord, Adjective, "VELOCE")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(JudgeWord, NumberAboveTen, "VENTI")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(JudgeWord, NoWord, "ZQZQV")->Unit(benchmark::kMicrosecond);

void CountingWords(benchmark::State& state) {
  std::size_t count = 0;
  for (auto _ : state) count = counting_words().size();
  state.counters["words"] = static_cast<double>(count);
  state.counters["lexicon"] = lexicon_size();
}
BENCHMARK(CountingWords)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
