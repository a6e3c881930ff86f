/*
 * Checks how a typed line of Positions is split, tested against the word and the Board, and read
 * from the console. split_position_line cuts a line into tokens; check_position_line returns
 * either the accepted Positions or the message of the first check that fails; read_positions adds
 * the prompt, writes the message of a refused line and then returns an empty optional. The tests
 * of the checks call them without a console, while those of the prompt queue an answer in the
 * fixture first and read its transcript afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "player/player.h"
#include "player/turn_fixture.h"

namespace spiraletto {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::kBadNumber;
using testing::TurnFixture;

// The 4 is the length of the word, so this message and the next fit only rows with a four-letter
// word.
constexpr std::string_view kFewer4 = "\n ERRORE! HAI INSERITO MENO POSIZIONI DI 4 , RIPETI!";
constexpr std::string_view kMore4 = "\n ERRORE! HAI INSERITO PIU' POSIZIONI DI 4 , RIPETI!";
constexpr std::string_view kTooBig =
    "\n ERRORE! HAI INSERITO UNA POSIZIONE PIU' GRANDE DI 624, RIPETI!";
constexpr std::string_view kTooManyBonuses =
    "\n ERRORE! HAI RACCOLTO PIU' DI 5 BONUS DA 10 PUNTI, RIPETI!";

// Takes the number, not the typed token, so a repeat typed as "007 7" is reported as 7.
std::string repeat_message(int p) {
  return "\n ERRORE! HAI INSERITO LA POSIZIONE " + std::to_string(p) +
         " PER ALMENO DUE VOLTE, RIPETI!";
}

// A tab stays inside its token, which is why "7\t5" in the rejection rows counts as one Position
// and fails as a bad number.
TEST(SplitPositionLine, OnlyTheBlankSeparatesAndEmptyTokensAreDropped) {
  EXPECT_THAT(split_position_line("  12   7 300  45  "), ElementsAre("12", "7", "300", "45"));
  EXPECT_THAT(split_position_line(""), ElementsAre());
  EXPECT_THAT(split_position_line("   "), ElementsAre());
  EXPECT_THAT(split_position_line("1\t2 3"), ElementsAre("1\t2", "3"));
}

// C at 12, A at 5, 7, 45, 40 and 624, S at 300, L at 41; the computer's
// lower-case a at 8; every other cell empty.
class PositionsTest : public ::testing::Test {
 protected:
  PositionsTest() {
    board.place("CAAASALA", {12, 5, 7, 45, 300, 40, 41, 624});
    board.place("a", {8});
  }

  // The default level 5 keeps the bonus limit out of these tests; it is tested separately at level
  // 8.
  std::variant<AcceptedPositions, std::string> check(std::string_view word, std::string_view line,
                                                     int level = 5) {
    return check_position_line(line, word, board.board(), level, TextEncoding::Bytes);
  }

  TurnFixture board;
};

struct Rejection {
  std::string_view word;
  std::string_view line;
  // Empty when the line is accepted.
  std::string message;
};

// The count is checked first: "12 7 300 624 1000" has five tokens, so 1000 is never called too
// big. Then each token is tested in turn for its form, its size and its letter. A token of four
// digits is too big whatever its value, as 0045 shows. Repeats come last: in "40 41 41" the second
// 41 fails as an L where A is wanted. With two repeated numbers, the one that first appears later
// is named: 7 in "5 7 5 7", 5 in "7 5 5 7".
TEST_F(PositionsTest, RejectionsGiveTheFirstFailingChecksMessage) {
  const std::vector<Rejection> rows = {
      {"CASA", "", std::string(kFewer4)},
      {"CASA", "12 7 300", std::string(kFewer4)},
      {"CASA", "1 2 3 4 5 6 7 8 9 10 11", std::string(kMore4)},
      {"CASA", "12 7 300 45 ", std::string()},  // accepted: trailing blank
      // Every token is tested in full before the next one.
      {"CASA", "12 7 300 0045", std::string(kTooBig)},
      {"CASA", "12 7 300 1000", std::string(kTooBig)},
      {"CASA", "12 7 625 45", std::string(kTooBig)},
      {"CASA", "12 -1 300 45", std::string(kBadNumber)},
      {"CASA", "12 +5 300 45", std::string(kBadNumber)},
      {"CASA", "12 1a 300 45", std::string(kBadNumber)},
      {"CASA", "12 7\t5 300 45", std::string(kBadNumber)},
      {"CASA", "-1 7 300 0045", std::string(kBadNumber)},
      {"CASA", "0045 -1 300 45", std::string(kTooBig)},
      {"CASA", "12 7 300 41", std::string(kBadNumber)},  // L where A is wanted
      {"CASA", "12 7 300 46", std::string(kBadNumber)},  // empty cell
      {"CASA", "12 8 300 45", std::string(kBadNumber)},  // the computer's a
      {"CASA", "12 7 300 624 1000", std::string(kMore4)},
      // Repeats only once every letter matched.
      {"ALA", "40 41 40", repeat_message(40)},
      {"ALA", "40 41 41", std::string(kBadNumber)},
      {"CASA", "12 7 300 7", repeat_message(7)},
      {"AA", "007 7", repeat_message(7)},
      {"AAAA", "5 7 5 7", repeat_message(7)},
      {"AAAA", "7 5 5 7", repeat_message(5)},
  };
  for (const Rejection& row : rows) {
    SCOPED_TRACE(std::string(row.word) + " / " + std::string(row.line));
    const auto result = check(row.word, row.line);
    if (row.message.empty()) {
      EXPECT_TRUE(std::holds_alternative<AcceptedPositions>(result));
    } else {
      // Must stop the test here, since std::get would throw on the other alternative.
      ASSERT_TRUE(std::holds_alternative<std::string>(result));
      EXPECT_EQ(std::get<std::string>(result), row.message);
    }
  }
}

// Up to three digits, leading zeros do not matter: 007 is read as 7. The accepted Positions keep
// the order typed, one for each letter, and are not sorted.
TEST_F(PositionsTest, AcceptsPositionsInWordOrderWhateverTheBlanksAndLeadingZeros) {
  for (const std::string_view line : {"  12   7 300  45  ", "012 007 300 045"}) {
    const auto result = check("CASA", line);
    ASSERT_TRUE(std::holds_alternative<AcceptedPositions>(result)) << line;
    EXPECT_THAT(std::get<AcceptedPositions>(result).positions.view(), ElementsAre(12, 7, 300, 45));
  }
  // 624 is the highest Position allowed. The second line, with 5 in place of 0, shows that the
  // refusal here does not come from 624.
  const auto corner = check("AA", "624 0");
  EXPECT_TRUE(std::holds_alternative<std::string>(corner));  // 0 is empty
  EXPECT_TRUE(std::holds_alternative<AcceptedPositions>(check("AA", "624 5")));
}

// The two lines differ only in the last Position: 55 is a bonus cell and 56 is not, so the first
// collects six bonuses and the second five, which is still allowed. Each line needs its own Board,
// because an A must lie under every Position.
TEST(PositionBonusLimit, LevelEightAllowsAtMostFiveBonusPositions) {
  TurnFixture six;
  six.place("AAAAAA", {5, 15, 28, 35, 48, 55});
  TurnFixture five;
  five.place("AAAAAA", {5, 15, 28, 35, 48, 56});

  const auto refused =
      check_position_line("5 15 28 35 48 55", "AAAAAA", six.board(), 8, TextEncoding::Bytes);
  ASSERT_TRUE(std::holds_alternative<std::string>(refused));
  EXPECT_EQ(std::get<std::string>(refused), kTooManyBonuses);

  // The same line and Board as the refused one, one level lower: bonus cells are not counted
  // there, so the count is 0 and not 6.
  const auto below_eight =
      check_position_line("5 15 28 35 48 55", "AAAAAA", six.board(), 7, TextEncoding::Bytes);
  ASSERT_TRUE(std::holds_alternative<AcceptedPositions>(below_eight));
  EXPECT_EQ(std::get<AcceptedPositions>(below_eight).position_bonus_count, 0);

  const auto accepted =
      check_position_line("5 15 28 35 48 56", "AAAAAA", five.board(), 8, TextEncoding::Bytes);
  ASSERT_TRUE(std::holds_alternative<AcceptedPositions>(accepted));
  EXPECT_EQ(std::get<AcceptedPositions>(accepted).position_bonus_count, 5);
}

TEST_F(PositionsTest, ShowsTheWordAboveTheColumnsWhereItsNumbersAreTyped) {
  // The answer has to be queued before the read. It does not appear in the transcript, which
  // therefore ends where typing would begin.
  board.answer("12 7 300 45");
  const auto accepted = read_positions(board.console(), "CASA", board.board(), 5);
  ASSERT_TRUE(accepted.has_value());
  EXPECT_THAT(accepted->positions.view(), ElementsAreArray({12, 7, 300, 45}));

  const std::string& shown = board.console().transcript();
  EXPECT_EQ(shown,
            "\n COMBACIA OGNI LETTERA CON UNA POSIZIONE:                       C   A   S   A   "
            "\n INSERISCI UNA SERIE DI POSIZIONI NUMERICHE SEPARATE DA SPAZI:  ");
  // Three-digit numbers typed with single blanks fall under their letters.
  const std::size_t letters = shown.find("C   A");
  // The input line is still open at the end of the transcript, so its start is the last line
  // break, while the letter line starts at the first. Both distances come to 65 characters.
  const std::size_t input_line = shown.rfind('\n');
  const std::size_t letter_line = shown.find('\n');
  EXPECT_EQ(letters - letter_line, shown.size() - input_line);
}

TEST_F(PositionsTest, ARejectionWritesOnlyItsMessage) {
  board.answer("12 7 300");
  EXPECT_FALSE(read_positions(board.console(), "CASA", board.board(), 5).has_value());
  const std::string& shown = board.console().transcript();
  // The prompt lines come first, so only the tail is compared. Nothing follows the message: the
  // pause seen after a whole turn is not written by read_positions.
  EXPECT_EQ(shown.substr(shown.size() - kFewer4.size()), kFewer4);
  EXPECT_EQ(board.cell(12), 'C');
}

}  // namespace
}  // namespace spiraletto
