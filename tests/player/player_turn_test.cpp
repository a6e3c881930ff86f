/*
 * Runs the player's turn on queued answers and checks its result, the text written after the
 * prompt and the changed game state. A line is first tried as a choice such as t, C or nuovo, then
 * as a move. A word passes its checks, is confirmed if unknown, gets its positions, is scored,
 * leaves the Board and is committed. A refused line ends the turn with Repeat, and the next call
 * to turn() reads the next answer. Answers must therefore be queued in the order in which the turn
 * asks for them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/player.h"
#include "player/turn_fixture.h"

namespace spiraletto {
namespace {

using testing::kLength;
using testing::kLowerCase;
using testing::kPauseEnd;
using testing::TurnFixture;

constexpr std::string_view kThinking = "\n un attimo, sto pensando...";
constexpr std::string_view kAlreadyPlayed =
    "\n ERRORE! QUESTA PAROLA E' GIA' STATA USATA IN PRECEDENZA, INSERISCINE UN'ALTRA.";
constexpr std::string_view kBothPassed =
    "\n\n FINE PARTITA, ENTRAMBI I GIOCATORI HANNO CHIESTO PASSO!";
constexpr std::string_view kFivePasses = "\n IL GIOCATORE NON PUO' CHIEDERE PIU' DI 5 PASSI!";
constexpr std::string_view kCalibrationActive =
    "\n ATTENZIONE! LA TARATURA E' GIA' ATTIVA, VEDI IL SIMBOLO @ ACCANTO AL LIVELLO!";
constexpr std::string_view kCalibrationTurn =
    "\n ATTENZIONE! LA TARATURA PUO' ESSERE EFFETTUATA SOLO PER TURNO=0, PROSEGUI NEL GIOCO "
    "OPPURE INSERISCI: nuovo!";
constexpr std::string_view kCalibrationLevels =
    "\n ATTENZIONE! LA FUNZIONE DI TARATURA E' DISPONIBILE SOLO DAL LIVELLO MEDIO AL LIVELLO "
    "ARDUO!";

// A refusal is followed by a pause that reads one more answer, so tests that expect one also queue
// a line for it.
std::string rejected(std::string_view message) {
  return std::string(message) + std::string(kPauseEnd);
}

// CASA on 12 7 300 45 and LUNA on 200 201 202 203; the rest of the Board empty.
class PlayerTurnTest : public ::testing::Test {
 protected:
  PlayerTurnTest() { t.place("CASALUNA", {12, 7, 300, 45, 200, 201, 202, 203}); }

  // Plays the answers as one turn.
  PlayerTurnResult play(std::vector<std::string> answers) {
    // An answer that the turn does not read stays in the queue for the next call, so each test
    // queues just what its turn will ask for.
    for (std::string& a : answers) t.answer(std::move(a));
    return t.turn();
  }

  // Shared by all the turns of one test, so flags, passes and letters taken off carry over from
  // one play() to the next.
  TurnFixture t;
};

TEST_F(PlayerTurnTest, ChoicesAreDispatchedBeforeAnyMove) {
  struct Row {
    std::string line;
    PlayerTurnResult result;
    std::string written;
  };
  // Choices must match exactly: a leading blank or another case makes the line a word, which the
  // word checks then refuse. "C" clears in silence while "c" is a lower-case word, and "U" does
  // not quit but is too short.
  const std::vector<Row> rows = {
      {"u", PlayerTurnResult::Quit, "\n"},
      {"", PlayerTurnResult::Repeat, ""},
      {"C", PlayerTurnResult::Repeat, ""},
      {"nuovo", PlayerTurnResult::NewGame, ""},
      {"c", PlayerTurnResult::Repeat, rejected(kLowerCase)},
      {" passo", PlayerTurnResult::Repeat, rejected(kLowerCase)},
      {"Passo", PlayerTurnResult::Repeat, rejected(kLowerCase)},
      {"U", PlayerTurnResult::Repeat, rejected(kLength)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    TurnFixture fresh;
    fresh.answer(row.line);
    // Read only by the rows that end in a pause. Each row has its own fixture, so a leftover line
    // cannot reach the next one.
    fresh.answer("pause");
    EXPECT_EQ(fresh.turn(), row.result);
    EXPECT_EQ(fresh.after_prompt(), row.written);
    EXPECT_EQ(fresh.game().player.last_move, "");
  }
}

TEST_F(PlayerTurnTest, TheCalibrationChoiceFollowsLevelFlagAndTurnInThatOrder) {
  struct Row {
    int level;
    bool flag;
    int turn_counter;
    std::string_view warning;  // empty: switched on silently
  };
  // Level 5 with the flag set at counter 4 breaks two conditions and reports the active
  // calibration, so the flag is looked at before the turn. Counter 1 is the turn 0 that the
  // message speaks of.
  const std::vector<Row> rows = {
      {5, false, 1, ""},
      {4, false, 1, ""},
      {7, false, 1, ""},
      {5, true, 1, kCalibrationActive},
      {5, false, 4, kCalibrationTurn},
      {5, true, 4, kCalibrationActive},
      {8, false, 1, kCalibrationLevels},
      {1, false, 1, kCalibrationLevels},
      {3, false, 1, kCalibrationLevels},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message()
                 << "level " << row.level << " flag " << row.flag << " turn " << row.turn_counter);
    TurnFixture fresh(row.level);
    fresh.game().calibration = row.flag;
    fresh.game().turn_counter = row.turn_counter;
    fresh.answer("t");
    fresh.answer("pause");
    EXPECT_EQ(fresh.turn(), PlayerTurnResult::Repeat);
    if (row.warning.empty()) {
      EXPECT_EQ(fresh.after_prompt(), "");
      EXPECT_TRUE(fresh.game().calibration);
    } else {
      EXPECT_EQ(fresh.after_prompt(), rejected(row.warning));
      // A refusal neither sets nor clears the flag.
      EXPECT_EQ(fresh.game().calibration, row.flag);
    }
  }
}

TEST_F(PlayerTurnTest, TheSecondTAtTurnZeroFindsTheCalibrationActive) {
  // No pause line is queued here, because switching calibration on does not wait for a key.
  EXPECT_EQ(play({"t"}), PlayerTurnResult::Repeat);
  EXPECT_EQ(t.after_prompt(), "");
  EXPECT_EQ(play({"t", "pause"}), PlayerTurnResult::Repeat);
  EXPECT_EQ(t.after_prompt(), rejected(kCalibrationActive));
}

TEST_F(PlayerTurnTest, WordChecksComeInTheirOrder) {
  GameState& game = t.game();
  // With the counter at 3, slots 0 and 1 of both sides count as played and slot 2 belongs to the
  // current turn.
  game.turn_counter = 3;
  set_slot(game.player.history[0], "CASA");
  set_slot(game.computer.history[1], "LUNA");
  set_slot(game.player.history[2], "LAGO");  // this turn's slot: not compared
  // Fewer than ten letters are left, so this number becomes the limit on the length of a word.
  game.letters_left = 7;
  struct Row {
    std::string word;
    std::string message;
  };
  // The first check that fails gives the message: "a" is also too short but is refused for its
  // case, and the eleven letters of ABCDEFGHIJK break the general length before the limit of 7 is
  // reached. "CASA " passes because its blank makes it differ from the CASA already played.
  const std::vector<Row> rows = {
      {"CASa", std::string(kLowerCase)},
      {"a", std::string(kLowerCase)},
      {"A", std::string(kLength)},
      {"1", std::string(kLength)},
      {"ABCDEFGHIJK", std::string(kLength)},
      {"AQUILONE", "\n ERRORE! PUOI INSERIRE UNA PAROLA SOLO FINO A 7 LETTERE, RIPETI!"},
      {"CASA", std::string(kAlreadyPlayed)},
      {"LUNA", std::string(kAlreadyPlayed)},
      {"LAGO", ""},
      {"CASA ", ""},
      {"\xC8RA", ""},  // bytes outside basic Latin pass the lower-case check
      {"12", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.word);
    // No failure is returned as an empty optional, which the table writes as an empty message.
    EXPECT_EQ(word_check_failure(game, row.word, TextEncoding::Bytes).value_or(""), row.message);
  }
  game.turn_counter = 1;  // on the first screen nothing counts as played
  EXPECT_FALSE(word_check_failure(game, "CASA", TextEncoding::Bytes).has_value());
}

TEST_F(PlayerTurnTest, AKnownWordIsScoredTakenOffAndCommitted) {
  // Positions are given in the order of the word's letters, not in rising order.
  EXPECT_EQ(play({"CASA", "12 7 300 45"}), PlayerTurnResult::Committed);
  EXPECT_EQ(t.after_prompt().find("\n BENE, CONOSCO LA PAROLA: CASA\n COMBACIA"), 0u);
  EXPECT_TRUE(t.after_prompt().ends_with(std::string("SPAZI:  ") + std::string(kThinking)));
  const GameState& game = t.game();
  EXPECT_EQ(game.player.last_move, "CASA");
  EXPECT_EQ(slot_text(game.player.history[0]), "CASA");
  EXPECT_GT(game.player.move_points, 0);
  // No bonus is due here, so the total equals the points of the move.
  EXPECT_EQ(game.player.total, game.player.move_points);
  // Eight letters were placed and four are taken: 8 - 4 = 4.
  EXPECT_EQ(game.letters_left, 4);
  for (const Position p : {12, 7, 300, 45}) EXPECT_EQ(t.cell(p), ' ');
  // The inventory follows the Board: with the letters of CASA gone, its first position is the L of
  // LUNA.
  EXPECT_EQ(t.inventory().positions[0], 200);
  EXPECT_EQ(game.pass_count, 0);
}

// The word is scored on the counts of the screen it was typed on, before its
// letters leave the Board: 13 letters left (no end game yet) and a Board with
// more consonants.  Scored after the removal, it would see 9 letters (the end
// game, where the computer's pass brings the dictionary bonus) and a Board with
// more vowels.
TEST(PlayerTurnOrder, TheWordIsScoredBeforeItsLettersLeaveTheBoard) {
  TurnFixture t(5);
  // Six vowels and seven consonants make 13. Without TRAM five vowels and four consonants remain,
  // which turns the majority round.
  t.place("TRAMAEIOUBCDF", {300, 301, 302, 303, 10, 20, 30, 40, 50, 60, 70, 80, 90});
  t.game().turn_counter = 2;
  t.game().computer.last_move = "passo";
  t.game().computer.total = 100;  // the player is behind: compensation is due
  t.answer("TRAM");
  t.answer("300 301 302 303");
  ASSERT_EQ(t.turn(), PlayerTurnResult::Committed);
  const GameState& game = t.game();
  EXPECT_EQ(game.player.compensation_bonus, 5);  // three consonants on a consonant Board
  EXPECT_EQ(game.player.dictionary_bonus, 0);
  EXPECT_FALSE(game.dictionary_bonus_given);
  EXPECT_EQ(game.player.total, game.player.move_points + 5);
  // The computer's turn sees the Board without the word.
  EXPECT_EQ(game.letters_left, 9);
  EXPECT_EQ(game.board_vowels, 5);
  EXPECT_EQ(game.board_consonants, 4);
}

TEST_F(PlayerTurnTest, AnUnknownWordIsPlayedOnlyWhenConfirmedWithOneS) {
  const std::string question =
      " ATTENZIONE! Non conosco la parola: LUNAC -->Verifica che sia nel vocabolario d'italiano "
      "e segua le regole del gioco.\a LA CONFERMI? (S/N) ";
  // The answer must be a single s or S and nothing else, so "SI" and "S " count as a no. The
  // dropped word changes nothing, which lets the loop go on with the same fixture.
  for (const std::string answer : {"N", "", "SI", "S ", "n"}) {
    SCOPED_TRACE(answer);
    EXPECT_EQ(play({"LUNAC", answer}), PlayerTurnResult::Repeat);
    EXPECT_EQ(t.after_prompt(), question);  // dropped: no message, no pause
  }
  for (const std::string answer : {"s", "S"}) {
    TurnFixture fresh;
    fresh.place("LUNAC", {200, 201, 202, 203, 204});
    fresh.answer("LUNAC");
    fresh.answer(answer);
    // The positions are asked after the confirmation, so they are queued last.
    fresh.answer("200 201 202 203 204");
    EXPECT_EQ(fresh.turn(), PlayerTurnResult::Committed);
    // A confirmed word goes straight to the match line, without the line that greets a known word.
    EXPECT_EQ(fresh.after_prompt().find(question + "\n COMBACIA"), 0u);
    EXPECT_EQ(fresh.game().player.last_move, "LUNAC");
  }
}

TEST_F(PlayerTurnTest, ARejectedPositionLineChangesNothingAndPauses) {
  t.game().player.last_move = "LAGO";
  // Position 200 holds the L of LUNA where CASA needs its last A. The other three positions are
  // right, yet nothing is taken off.
  EXPECT_EQ(play({"CASA", "12 7 300 200", "pause"}), PlayerTurnResult::Repeat);
  EXPECT_TRUE(t.after_prompt().ends_with(
      "\n ERRORE NEL NUMERO DI POSIZIONE DI ALMENO UNA LETTERA, RIPETI!" + std::string(kPauseEnd)));
  EXPECT_EQ(t.game().player.last_move, "LAGO");
  EXPECT_EQ(t.game().letters_left, 8);
  EXPECT_EQ(t.game().player.total, 0);
  EXPECT_EQ(t.cell(12), 'C');
  EXPECT_EQ(t.console().answers_left(), 0u);
}

TEST_F(PlayerTurnTest, APassIsCountedAndCommitted) {
  // Points left from an earlier move, to show that a pass sets them to zero.
  t.game().player.move_points = 40;
  EXPECT_EQ(play({"passo"}), PlayerTurnResult::Committed);
  EXPECT_EQ(t.after_prompt(), kThinking);
  EXPECT_EQ(t.game().pass_count, 1);
  EXPECT_EQ(t.game().player.move_points, 0);
  EXPECT_EQ(t.game().player.last_move, "passo");
  EXPECT_EQ(slot_text(t.game().player.history[0]), "passo");
}

TEST_F(PlayerTurnTest, APassRightAfterTheComputersPassEndsTheGameEvenAfterFivePasses) {
  // Counter 7 means that the pass is stored in slot 6.
  t.game().turn_counter = 7;
  t.game().computer.last_move = "passo";
  // The limit is already reached, but two passes in a row are handled first: the turn is committed
  // rather than refused, and the count stays at 5.
  t.game().pass_count = 5;
  EXPECT_EQ(play({"passo"}), PlayerTurnResult::Committed);
  EXPECT_EQ(t.after_prompt(), std::string(kBothPassed) + std::string(kThinking));
  EXPECT_EQ(t.game().pass_count, 5);
  EXPECT_EQ(slot_text(t.game().player.history[6]), "passo");
}

TEST_F(PlayerTurnTest, AfterFivePassesAnyMoveEndsTheGameButChoicesDoNot) {
  t.game().pass_count = 5;
  t.game().player.move_points = 30;
  // Even "casa" ends the game instead of being refused for its case, so the limit is tested before
  // the word checks.
  for (const std::string move : {"passo", "CASA", "casa"}) {
    SCOPED_TRACE(move);
    EXPECT_EQ(play({move}), PlayerTurnResult::GameOver);
    EXPECT_EQ(t.after_prompt(), kFivePasses);
  }
  EXPECT_EQ(t.game().player.move_points, 0);  // the pass zeroed them first
  EXPECT_EQ(t.game().player.last_move, "");
  for (const std::string choice : {"C", ""}) EXPECT_EQ(play({choice}), PlayerTurnResult::Repeat);
  // Help reads one line for each of its three pages, and the check below proves that none is left.
  EXPECT_EQ(play({"aiuto", "", "", ""}), PlayerTurnResult::Repeat);  // a key for each page
  EXPECT_EQ(t.console().answers_left(), 0u);
}

TEST_F(PlayerTurnTest, TheComputersMarksAreClearedByCAndByACommit) {
  // On the first screen C clears nothing, so the counter has to be past 1.
  t.game().turn_counter = 2;
  t.computer_played("ORA", {400, 401, 402});
  const int letters = t.game().letters_left;
  EXPECT_EQ(play({"C"}), PlayerTurnResult::Repeat);
  for (const Position p : {400, 401, 402}) EXPECT_EQ(t.cell(p), ' ');
  // Removing the marks does not change the number of letters left.
  EXPECT_EQ(t.game().letters_left, letters);

  // C has just emptied these cells, so the computer's word is laid again before a commit is tried.
  // A pass is enough to clear it.
  t.computer_played("ORA", {400, 401, 402});
  EXPECT_EQ(play({"passo"}), PlayerTurnResult::Committed);
  for (const Position p : {400, 401, 402}) EXPECT_EQ(t.cell(p), ' ');
}

TEST_F(PlayerTurnTest, NothingIsClearedOnTheFirstScreenOrAfterAComputerPass) {
  t.computer_played("ORA", {400, 401, 402});
  EXPECT_EQ(play({"C"}), PlayerTurnResult::Repeat);  // turn counter 1
  // The lower-case o is the computer's mark, still in place because the counter is 1.
  EXPECT_EQ(t.cell(400), 'o');

  t.game().turn_counter = 2;
  // After a computer pass there is no word to clear, so marks still on the Board stay, whether the
  // player types C or commits a move.
  t.game().computer.last_move = "passo";
  EXPECT_EQ(play({"C"}), PlayerTurnResult::Repeat);
  EXPECT_EQ(play({"passo"}), PlayerTurnResult::Committed);
  EXPECT_EQ(t.cell(400), 'o');
}

// The queue runs out at the prompt, at the question for an unknown word, at the positions of a
// known one and at the pause after a refusal. Each call uses up its answers, so the next starts
// with an empty queue.
TEST_F(PlayerTurnTest, EndOfInputAtThePromptTheQuestionAndThePauseReachesTheCaller) {
  EXPECT_THROW(play({}), EndOfInput);
  EXPECT_THROW(play({"LUNAC"}), EndOfInput);
  EXPECT_THROW(play({"CASA"}), EndOfInput);
  EXPECT_THROW(play({"c"}), EndOfInput);
}

}  // namespace
}  // namespace spiraletto
