// The computer's turn: the offer's three tests, the decision, the booking,
// the letters played and the calibration of the score cap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "computer/computer.h"
#include "computer/fixtures.h"
#include "scoring/scoring.h"

namespace spiraletto {
namespace {

using testing::Cell;
using testing::repeat;
using testing::script;
using testing::ScriptedRandom;
using testing::SmallBoard;

// Fills only what offer_candidate is tested on: word, value and compensation. The positions keep
// their defaults, so the result suits the offer tests but describes no real placement.
Candidate candidate(std::string_view word, int value, int compensation = 0) {
  Candidate c;
  c.word = word;
  c.value = value;
  c.compensation = compensation;
  return c;
}

// ---- offer_candidate -------------------------------------------------------------

TEST(OfferCandidate, CapLengthLimitAndCurrentChoice) {
  struct Case {
    const char* name;
    int level;
    int cap;
    int current_move_points;
    std::string_view word;
    int value;
    bool taken;
  };
  // Each row leaves a single rule to decide. The length rows use kNoCap and a value of 90 against
  // a current 0, so a refusal there can come only from the word's length: eight letters still pass
  // at level 3, nine do not, and level 4 accepts nine. The cap admits a value equal to it, whereas
  // the current move points must be exceeded.
  const std::vector<Case> cases = {
      {"value equal to the cap", 5, 100, 0, "CASA", 100, true},
      {"value above the cap", 5, 100, 0, "CASA", 101, false},
      {"level 3, eight letters", 3, kNoCap, 0, "ABBAZIAL", 90, true},
      {"level 3, nine letters", 3, kNoCap, 0, "ABITUDINE", 90, false},
      {"level 4, nine letters", 4, kNoCap, 0, "ABITUDINE", 90, true},
      {"level 1, ten letters", 1, kNoCap, 0, "ABBANDONAR", 90, false},
      {"equal to the current move points", 5, kNoCap, 50, "CASA", 50, false},
      {"above the current move points", 5, kNoCap, 50, "CASA", 51, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState game = new_game_state(c.level);
    game.score_cap = c.cap;
    CurrentChoice choice;
    // A known word already in the choice makes a refusal visible: it must still be ORO afterwards.
    choice.word = "ORO";
    choice.move_points = c.current_move_points;
    EXPECT_EQ(offer_candidate(choice, candidate(c.word, c.value), game), c.taken);
    EXPECT_EQ(choice.word, c.taken ? c.word : "ORO");
  }
}

TEST(OfferCandidate, ComparesAgainstMovePointsWithoutCompensation) {
  GameState game = new_game_state(6);
  CurrentChoice choice;
  // The choice splits the value when it takes a candidate: 50 with a compensation of 5 is stored
  // as 45 move points plus 5. The steps below build on this state, hence the ASSERT.
  ASSERT_TRUE(offer_candidate(choice, candidate("CASA", 50, 5), game));
  EXPECT_EQ(choice.move_points, 45);
  EXPECT_EQ(choice.compensation, 5);
  // 46 is below the choice's value of 50, yet above its 45 move points.
  ASSERT_TRUE(offer_candidate(choice, candidate("ORO", 46), game));
  EXPECT_EQ(choice.word, "ORO");
  EXPECT_EQ(choice.move_points, 46);
  // Taking a new word replaces the compensation too; the 5 of CASA must not stay with ORO.
  EXPECT_EQ(choice.compensation, 0);
  // Of equal values without compensation the first found stays.
  EXPECT_FALSE(offer_candidate(choice, candidate("RE", 46), game));
  EXPECT_EQ(choice.word, "ORO");
}

// ---- count_letters_played and calibrate_score_cap ----------------------------------

TEST(CountLettersPlayed, CountsUpperCaseLettersOfTheTurnsSoFar) {
  // The slots cover a word, a pass, an empty entry and a longer word. The pass text is in lower
  // case, so it adds no letters.
  WordHistory history = new_game_state(1).player.history;
  set_slot(history[0], "CASA");
  set_slot(history[1], kPass);
  set_slot(history[2], "");
  set_slot(history[3], "ABITUDINE");
  // Pairs of turns counted and letters expected. Three turns give the 4 of CASA alone, the fourth
  // adds the 9 of ABITUDINE, and 20 runs on into slots that were not set here, which add nothing.
  const std::vector<std::pair<int, int>> cases = {{0, 0}, {1, 4}, {3, 4}, {4, 13}, {20, 13}};
  for (const auto& [turn, letters] : cases) {
    EXPECT_EQ(count_letters_played(history, turn), letters) << "turn " << turn;
  }
}

// Level MEDIO with the calibration on; the player plays 6 letters a turn and
// the computer 7, for turns 1 to `turn`.
GameState calibration_game(int turn) {
  GameState game = new_game_state(4);
  game.calibration = true;
  game.letters_left_estimate = 60;
  game.turn_counter = turn;
  for (int t = 0; t < turn; ++t) {
    set_slot(game.player.history[static_cast<std::size_t>(t)], "ABISSO");
    set_slot(game.computer.history[static_cast<std::size_t>(t)], "ABBAINO");
  }
  return game;
}

// At turn 5 the budget is 820 - 300 + 125 - 275 = 370. It is cut into 5 + 4 + 3 + 2 + 1 = 15
// shares of 370 / 15 = 24 in whole numbers. This turn gets five of them, and 5 * 24 + 25 = 145.
TEST(CalibrateScoreCap, WorkedExampleHandsOutTheBudgetInFallingShares) {
  GameState game = calibration_game(5);
  game.computer.total = 300;
  calibrate_score_cap(game);
  EXPECT_EQ(game.calibration_snapshot, 300);
  EXPECT_EQ(game.score_cap, 145);
  // Each turn gets one share of 24 less: 4 * 24 + 25 = 121 at turn 6, down to 24 + 25 = 49 at turn
  // 9. From turn 10 no share is left and the floor of 25 remains.
  const std::vector<int> later_caps = {121, 97, 73, 49, 25, 25};  // turns 6 to 11
  for (std::size_t i = 0; i < later_caps.size(); ++i) {
    const int turn = 6 + static_cast<int>(i);
    GameState later = calibration_game(turn);
    // Each later turn starts from a fresh game, so the snapshot of turn 5 has to be put in by
    // hand. The total set next is far higher; a cap worked out from it would fall to 25 at turn 6
    // instead of 121.
    later.calibration_snapshot = 300;
    later.computer.total = 300 + 100 * turn;  // the snapshot is not taken again
    calibrate_score_cap(later);
    EXPECT_EQ(later.score_cap, later_caps[i]) << "turn " << turn;
    EXPECT_EQ(later.calibration_snapshot, 300);
  }
}

TEST(CalibrateScoreCap, NoCapOutsideItsConditionsAndAFloorOf25) {
  struct Case {
    const char* name;
    // Applied to the turn 5 example with a computer total of 300, so each row differs from the 145
    // case only in what it changes.
    void (*change)(GameState&);
    int cap;
  };
  const std::vector<Case> cases = {
      {"as worked out", [](GameState&) {}, 145},
      {"before turn 5", [](GameState& g) { g.turn_counter = 4; }, kNoCap},
      {"estimate at the end-game threshold", [](GameState& g) { g.letters_left_estimate = 10; },
       kNoCap},
      {"estimate just above it", [](GameState& g) { g.letters_left_estimate = 11; }, 145},
      {"level 3", [](GameState& g) { g.level = 3; }, kNoCap},
      {"level 8", [](GameState& g) { g.level = 8; }, kNoCap},
      {"level 7, target 1100", [](GameState& g) { g.level = 7; }, 240},  // 650 / 15 * 5 + 25
      {"calibration off", [](GameState& g) { g.calibration = false; }, kNoCap},
      {"budget below zero counts as zero", [](GameState& g) { g.computer.total = 700; }, 25},
      {"longest words: R = 140 / 20 = 7, S = 1",
       [](GameState& g) {
         // Replaces the 6 and 7 letters a turn with 10 each, which makes the 20 in the row's name.
         // With a single share the whole budget of 470 goes to this turn, and the cap is 470 + 25
         // = 495.
         for (int t = 0; t < 5; ++t) {
           set_slot(g.player.history[static_cast<std::size_t>(t)], "ABBANDONAR");
           set_slot(g.computer.history[static_cast<std::size_t>(t)], "ABBANDONAR");
         }
       },
       820 - 300 + 125 - 175 + 25},
      {"no letters played: averages count as 1, R cut to 13",
       [](GameState& g) {
         // Passes count as no letters, so the averages of 1 and 1 would give R = 140 / 2 = 70
         // without the limit of 13. The division comes before the multiplication: 320 / 28 is 11,
         // times 7 is 77, and the cap is 102.
         for (int t = 0; t < 5; ++t) {
           set_slot(g.player.history[static_cast<std::size_t>(t)], kPass);
           set_slot(g.computer.history[static_cast<std::size_t>(t)], kPass);
         }
       },
       // B = 820 - 300 + 125 - 325 = 320, S = 28, W = 7
       320 / 28 * 7 + 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState game = calibration_game(5);
    game.computer.total = 300;
    // A stale cap that no row expects: calibrate_score_cap has to write kNoCap itself when its
    // conditions fail, not merely leave the field alone.
    game.score_cap = 1;
    // Runs after the total is set, because the budget row overwrites that total with 700.
    c.change(game);
    calibrate_score_cap(game);
    EXPECT_EQ(game.score_cap, c.cap);
  }
}

// ---- computer_turn ---------------------------------------------------------------

// Eleven letters, D@0, O@1 and nine X; "RE" is used, so that unscripted word
// draws are skipped at once and unscripted letter draws hit an X.
SmallBoard do_board() {
  std::vector<Cell> cells = {{0, 'D'}, {1, 'O'}};
  for (Position p = 100; p < 109; ++p) cells.push_back({p, 'X'});
  return SmallBoard(cells);
}

// The first 0 draws the word DO, then 0 and 1 draw the entries of D and O, and 49 draws of an X
// use up the 50 draws for O. After that the fallback gives the used word RE or an X, so the other
// two attempts at DO never find a D and the word is offered once.
ScriptedRandom find_do_once() {
  return ScriptedRandom(script({{0}, {0, 1}, repeat(2, 49)}),
                        [](int bound) { return bound == kDictionarySize ? 1 : 2; });
}

GameState do_game(const SmallBoard& b) {
  GameState game = b.game(1);
  game.turn_counter = 3;
  // RE in the first slot counts as used at turn 1 as well as at turn 3, so tests may lower the
  // turn counter and the unscripted word draws are still skipped.
  set_slot(game.player.history[0], "RE");
  game.player.last_move = "RE";
  set_slot(game.player.history[2], "RE");
  return game;
}

TEST(ComputerTurn, BothPassedChangesNothingAndDrawsNothing) {
  SmallBoard b = do_board();
  GameState game = do_game(b);
  game.player.last_move = kPass;
  game.computer.last_move = kPass;
  // An arbitrary cap that must survive: with both sides having passed, the turn ends before it
  // touches the cap, the estimate, the history or the turn counter.
  game.score_cap = 777;
  const Board before = b.board;
  ScriptedRandom rng({}, [](int) { return 0; });
  computer_turn(game, b.board, b.inventory, rng);
  EXPECT_TRUE(rng.bounds.empty());
  EXPECT_EQ(game.turn_counter, 3);
  EXPECT_EQ(game.score_cap, 777);
  EXPECT_EQ(game.letters_left_estimate, kBagSize);
  EXPECT_EQ(slot_text(game.computer.history[2]), kEmptySlotText);
  EXPECT_EQ(b.board.cells, before.cells);
}

TEST(ComputerTurn, ScoreCapIsKeptOrLiftedAndAValueEqualToItIsPlayed) {
  struct Case {
    const char* name;
    int turn;
    int estimate;
    const char* player_entry;
    int cap;  // DO is worth 35 at level 1
    const char* played;
  };
  // The player's entry is taken off the estimate by its length, and a pass counts its five
  // characters: 15 - 5 = 10 lifts the cap, 16 - 5 = 11 keeps it. With the cap kept at 34, DO at 35
  // is refused and the computer passes.
  const std::vector<Case> cases = {
      {"cap kept, DO above it", 3, 100, "RE", 34, "passo"},
      {"cap kept, DO equal to it", 3, 100, "RE", 35, "DO"},
      {"first turn lifts the cap", 1, 150, "RE", 34, "DO"},
      {"estimate less the entry at 10 lifts it", 3, 15, "passo", 34, "DO"},
      {"estimate less the entry at 11 keeps it", 3, 16, "passo", 34, "passo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SmallBoard b = do_board();
    GameState game = do_game(b);
    game.turn_counter = c.turn;
    game.letters_left_estimate = c.estimate;
    game.player.last_move = c.player_entry;
    game.score_cap = c.cap;
    // Built anew for each case, since a turn uses up the script.
    ScriptedRandom rng = find_do_once();
    computer_turn(game, b.board, b.inventory, rng);
    EXPECT_EQ(game.computer.last_move, c.played);
    // The entry is booked in the slot of the turn just played, one below its number, and the
    // counter moves on afterwards.
    EXPECT_EQ(slot_text(game.computer.history[static_cast<std::size_t>(c.turn - 1)]), c.played);
    EXPECT_EQ(game.turn_counter, c.turn + 1);
  }
}

TEST(ComputerTurn, PlaysItsWordOrPasses) {
  {
    SCOPED_TRACE("play");
    SmallBoard b = do_board();
    GameState game = do_game(b);
    game.computer.total = 10;
    ScriptedRandom rng = find_do_once();
    computer_turn(game, b.board, b.inventory, rng);
    EXPECT_EQ(game.computer.last_move, "DO");
    EXPECT_EQ(game.computer.move_points, 35);
    EXPECT_EQ(game.computer.total, 45);
    EXPECT_EQ(game.computer.zigzag_count, 1);
    // The letters played stay on the Board in lower case, which puts them out of play.
    EXPECT_EQ(b.board.cells[0], 'd');
    EXPECT_EQ(b.board.cells[1], 'o');
    EXPECT_EQ(game.letters_left, 9);
    // D and O have left the inventory, so its first entry is now an X.
    EXPECT_EQ(b.inventory.letters[0], 'X');
    EXPECT_EQ(game.computer_word_positions.view().size(), 2u);
    // The player's RE twice (turns 1 and 3) and the computer's DO.
    EXPECT_EQ(game.letters_left_estimate, 150 - 4 - 2);
    EXPECT_EQ(game.board_emptied_by, BoardEmptiedBy::Nobody);
  }
  {
    SCOPED_TRACE("nothing found: pass");
    SmallBoard b = do_board();
    GameState game = do_game(b);
    // Left over from an earlier move: a pass has to clear both the move points and the
    // compensation, without adding them to the total.
    game.computer.move_points = 40;
    game.computer.compensation_bonus = 5;
    const Board before = b.board;
    // With no script each word draw gives the used RE, so nothing is ever offered.
    ScriptedRandom rng({}, [](int bound) { return bound == kDictionarySize ? 1 : 2; });
    computer_turn(game, b.board, b.inventory, rng);
    EXPECT_EQ(game.computer.last_move, "passo");
    EXPECT_EQ(slot_text(game.computer.history[2]), "passo");
    EXPECT_EQ(game.computer.move_points, 0);
    EXPECT_EQ(game.computer.compensation_bonus, 0);
    EXPECT_EQ(game.computer.total, 0);
    EXPECT_EQ(b.board.cells, before.cells);
    EXPECT_EQ(game.letters_left, 11);
    EXPECT_EQ(game.turn_counter, 4);
  }
}

// With no letters left the computer books an empty entry instead of a pass. The player's last move
// is a word, so this is not the case of both having passed.
TEST(ComputerTurn, EmptyEntryAfterThePlayerEmptiedTheBoard) {
  SmallBoard b{};
  GameState game = b.game(5);
  game.turn_counter = 3;
  game.letters_left_estimate = 8;
  game.player.last_move = "CASA";
  game.board_emptied_by = BoardEmptiedBy::Player;
  game.computer.last_move = kPass;
  game.computer.move_points = 40;
  // Unlike the move points, the zigzag count is carried over unchanged by an empty entry.
  game.computer.zigzag_count = 6;
  ScriptedRandom rng({}, [](int) { return 0; });
  computer_turn(game, b.board, b.inventory, rng);
  EXPECT_TRUE(rng.bounds.empty());
  EXPECT_EQ(game.computer.last_move, "");
  EXPECT_EQ(slot_text(game.computer.history[2]), "");
  EXPECT_EQ(game.computer.move_points, 0);
  EXPECT_EQ(game.computer.zigzag_count, 6);
  EXPECT_EQ(game.board_emptied_by, BoardEmptiedBy::Player);
  EXPECT_EQ(game.turn_counter, 4);
}

// ABITUDINE in one row, nine letters: the end game.
SmallBoard abitudine_board() {
  std::vector<Cell> cells;
  const std::string_view word = "ABITUDINE";
  for (std::size_t i = 0; i < word.size(); ++i) {
    cells.push_back({300 + static_cast<Position>(i), word[i]});
  }
  return SmallBoard(cells);
}

TEST(ComputerTurn, EndGameWordTakesTheLastLettersAboveTheLengthLimit) {
  for (const int level : {3, 4}) {
    SCOPED_TRACE(level);
    SmallBoard b = abitudine_board();
    GameState game = b.game(level);
    game.turn_counter = 12;
    game.player.last_move = "CASA";
    ScriptedRandom rng({}, [](int) { return 0; });
    computer_turn(game, b.board, b.inventory, rng);
    EXPECT_TRUE(rng.bounds.empty());
    if (level == 3) {
      // Emptying the Board would take all nine letters, one more than level 3 allows, so a shorter
      // entry is expected and letters remain.
      EXPECT_LE(game.computer.last_move.size(), 8u);
      EXPECT_NE(game.board_emptied_by, BoardEmptiedBy::Computer);
    } else {
      EXPECT_EQ(game.computer.last_move, "ABITUDINE");
      // The nine neighbouring cells make a path of 8: 50 * 64 / 8 = 400, plus the 100 for leaving
      // zero letters.
      EXPECT_EQ(game.computer.move_points, 50 * 64 / 8 + 100);
      EXPECT_EQ(game.letters_left, 0);
      EXPECT_EQ(game.board_emptied_by, BoardEmptiedBy::Computer);
      EXPECT_EQ(b.board.cells[300], 'a');
    }
  }
}

TEST(ComputerTurn, DictionaryBonusInTheEndGameAfterThePlayersPass) {
  struct Case {
    const char* name;
    int level;
    const char* player_entry;
    bool already_given;
    int bonus;
  };
  // The first row meets every condition: end game, level 4, the player's pass, and no bonus given
  // yet. Each other row breaks one of them.
  const std::vector<Case> cases = {
      {"level 4 after a pass", 4, "passo", false, 50},
      {"level 3", 3, "passo", false, 0},
      {"after the player's word", 4, "CASA", false, 0},
      {"already given in this game", 8, "passo", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SmallBoard b = abitudine_board();
    GameState game = b.game(c.level);
    game.turn_counter = 12;
    game.player.last_move = c.player_entry;
    game.dictionary_bonus_given = c.already_given;
    ScriptedRandom rng({}, [](int) { return 0; });
    computer_turn(game, b.board, b.inventory, rng);
    // A word must have been played, otherwise a bonus of 0 could simply come from a pass.
    ASSERT_GT(game.computer.move_points, 0);
    EXPECT_EQ(game.computer.dictionary_bonus, c.bonus);
    EXPECT_EQ(game.dictionary_bonus_given, c.already_given || c.bonus > 0);
    // The bonus goes into the total but not into the move points.
    EXPECT_EQ(game.computer.total, game.computer.move_points + c.bonus);
  }
}

}  // namespace
}  // namespace spiraletto
