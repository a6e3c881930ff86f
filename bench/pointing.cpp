// What one key costs while a prompt about the Board waits, on a full Board
// (150 letters): the marks worked out and the bytes that change them, at
// the word prompt (a ten-letter word typed key by key) and at the position
// line (a Position typed), and the line under the prompt (the move's points
// by the game's own checks and scoring).  The goal: under 1 ms of CPU and
// 2 KB written per key.  Each benchmark reports the bytes of its key.
#include "player/pointing.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "console/screen_marks.h"
#include "game/board.h"
#include "game/game_screen.h"
#include "game/game_state.h"
#include "game/random.h"

namespace {

using namespace spiraletto;

struct FullBoard {
  Board board;
  LetterInventory inventory;
  GameState game = new_game_state(5);
  std::string screen;
  ScreenLayout layout;

  FullBoard() {
    GlibcRandom rng;
    fill_board(board, inventory, rng, 1765000000u);
    ScriptedConsole console;
    draw_game_screen(console, game, board);
    screen = std::string(console.since_last_clear()) + "\n\n QUALE PAROLA VUOI INSERIRE? ";
    layout = ScreenLayout(screen, 151, 44, 1);
  }

  // A word of the ten letters most found on the Board, each once.
  std::string busy_word() const {
    std::vector<int> counts(26);
    for (const char c : board.cells) {
      if (is_upper_letter(c)) ++counts[static_cast<std::size_t>(c - 'A')];
    }
    std::string word;
    for (int n = 0; n < 10; ++n) {
      int best = 0;
      for (int i = 1; i < 26; ++i) {
        if (counts[static_cast<std::size_t>(i)] > counts[static_cast<std::size_t>(best)]) best = i;
      }
      word += static_cast<char>('A' + best);
      counts[static_cast<std::size_t>(best)] = -1;
    }
    return word;
  }
};

// Each key of the word, one after the other, then the word dropped: the
// bytes of the costliest key are reported.
void BM_WordPromptKey(benchmark::State& state) {
  const FullBoard full;
  const WordPointer pointer(full.board, TextEncoding::Bytes);
  const std::string word = full.busy_word();
  std::size_t largest = 0;
  std::size_t keys = 0;
  for (auto _ : state) {
    ScreenMarks marks;
    for (std::size_t typed = 1; typed <= word.size() + 1; ++typed) {
      std::string out;
      const std::string line = typed <= word.size() ? word.substr(0, typed) : "";
      marks.update(pointer.marks(line), full.layout, out);
      largest = std::max(largest, out.size());
      benchmark::DoNotOptimize(out.data());
      ++keys;
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(keys));
  state.counters["keys"] = static_cast<double>(word.size() + 1);
  state.counters["bytes_largest_key"] = static_cast<double>(largest);
}
BENCHMARK(BM_WordPromptKey)->Unit(benchmark::kMicrosecond);

// The Positions of a five-letter word typed one digit at a time: marks and
// the line under the prompt for every key.
void BM_PositionLineKey(benchmark::State& state) {
  const FullBoard full;
  std::string word;
  std::string line;
  for (Position p = 0; p < kBoardCells && word.size() < 5; p += 7) {
    if (!is_upper_letter(full.board.cells[static_cast<std::size_t>(p)])) continue;
    word += full.board.cells[static_cast<std::size_t>(p)];
    line += std::to_string(p) + " ";
  }
  const PositionPointer pointer(full.game, full.board, word, TextEncoding::Bytes);
  std::size_t largest = 0;
  std::size_t keys = 0;
  std::string preview;
  for (auto _ : state) {
    ScreenMarks marks;
    for (std::size_t typed = 0; typed <= line.size(); ++typed) {
      std::string out;
      const std::string_view now = std::string_view(line).substr(0, typed);
      marks.update(pointer.marks(now), full.layout, out);
      preview = pointer.preview(now);
      out += line_under_prompt(43, preview, 151);
      largest = std::max(largest, out.size());
      benchmark::DoNotOptimize(out.data());
      ++keys;
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(keys));
  state.counters["keys"] = static_cast<double>(line.size() + 1);
  state.counters["bytes_largest_key"] = static_cast<double>(largest);
  state.SetLabel(word + ":" + preview);
}
BENCHMARK(BM_PositionLineKey)->Unit(benchmark::kMicrosecond);

// The line under the prompt alone, for a whole line: the check of the line
// and the scoring of the move on a copy of the game.
void BM_Preview(benchmark::State& state) {
  const FullBoard full;
  std::string word;
  std::string line;
  for (Position p = 0; p < kBoardCells && word.size() < 10; p += 11) {
    if (!is_upper_letter(full.board.cells[static_cast<std::size_t>(p)])) continue;
    word += full.board.cells[static_cast<std::size_t>(p)];
    line += std::to_string(p) + " ";
  }
  const PositionPointer pointer(full.game, full.board, word, TextEncoding::Bytes);
  for (auto _ : state) benchmark::DoNotOptimize(pointer.preview(line));
  state.SetLabel(pointer.preview(line));
}
BENCHMARK(BM_Preview)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
