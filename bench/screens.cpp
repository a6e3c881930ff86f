// What the game screen costs in each of its forms: drawing it (both forms
// are made, the console shows one) and the bytes of each form; and one key
// at the word prompt on each (a ten-letter word typed key by key, the marks
// mapped to the form shown), with the bytes of its costliest key.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen_marks.h"
#include "game/board.h"
#include "game/game_screen.h"
#include "game/game_state.h"
#include "game/random.h"
#include "player/pointing.h"
#include "support/board_screen_console.h"

namespace {

using namespace spiraletto;
using spiraletto::testing::BoardScreenConsole;

struct Dealt {
  Board board;
  LetterInventory inventory;
  GameState game = new_game_state(5);
  BoardScreen screen;

  Dealt() {
    GlibcRandom rng;
    fill_board(board, inventory, rng, 1765000000u);
    BoardScreenConsole console;
    draw_game_screen(console, game, board);
    screen = *console.screen_;
  }
  const BoardView& view(bool compact) const { return compact ? *screen.compact : screen.full; }
};

constexpr std::string_view kPrompt = "\n QUALE PAROLA VUOI INSERIRE? ";

void BM_DrawGameScreen(benchmark::State& state) {
  Dealt dealt;
  const bool compact = state.range(0) == 1;
  BoardScreenConsole console;
  for (auto _ : state) {
    draw_game_screen(console, dealt.game, dealt.board);
    benchmark::DoNotOptimize(console.screen_->full.text.data());
  }
  state.SetLabel(compact ? "compact" : "full");
  state.counters["bytes_of_screen"] = static_cast<double>(dealt.view(compact).text.size());
}
BENCHMARK(BM_DrawGameScreen)->Arg(0)->Arg(1);

// A word of the ten letters most found on the Board, each once.
std::string busy_word(const Board& board) {
  std::vector<int> counts(26);
  for (const char c : board.cells) {
    if (is_upper_letter(c)) ++counts[static_cast<std::size_t>(c - 'A')];
  }
  std::string word;
  for (int n = 0; n < 10; ++n) {
    const auto best = std::max_element(counts.begin(), counts.end()) - counts.begin();
    word += static_cast<char>('A' + best);
    counts[static_cast<std::size_t>(best)] = -1;
  }
  return word;
}

// The marks of the full form moved to the form shown, as the console does.
std::vector<ScreenMark> shown(const std::vector<ScreenMark>& marks, const BoardView& view,
                              const BoardGrid& full) {
  std::vector<ScreenMark> moved;
  moved.reserve(marks.size());
  for (const ScreenMark& mark : marks) {
    ScreenMark at = grid_cell_stretch(view.grid, *grid_cell_at(full, mark.at));
    at.kind = mark.kind;
    moved.push_back(at);
  }
  return moved;
}

void BM_WordPromptKeyOnEachScreen(benchmark::State& state) {
  const Dealt dealt;
  const bool compact = state.range(0) == 1;
  const BoardView& view = dealt.view(compact);
  const std::string text = view.text + std::string(kPrompt);
  const ScreenLayout layout(text, view.columns, view.rows, 1, view.pinned_lines);
  const WordPointer pointer(dealt.board, TextEncoding::Bytes);
  const std::string word = busy_word(dealt.board);
  std::size_t largest = 0;
  std::size_t keys = 0;
  for (auto _ : state) {
    ScreenMarks marks;
    for (std::size_t typed = 1; typed <= word.size() + 1; ++typed) {
      std::string out;
      const std::string line = typed <= word.size() ? word.substr(0, typed) : "";
      marks.update(shown(pointer.marks(line), view, dealt.screen.full.grid), layout, out);
      largest = std::max(largest, out.size());
      benchmark::DoNotOptimize(out.data());
      ++keys;
    }
  }
  state.SetLabel(compact ? "compact" : "full");
  state.SetItemsProcessed(static_cast<std::int64_t>(keys));
  state.counters["bytes_largest_key"] = static_cast<double>(largest);
}
BENCHMARK(BM_WordPromptKeyOnEachScreen)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
