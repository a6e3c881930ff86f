// Test helpers of the computer player: a scripted generator and small Boards.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <span>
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

// A BlockRandom that gives the scripted raw values in order, then
// `fallback()` for every further one; counts the values drawn, so a test can
// prove how many draws were made (reading ahead draws nothing).
class ScriptedBlockRandom final : public BlockRandom {
 public:
  ScriptedBlockRandom(std::vector<int> script, std::function<int()> fallback)
      : script_(std::move(script)), fallback_(std::move(fallback)) {}

  void seed(unsigned) override { ADD_FAILURE() << "the search never seeds"; }

  std::span<const int> ahead(int count) override {
    if (count <= 0 || count > kMaxAhead) ADD_FAILURE() << "ahead(" << count << ")";
    if (front_ > kMaxAhead) {  // keep the buffer short over millions of draws
      ahead_.erase(ahead_.begin(), ahead_.begin() + front_);
      front_ = 0;
    }
    while (ahead_.size() < static_cast<std::size_t>(front_ + count)) ahead_.push_back(produce());
    last_ahead_ = count;
    return {ahead_.data() + front_, static_cast<std::size_t>(count)};
  }

  void skip(int count) override {
    if (count < 0 || count > last_ahead_) ADD_FAILURE() << "skip(" << count << ")";
    front_ += count;
    last_ahead_ -= count;
    drawn += count;
  }

  bool script_used_up() const { return drawn >= static_cast<long>(script_.size()); }

  long drawn = 0;

 private:
  int produce() {
    const int value = made_ < script_.size() ? script_[made_++] : fallback_();
    if (value < 0) ADD_FAILURE() << "a raw value is 0 to 2^31 - 1, not " << value;
    return value;
  }

  std::vector<int> script_;
  std::size_t made_ = 0;
  std::function<int()> fallback_;
  std::vector<int> ahead_;
  int front_ = 0;
  int last_ahead_ = 0;
};

// Forwards every draw to `inner` through the Random interface alone, so that
// the search takes its plain path whatever `inner` is; counts the draws.
class PlainRandom final : public Random {
 public:
  explicit PlainRandom(Random& inner) : inner_(inner) {}
  void seed(unsigned s) override { inner_.seed(s); }
  int draw(int n) override {
    ++draws;
    return inner_.draw(n);
  }
  long draws = 0;

 private:
  Random& inner_;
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
