// Cost of one draw of the game's generator, the floor under the computer's
// search, against the C library's own rand(); and of one raw value read ahead
// 50 at a time, as the search's block path reads them.
#include "game/random.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <span>

namespace {

void BM_GlibcRandomDraw(benchmark::State& state) {
  spiraletto::GlibcRandom rng(1765000000u);
  for (auto _ : state) benchmark::DoNotOptimize(rng.draw(150));
}
BENCHMARK(BM_GlibcRandomDraw);

void BM_GlibcRandomDrawVirtual(benchmark::State& state) {
  spiraletto::GlibcRandom concrete(1765000000u);
  spiraletto::Random& rng = concrete;
  benchmark::DoNotOptimize(&rng);
  for (auto _ : state) benchmark::DoNotOptimize(rng.draw(150));
}
BENCHMARK(BM_GlibcRandomDrawVirtual);

void BM_GlibcRandomAhead50(benchmark::State& state) {
  spiraletto::GlibcRandom rng(1765000000u);
  for (auto _ : state) {
    const std::span<const int> values = rng.ahead(50);
    benchmark::DoNotOptimize(values.data());
    rng.skip(50);
  }
  state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_GlibcRandomAhead50);

void BM_StdRand(benchmark::State& state) {
  std::srand(1765000000u);
  for (auto _ : state) benchmark::DoNotOptimize(std::rand() % 150);
}
BENCHMARK(BM_StdRand);

}  // namespace

BENCHMARK_MAIN();
