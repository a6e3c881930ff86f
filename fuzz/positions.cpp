// Fuzzes the position line: read_positions on a Board with letters, some of
// them shown as the computer's lower-case marks.
// Input: line 1 the level, line 2 the word, line 3 the position line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "fuzz_input.h"
#include "game/board.h"
#include "game/random.h"
#include "game/tables.h"
#include "player/player.h"

namespace {

using namespace spiraletto;

// The fixed Board of every run, with the first three letters in play turned
// into the computer's lower-case marks (out of play, still shown).
struct Fixture {
  Board board;
  LetterInventory inventory;

  Fixture() {
    GlibcRandom rng;
    fill_board(board, inventory, rng, fuzz::kBoardSeed);
    for (std::size_t i = 0; i < 3; ++i) {
      char& cell = board.cells[static_cast<std::size_t>(inventory.positions[i])];
      cell = static_cast<char>(cell - 'A' + 'a');
    }
  }
};

// read_positions is only ever given a word that passed the word checks.
bool is_checked_word(const std::string& word) {
  if (word.size() < static_cast<std::size_t>(kMinWordLength) ||
      word.size() > static_cast<std::size_t>(kMaxWordLength)) {
    return false;
  }
  return std::none_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// What an accepted entry promises: one distinct Position per letter, each
// holding that letter in play, and at most five bonus Positions at level 8.
void check_accepted(const AcceptedPositions& accepted, const std::string& word, const Board& board,
                    int level) {
  const auto positions = accepted.positions.view();
  fuzz::expect(positions.size() == word.size(), "one Position per letter");
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const Position p = positions[i];
    fuzz::expect(p >= 0 && p < kBoardCells, "Position on the Board");
    fuzz::expect(board.cells[static_cast<std::size_t>(p)] == word[i],
                 "the cell holds the word's letter in play");
    fuzz::expect(std::count(positions.begin(), positions.end(), p) == 1, "Positions distinct");
  }
  if (level == 8) {
    const auto bonus = std::count_if(positions.begin(), positions.end(),
                                     [](Position p) { return p % 10 == 5 || p % 10 == 8; });
    fuzz::expect(bonus <= 5, "at most five bonus Positions");
    fuzz::expect(accepted.position_bonus_count == bonus, "bonus count of the Positions");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Fixture fixture;
  std::vector<std::string> lines = fuzz::split_lines(data, size, 3);
  if (lines.size() < 2) return 0;
  const int level = fuzz::level_from(lines[0]);
  const std::string& word = lines[1];
  if (!is_checked_word(word)) return 0;

  ScriptedConsole console;
  if (lines.size() > 2) console.answer(lines[2]);
  try {
    const std::optional<AcceptedPositions> accepted =
        read_positions(console, word, fixture.board, level);
    if (accepted) check_accepted(*accepted, word, fixture.board, level);
  } catch (const EndOfInput&) {
    // No position line at all: the program's top level ends cleanly here.
  }
  return 0;
}
