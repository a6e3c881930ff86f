/*
 * Keeps the state of one game and its letter counts in step with the Board. Each screen recounts
 * the Board; the player's word then lowers the vowel and consonant counts at once, while
 * letters_on_board keeps the screen's figure. The end checks read that figure, so a recount must
 * come before them.
 */
#include "game/game_state.h"

#include <algorithm>
#include <cstring>

namespace spiraletto {

std::string_view slot_text(const HistorySlot& slot) {
  return {slot.data(), ::strnlen(slot.data(), slot.size())};
}

void set_slot(HistorySlot& slot, std::string_view text) {
  // One place stays free for the NUL: a slot of 11 takes 10 characters, and longer text is cut
  // without notice.
  const std::size_t length = std::min(text.size(), slot.size() - 1);
  std::copy_n(text.begin(), length, slot.begin());
  slot[length] = '\0';
}

namespace {

WordHistory fresh_history() {
  WordHistory history{};
  for (HistorySlot& slot : history) set_slot(slot, kEmptySlotText);
  return history;
}

}  // namespace

GameState new_game_state(int level) {
  GameState game;
  game.level = level;
  game.player.history = fresh_history();
  game.computer.history = fresh_history();
  return game;
}

bool take_player_word(GameState& game, Board& board, LetterInventory& inventory,
                      std::string_view word, std::span<const Position> positions) {
  // The letters that are not vowels count as consonants: CASA lowers both counts by 2.
  const int vowels = static_cast<int>(std::count_if(word.begin(), word.end(), is_vowel));
  game.board_vowels -= vowels;
  game.board_consonants -= static_cast<int>(word.size()) - vowels;
  const bool emptied = take_word_off_board(board, inventory, game.letters_left, positions);
  if (emptied) game.board_emptied_by = BoardEmptiedBy::Player;
  return emptied;
}

void take_screen_counts(GameState& game, const Board& board) {
  game.letters_on_board = count_board_letters(board);
  game.board_vowels = count_board_vowels(board);
  game.board_consonants = game.letters_on_board - game.board_vowels;
}

std::optional<GameOverReason> game_over_reason(const GameState& game) {
  // A game has at most sixteen turns: the screen of counter 17 ends it.
  constexpr int kLastTurn = 16;
  // last_move starts empty, so a new game cannot match before both sides have moved.
  if (game.player.last_move == kPass && game.computer.last_move == kPass) {
    return GameOverReason::BothPassed;
  }
  if (game.letters_on_board == 0) return GameOverReason::BoardEmptied;
  if (game.turn_counter >= kLastTurn + 1) return GameOverReason::TurnsUsed;
  return std::nullopt;
}

}  // namespace spiraletto
