// Test helpers of the computer player: a scripted generator and small Boards.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "game/board.h"
#include "game/game_state.h"
#include "game/random.h"

namespace spiraletto::testing {

// Gives the scripted values in order, then `fallback(bound)` for every
// further draw; records the bound of every call, so a test can prove how many
// draws were made and in which order.
class ScriptedRandom final : public Random {
 public:
  ScriptedRandom(std::vector<int> script, std::function<int(int)> fallback)
      : script_(std::move(script)), fallback_(std::move(fallback)) {}

  void seed(unsigned) override { ADD_FAILURE() << "the search never seeds"; }

  int draw(int n) override {
    bounds.push_back(n);
    const int value = next_ < script_.size() ? script_[next_++] : fallback_(n);
    EXPECT_TRUE(value >= 0 && value < n) << "scripted " << value << " for draw(" << n << ")";
    return value;
  }

  bool script_used_up() const { return next_ == script_.size(); }

  std::vector<int> bounds;

 private:
  std::vector<int> script_;
  std::size_t next_ = 0;
  std::function<int(int)> fallback_;
};

// Forwards to a GlibcRandom through the Random interface, so that the search
// takes its generic path; counts the draws.
class CountingRandom final : public Random {
 public:
  explicit CountingRandom(unsigned seed) : inner_(seed) {}
  void seed(unsigned s) override { inner_.seed(s); }
  int draw(int n) override {
    ++draws;
    return inner_.draw(n);
  }
  long draws = 0;

 private:
  GlibcRandom inner_;
};

// `count` copies of `value`, for scripting runs of draws.
inline std::vector<int> repeat(int value, int count) {
  return std::vector<int>(static_cast<std::size_t>(count), value);
}

// Concatenates runs of scripted values.
inline std::vector<int> script(std::initializer_list<std::vector<int>> runs) {
  std::vector<int> all;
  for (const std::vector<int>& run : runs) all.insert(all.end(), run.begin(), run.end());
  return all;
}

struct Cell {
  Position position;
  char letter;
};

// A Board holding exactly `cells` and its inventory (entries in Position order).
struct SmallBoard {
  Board board;
  LetterInventory inventory;
  int letters = 0;

  explicit SmallBoard(std::initializer_list<Cell> cells) : SmallBoard(std::vector<Cell>(cells)) {}
  explicit SmallBoard(const std::vector<Cell>& cells) {
    board.cells.fill(' ');
    for (const Cell& c : cells) board.cells[static_cast<std::size_t>(c.position)] = c.letter;
    for (Position p = 0; p < kBoardCells; ++p) {
      const char c = board.cells[static_cast<std::size_t>(p)];
      if (c == ' ') continue;
      inventory.letters[static_cast<std::size_t>(letters)] = c;
      inventory.positions[static_cast<std::size_t>(letters)] = p;
      ++letters;
    }
  }

  // A GameState at `level` whose counts match this Board.
  GameState game(int level) const {
    GameState g = new_game_state(level);
    g.letters_left = letters;
    g.letters_on_board = letters;
    g.board_vowels = count_board_vowels(board);
    g.board_consonants = letters - g.board_vowels;
    return g;
  }
};

}  // namespace spiraletto::testing
