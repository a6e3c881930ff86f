/*
 * Tests how the mouse and the Tab key help the player enter a word and then its Positions, on one
 * small Board set up by hand. A WordPointer serves the word line and a PositionPointer the line of
 * numbers after it; both work from the text typed so far, which tells them which letter comes
 * next. Clicks made while spelling the word can start the Position line, and a full line gets a
 * preview of its points. The tests name cells by Position and convert to screen spots and back
 * with the screen's own functions.
 */
#include "player/pointing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_screen.h"
#include "scoring/scoring.h"
#include "turn_fixture.h"

namespace spiraletto {
namespace {

using testing::TurnFixture;

// The offset counts columns to the right of the cell's first one. Offset 4 still hits cell 624,
// while offset 5 from cell 7 lands in the blanks after it.
ScreenSpot spot_of(Position p, int offset = 0) {
  ScreenSpot spot = board_cell_stretch(p).at;
  spot.column += offset;
  return spot;
}

// Keeps the order in which the marks come, so the expected lists also fix that order. The result
// of board_cell_at is dereferenced unchecked: every mark of the wanted kind must lie on a cell.
std::vector<Position> marked(const std::vector<ScreenMark>& marks, MarkKind kind) {
  std::vector<Position> cells;
  for (const ScreenMark& mark : marks) {
    if (mark.kind == kind) cells.push_back(*board_cell_at(mark.at));
  }
  return cells;
}

// C at 0 and 30; A at 26, 5 and 624; S at 7; the computer's mark at 1.
class PointingTest : public ::testing::Test {
 protected:
  PointingTest() {
    turn.place("CCAAASc", {0, 30, 26, 5, 624, 7, 1});
    // Leaves casa in lower case at 1 to 4, writing 1 a second time with the same letter. Only the
    // six capitals remain in play, and cell 2 serves below as a mark that cannot be clicked.
    turn.computer_played("CASA", {1, 2, 3, 4});
  }
  // The numbers on the line belong to the letters in turn: the first to C, the second to A, the
  // third to S and the fourth to A.
  PositionPointer casa() {
    return PositionPointer(turn.game(), turn.board(), "CASA", TextEncoding::Bytes);
  }
  TurnFixture turn;
};

TEST_F(PointingTest, TheWordsLettersAreMarkedAsTheyAreTyped) {
  const WordPointer word(turn.board(), TextEncoding::Bytes);
  EXPECT_TRUE(word.marks("").empty());
  EXPECT_EQ(marked(word.marks("C"), MarkKind::Next), (std::vector<Position>{0, 30}));
  // The cells of all letters typed so far are marked together, in Board order and not letter by
  // letter, so the A at 5 stands between the two Cs.
  EXPECT_EQ(marked(word.marks("CA"), MarkKind::Next), (std::vector<Position>{0, 5, 26, 30, 624}));
  EXPECT_TRUE(word.marks("ca").empty()) << "the computer's marks and lower case match nothing";
  EXPECT_EQ(marked(WordPointer(turn.board(), TextEncoding::Utf8).marks("CÀ"), MarkKind::Next),
            (std::vector<Position>{0, 5, 26, 30, 624}))
      << "À read as A, as the word check reads it";
  EXPECT_EQ(word.click("CA", spot_of(7, 2)), "S") << "its number spells its letter too";
  EXPECT_EQ(word.click("CA", spot_of(2)), std::nullopt) << "a mark of the computer's";
  EXPECT_EQ(word.click("CA", spot_of(8)), std::nullopt) << "an empty cell";
  EXPECT_EQ(word.click("CA", spot_of(7, 5)), std::nullopt) << "the blanks after a cell";
}

TEST_F(PointingTest, NamedCellsAndTheNextLettersCellsAreMarkedApart) {
  const PositionPointer pointer = casa();
  // The blank at the end closes the number 26. C and the first A are then placed, which leaves the
  // S at 7 as the only next cell.
  const auto marks = pointer.marks("0 26 ");
  EXPECT_EQ(marked(marks, MarkKind::Named), (std::vector<Position>{0, 26}));
  EXPECT_EQ(marked(marks, MarkKind::Next), (std::vector<Position>{7}));
  EXPECT_EQ(marked(pointer.marks("0 2"), MarkKind::Next), (std::vector<Position>{5, 26, 624}))
      << "the Position being typed is the letter's; 26 is not named yet";
  EXPECT_TRUE(marked(pointer.marks("0 26 7 5 "), MarkKind::Next).empty()) << "every letter placed";
}

TEST_F(PointingTest, AClickTypesOnlyACellOfTheNextLetter) {
  const PositionPointer pointer = casa();
  // The field typed is the text to add to the line, not the whole line. It ends with a blank that
  // closes the number, and starts with one when the line ends in an open number: "0" plus " 26 "
  // gives "0 26 ".
  struct Case {
    std::string line;
    ScreenSpot spot;
    std::optional<std::string> typed;
  } cases[] = {
      {"", spot_of(30), "30 "},
      {"", spot_of(26), std::nullopt},  // an A, but a C comes first
      {"0 ", spot_of(624, 4), "624 "},
      {"0", spot_of(26), " 26 "},              // the number typed so far is kept
      {"0 26 7 ", spot_of(26), std::nullopt},  // already on the line
      {"0 26 7 ", spot_of(5, 2), "5 "},
      {"0 26 7 5 ", spot_of(30), std::nullopt},  // no letter left to place
      {"0 ", {1, 20}, std::nullopt},             // the blank line over the Board
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pointer.click(c.line, c.spot), c.typed) << '"' << c.line << '"';
  }
}

TEST_F(PointingTest, TabOffersTheNearestCellsFirstAndNeverOneOnTheLine) {
  const PositionPointer pointer = casa();
  EXPECT_EQ(pointer.tab_lines(""), (std::vector<std::string>{"0 ", "30 "})) << "reading order";
  // Here whole lines come back, unlike the text of a click. From 30, cell 5 is offered before 26
  // although 26 is closer by number, so the order does not follow the difference between the
  // numbers.
  EXPECT_EQ(pointer.tab_lines("30 "), (std::vector<std::string>{"30 5 ", "30 26 ", "30 624 "}));
  EXPECT_EQ(pointer.tab_lines("0 26 7 "), (std::vector<std::string>{"0 26 7 5 ", "0 26 7 624 "}));
  // The open 6 is dropped and not completed: the third letter is S, and its only cell is 7.
  EXPECT_EQ(pointer.tab_lines("0 26 6"), (std::vector<std::string>{"0 26 7 "}))
      << "a Position being typed is replaced";
  EXPECT_TRUE(pointer.tab_lines("0 26 7 5 ").empty());
}

TEST_F(PointingTest, ThePreviewIsWhatTheMoveThenScores) {
  // A copy, because turn.game() gives a reference to the state that the move below changes. The
  // preview too has to be taken before the turn, while the letters are still in play.
  const GameState before = turn.game();
  const std::string preview =
      position_preview(turn.game(), turn.board(), "CASA", "30 26 7 624", TextEncoding::Bytes);
  EXPECT_EQ(turn.game().player.total, before.player.total) << "the preview changes nothing";
  EXPECT_EQ(position_preview(turn.game(), turn.board(), "CASA", "30 26 7", TextEncoding::Bytes), "")
      << "nothing while Positions are missing";
  EXPECT_EQ(position_preview(turn.game(), turn.board(), "CASA", "30 26 7 26", TextEncoding::Bytes),
            " ERRORE! HAI INSERITO LA POSIZIONE 26 PER ALMENO DUE VOLTE, RIPETI!");
  EXPECT_EQ(position_preview(turn.game(), turn.board(), "CASA", "30 5 7 26", TextEncoding::Bytes),
            " varrebbe " +
                std::to_string(
                    player_move_gain(turn.game(), "CASA", std::vector<Position>{30, 5, 7, 26})) +
                " punti, bonus compresi");

  // Two answers are enough, as CASA is known and no question comes between the word and its
  // Positions.
  turn.answer("CASA");
  turn.answer("30 26 7 624");
  ASSERT_EQ(turn.turn(), PlayerTurnResult::Committed);
  // Taken from the totals before and after, so it includes any bonus the move earned.
  const int gained = turn.game().player.total - before.player.total;
  EXPECT_EQ(preview, " varrebbe " + std::to_string(gained) + " punti, bonus compresi");
}

TEST_F(PointingTest, TheWordsClicksStartThePositionLine) {
  const PositionPointer pointer = casa();
  // Each click carries the index of the letter it spelled, counted from 0. A prefill needs the
  // clicks to follow the word from index 0 without a gap.
  const std::vector<PointedClick> spelt = {
      {spot_of(30), 0}, {spot_of(5), 1}, {spot_of(7, 1), 2}, {spot_of(26), 3}};
  EXPECT_EQ(pointer.prefill(spelt), "30 5 7 26 ");
  const std::vector<PointedClick> typed_first = {{spot_of(5), 1}, {spot_of(7), 2}};
  EXPECT_EQ(pointer.prefill(typed_first), "") << "the C was typed: no click for it";
  // The third click is on 26, which holds an A where CASA needs its S, so the line stops after two
  // numbers.
  const std::vector<PointedClick> partly = {{spot_of(0), 0}, {spot_of(5), 1}, {spot_of(26), 2}};
  EXPECT_EQ(pointer.prefill(partly), "0 5 ") << "up to the first letter no click fits";
}

}  // namespace
}  // namespace spiraletto
