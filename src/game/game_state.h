// The GameState: everything one game carries from its level set-up to its end.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/board.h"
#include "game/tables.h"

namespace spiraletto {

inline constexpr int kHistorySlots = 20;
inline constexpr int kNoCap = 10000;
inline constexpr std::string_view kPass = "passo";

// One WordHistory slot: up to 10 characters of text, then NUL.
using HistorySlot = std::array<char, kSlotWidth>;
// Slot t - 1 holds the side's move of the turn whose counter is t.
using WordHistory = std::array<HistorySlot, kHistorySlots>;

// The text of a slot, up to its NUL.
std::string_view slot_text(const HistorySlot& slot);
// Copies `text` (at most 10 characters) and its terminating NUL into the slot;
// the characters after the NUL keep what they held.
void set_slot(HistorySlot& slot, std::string_view text);

enum class Side { Player, Computer };

enum class BoardEmptiedBy { Nobody = 0, Player = 1, Computer = 2 };

// The fields kept for each side.
struct SideState {
  std::string last_move;         // last committed word, "passo", or empty
  int move_points = 0;           // word score + in-word bonuses of the last move
  int position_bonus_count = 0;  // level 8: letters of the last move on ..5 / ..8
  int dictionary_bonus = 0;      // 0 or 50
  int compensation_bonus = 0;    // 0, 2 or 5
  int total = 0;
  int zigzag_count = 0;
  int zigzag_bonus = 0;
  WordHistory history{};

  bool operator==(const SideState&) const = default;
};

struct GameState {
  int level = 1;
  int turn_counter = 1;             // 1 in the first turn; the screen shows it less one
  int letters_left = kBagSize;      // the valid entries of the LetterInventory
  int letters_on_board = kBagSize;  // recounted by every game screen
  int board_vowels = 0;             // recounted by every game screen, lowered by
  int board_consonants = 0;         // the player's word right after it is played
  int letters_left_estimate = kBagSize;
  BoardEmptiedBy board_emptied_by = BoardEmptiedBy::Nobody;
  bool dictionary_bonus_given = false;
  int zigzag_multiplier = 0;  // set when the zigzag bonus is decided
  bool calibration = false;   // the calibration flag: "st" off, "@" on
  int score_cap = kNoCap;
  int calibration_snapshot = 0;
  int pass_count = 0;
  PositionList computer_word_positions;  // the computer's last word on the Board
  SideState player;
  SideState computer;
  // Read by no rule: the player's word of the most points (move points, as
  // the screen shows them; the first of equals), for the player's record.
  std::string best_word;
  int best_word_points = 0;
  // Read by no rule: where the player's last word lay, in word order, for
  // the review of the game.
  PositionList player_word_positions;

  // The turn number shown on the screen (0 in the first turn).
  int screen_turn() const { return turn_counter - 1; }
  const Level& level_record() const { return level_info(level); }
  SideState& side(Side s) { return s == Side::Player ? player : computer; }
  const SideState& side(Side s) const { return s == Side::Player ? player : computer; }

  bool operator==(const GameState&) const = default;
};

// One move the player committed: a word with its Positions in word order,
// or "passo" with none.  The review plays a game again from them.
struct PlayedMove {
  std::string move;
  PositionList positions;

  bool operator==(const PlayedMove&) const = default;
};

// A GameState with every field at its start value for `level` (1 to 8).
GameState new_game_state(int level);

// The player's accepted, scored word leaves the Board: its cells are blanked,
// the Board vowel and consonant counts are lowered by the word's, its
// Positions leave the inventory and, when the Board is now empty,
// board_emptied_by becomes the player.  Gives true in that case.
bool take_player_word(GameState& game, Board& board, LetterInventory& inventory,
                      std::string_view word, std::span<const Position> positions);

// The counts that every game screen takes of the Board before the player's
// input: the letters on it, its vowels and its consonants (upper case only).
void take_screen_counts(GameState& game, const Board& board);

// Why a game is over, by the end checks that follow every game screen.
enum class GameOverReason { BothPassed, BoardEmptied, TurnsUsed };

// The end checks, in order: both sides passed, the Board emptied (as the
// last screen counted it), the sixteenth turn played.  nullopt while the game
// goes on.
std::optional<GameOverReason> game_over_reason(const GameState& game);

}  // namespace spiraletto
