/*
 * Checks the values a new game starts from and how a history slot stores and returns its text.
 */
#include "game/game_state.h"

#include <gtest/gtest.h>

namespace spiraletto {
namespace {

TEST(GameState, StartsEveryFieldAtItsStartValue) {
  const GameState game = new_game_state(5);
  EXPECT_EQ(game.level, 5);
  EXPECT_EQ(game.turn_counter, 1);
  // The counter starts at 1 while the turn shown to the player starts at 0.
  EXPECT_EQ(game.screen_turn(), 0);
  EXPECT_EQ(game.letters_left, 150);
  EXPECT_EQ(game.letters_left_estimate, 150);
  EXPECT_EQ(game.board_emptied_by, BoardEmptiedBy::Nobody);
  EXPECT_FALSE(game.dictionary_bonus_given);
  EXPECT_FALSE(game.calibration);
  EXPECT_EQ(game.score_cap, kNoCap);
  EXPECT_EQ(game.pass_count, 0);
  EXPECT_EQ(game.computer_word_positions.size, 0);
  for (const SideState* side : {&game.player, &game.computer}) {
    EXPECT_EQ(side->last_move, "");
    EXPECT_EQ(side->total, 0);
    EXPECT_EQ(side->move_points, 0);
    EXPECT_EQ(side->zigzag_count, 0);
    for (const HistorySlot& slot : side->history) {
      // An unused slot reads as ten blanks, not as empty text, with its terminator at index 10.
      EXPECT_EQ(slot_text(slot), "          ");
      EXPECT_EQ(slot[10], '\0');
    }
  }
  EXPECT_EQ(game.level_record().name, "ALTO");
}

// A shorter text must hide what the slot held before: "passo" over ten blanks reads back without
// trailing blanks. GUARDAROBA fills all ten characters.
TEST(WordHistory, SlotHoldsTheTextUpToItsTerminator) {
  HistorySlot slot{};
  set_slot(slot, kEmptySlotText);
  set_slot(slot, "passo");
  EXPECT_EQ(slot_text(slot), "passo");
  set_slot(slot, "GUARDAROBA");
  EXPECT_EQ(slot_text(slot), "GUARDAROBA");
  set_slot(slot, "");
  EXPECT_EQ(slot_text(slot), "");
}

}  // namespace
}  // namespace spiraletto
