// The review's exact search, over every word that counts (the game's
// Dictionary and the lexicon of nouns, three times its size): the best move
// of one turn on full Boards (150 letters) at every level, and the whole
// review of a game played to its end at level 8.  Goals: under 20 ms a turn,
// under 0.5 s a review.  Each benchmark reports the complete placements scored
// per turn ("placements"), the search's own measure of its work.
#include "review/review.h"

#include <benchmark/benchmark.h>

#include "game/game_state.h"
#include "review/best_move.h"
#include "support/full_board.h"

namespace {

using namespace spiraletto;
using testing::FullBoard;
using testing::kFullBoardSeeds;
using testing::state_on;

// The best move of the first turn on a full Board; arg 0 the level, arg 1
// which seed.
void BM_BestMoveFullBoard(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const FullBoard full(kFullBoardSeeds[static_cast<std::size_t>(state.range(1))]);
  const Board& board = full.board;
  const GameState game = state_on(board, level);
  long placements = 0;
  int points = 0;
  for (auto _ : state) {
    const BestMove best = find_best_move(game, board);
    placements = best.placements;
    points = best.points;
    benchmark::DoNotOptimize(best);
  }
  state.counters["placements"] = static_cast<double>(placements);
  state.counters["points"] = points;
}
BENCHMARK(BM_BestMoveFullBoard)
    ->ArgsProduct({{1, 5, 6, 8}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

// The whole review (replay and one search per turn) of a level-8 game in
// which the player plays the best move every turn, to its end.
void BM_ReviewLevelEightGame(benchmark::State& state) {
  const GameLog log = best_play_log(kFullBoardSeeds[static_cast<std::size_t>(state.range(0))], 8);
  long placements = 0;
  std::size_t turns = 0;
  for (auto _ : state) {
    const std::optional<Review> review = review_game(log);
    if (!review) {
      state.SkipWithError("the log did not replay");
      return;
    }
    turns = review->turns.size();
    placements = 0;
    for (const ReviewTurn& turn : review->turns) placements += turn.best.placements;
    benchmark::DoNotOptimize(review);
  }
  state.counters["turns"] = static_cast<double>(turns);
  state.counters["placements/turn"] =
      turns == 0 ? 0.0 : static_cast<double>(placements) / static_cast<double>(turns);
}
BENCHMARK(BM_ReviewLevelEightGame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
