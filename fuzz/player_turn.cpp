// Fuzzes the word entry and its checks: the turns of one game at a fixed
// Board, the player's answers taken from the fuzzer, the computer answering
// every committed move, as the game loop runs them (without the menus).
// Input: line 1 the level, then one answer per line.  A level line of more
// than one byte also makes the console a UTF-8 terminal's, which shows the
// control characters of the player's text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "computer/computer.h"
#include "console/console.h"
#include "fuzz_input.h"
#include "game/board.h"
#include "game/game_screen.h"
#include "game/game_state.h"
#include "game/random.h"
#include "player/player.h"

namespace {

using namespace spiraletto;

// The LetterInventory lists exactly the letters in play, in increasing
// Position order, and every other cell is blank or a computer's mark.
void check_inventory(const GameState& game, const Board& board, const LetterInventory& inventory) {
  fuzz::expect(game.letters_left >= 0 && game.letters_left <= kBagSize, "letters left in range");
  Position previous = -1;
  for (int i = 0; i < game.letters_left; ++i) {
    const auto entry = static_cast<std::size_t>(i);
    const Position p = inventory.positions[entry];
    fuzz::expect(p > previous && p < kBoardCells, "inventory in increasing Position order");
    fuzz::expect(board.cells[static_cast<std::size_t>(p)] == inventory.letters[entry],
                 "inventory letter on its cell");
    previous = p;
  }
  fuzz::expect(count_board_letters(board) == game.letters_left,
               "letters in play on the Board equal the inventory");
}

// On a terminal nothing the game writes acts on it: no control byte but the
// line break and the bell, and only whole UTF-8 characters.
void check_terminal_text(std::string_view written) {
  for (const std::string_view character : characters_of(written, TextEncoding::Utf8)) {
    const auto first = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) {
      fuzz::expect(first >= 0x20 || first == '\n' || first == '\a', "no control byte written");
      fuzz::expect(first < 0x7F, "no DEL and no stray byte written");
    } else {
      const std::optional<char32_t> code = code_point_of(character);
      fuzz::expect(code && *code > 0x9F, "no C1 control written");
    }
  }
}

// The game is over on the next screen (the loop's end checks).
bool game_over(const GameState& game) {
  return (game.player.last_move == kPass && game.computer.last_move == kPass) ||
         game.letters_on_board == 0 || game.turn_counter >= 17;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines = fuzz::split_lines(data, size);
  if (lines.empty()) return 0;
  GameState game = new_game_state(fuzz::level_from(lines[0]));
  const bool terminal = lines[0].size() > 1;
  lines.erase(lines.begin());

  Board board;
  LetterInventory inventory;
  GlibcRandom rng;
  fill_board(board, inventory, rng, fuzz::kBoardSeed);
  ScriptedConsole console(std::move(lines));
  if (terminal) console.set_typed_text({TextEncoding::Utf8, true});
  try {
    for (;;) {
      draw_game_screen(console, game, board);
      if (game_over(game)) break;
      const std::size_t answers_before = console.answers_left();
      const PlayerTurnResult result = player_turn(console, game, board, inventory);
      // A redraw that read nothing would loop for ever.
      fuzz::expect(result != PlayerTurnResult::Repeat || console.answers_left() < answers_before,
                   "every repeated prompt reads an answer");
      check_inventory(game, board, inventory);
      if (result == PlayerTurnResult::Committed) {
        const int turn = game.turn_counter;
        computer_turn(game, board, inventory, rng);
        fuzz::expect(game.turn_counter == turn || game.turn_counter == turn + 1,
                     "the computer's turn raises the counter by one at most");
        check_inventory(game, board, inventory);
      } else if (result != PlayerTurnResult::Repeat) {
        break;
      }
    }
  } catch (const EndOfInput&) {
    // The answers ran out: the program's top level ends cleanly here.
  }
  if (terminal) check_terminal_text(console.transcript());
  return 0;
}
