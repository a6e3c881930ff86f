// A move by the rules alone: the word checks, the position line's check, the
// first steps of a move, its scoring and its commit, each a function of the
// game that neither reads nor writes the console.  The player's prompt
// (player.h) talks around them; the review's replay and the preview of a
// move's points call them as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/typed_text.h"
#include "game/board.h"
#include "game/game_state.h"

namespace spiraletto {

// The word checks that come before the Dictionary step, in their order: lower
// case, length, letters left, already played.  Gives the first failure's
// message, or nullopt when `word` passes them all.  Lengths count the
// characters of `encoding`; in UTF-8 an accented small Latin letter (à, è)
// is lower case as a to z are.
std::optional<std::string> word_check_failure(const GameState& game, std::string_view word,
                                              TextEncoding encoding);

struct AcceptedPositions {
  PositionList positions;        // one per letter, in word order, all different
  int position_bonus_count = 0;  // level 8 only; 0 to 5
};

// The tokens of a position line: maximal runs of characters other than the
// blank, in line order.  Only the blank separates; empty tokens are dropped.
std::vector<std::string_view> split_position_line(std::string_view line);

// The position line that names `positions`: their numbers in order, one
// blank between them, as a player types it.
std::string position_line_of(const PositionList& positions);

// Checks a position line against the word and the Board, in the order of the
// checks: count of tokens, each token in turn (length, digits, range, the
// letter in its cell), repeats, and at level 8 the five bonus Positions.
// The word's letters are its characters in `encoding`: one Position each; a
// letter that is no Board letter (À, a control byte) matches no cell.
// Gives the accepted Positions or the first failure's message.
// REQUIRES: the word has 2 to 10 characters.
std::variant<AcceptedPositions, std::string> check_position_line(std::string_view line,
                                                                 std::string_view word,
                                                                 const Board& board, int level,
                                                                 TextEncoding encoding);

// The choice "t": the warning that refuses it at this prompt (levels, already
// on, past the first turn, in that order), or nullopt when the calibration
// may be switched on now.
std::optional<std::string_view> calibration_refusal(const GameState& game);

// How a move ("passo" or a word) goes on after its first steps.
enum class MoveStart {
  Pass,        // a pass, counted: commit it
  BothPassed,  // a pass right after the computer's: commit it; the game is over
  FivePasses,  // any move after five passes: the game is over, nothing committed
  Word,        // a word: its checks follow
};

// The first steps of a move, in the rules' order: a pass zeroes the player's
// move points and position-bonus count; a pass right after the computer's
// pass ends the game, even after five passes, and is not counted; after
// five passes any other move ends the game; any other pass is counted.
MoveStart start_move(GameState& game, std::string_view move);

// The computer's lower-case marks leave the Board where there are some: from
// the second turn on, after a word of the computer.
void clear_marks_if_any(const GameState& game, Board& board);

// Commits a move (a pass, or a word once scored and off the Board): it
// becomes the player's last move, the computer's marks are cleared, and it
// is recorded in the player's WordHistory slot of this turn.
void commit_player_move(GameState& game, Board& board, std::string_view move);

// Plays the player's word whose Positions check_position_line accepted:
// scores it (score_player_move, on the counts of the last game screen),
// keeps it as the game's best word when it is, takes its letters off the
// Board and commits it.
void play_word_move(GameState& game, Board& board, LetterInventory& inventory,
                    std::string_view word, const PositionList& positions);

}  // namespace spiraletto
