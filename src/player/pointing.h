// The Board under the player's pointer at the two prompts of a word move:
// what the console marks while the word and its Positions are typed, what a
// click or Tab adds, and the points the line would give.  Every answer is
// the rules' own (the same checks and the same scoring as the move), worked
// out without changing the game.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/board_pointer.h"
#include "console/typed_text.h"
#include "game/board.h"
#include "game/game_state.h"

namespace spiraletto {

// At "QUALE PAROLA VUOI INSERIRE?": every cell holding a letter of the word
// typed so far is marked; a click on a letter in play types it.
class WordPointer final : public BoardPointer {
 public:
  WordPointer(const Board& board, TextEncoding encoding) : board_(board), encoding_(encoding) {}

  std::vector<ScreenMark> marks(std::string_view line) const override;
  std::optional<std::string> click(std::string_view line, ScreenSpot spot) const override;
  std::vector<std::string> tab_lines(std::string_view /*line*/) const override { return {}; }
  std::string preview(std::string_view /*line*/) const override { return {}; }
  std::string prefill(std::span<const PointedClick> /*earlier*/) const override { return {}; }

 private:
  const Board& board_;
  TextEncoding encoding_;
};

// At the position line of `word`: the cells already named and those holding
// the next letter to place are marked, a click on one of the latter types
// its Position, Tab offers them nearest first, and the line under the prompt
// tells what the move would score or why it would be refused.
class PositionPointer final : public BoardPointer {
 public:
  PositionPointer(const GameState& game, const Board& board, std::string_view word,
                  TextEncoding encoding);

  std::vector<ScreenMark> marks(std::string_view line) const override;
  std::optional<std::string> click(std::string_view line, ScreenSpot spot) const override;
  std::vector<std::string> tab_lines(std::string_view line) const override;
  std::string preview(std::string_view line) const override;
  std::string prefill(std::span<const PointedClick> earlier) const override;

 private:
  // The cells holding letter `next` of the word that are not on `line`.
  std::vector<Position> cells_for(std::size_t next, std::string_view line) const;

  const GameState& game_;
  const Board& board_;
  std::string word_;
  TextEncoding encoding_;
  std::vector<std::string_view> letters_;
};

// The preview under the position line: what the move would add to the
// player's total, or the message of the check that would refuse the line
// (without its line break); empty while the line names fewer Positions than
// the word has letters.
std::string position_preview(const GameState& game, const Board& board, std::string_view word,
                             std::string_view line, TextEncoding encoding);

}  // namespace spiraletto
