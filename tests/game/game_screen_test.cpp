/*
 * Draws the game's screen into consoles that record the output, from small hand-made Boards or a
 * full one, and compares the text with what the player should see. The earlier tests go through
 * one helper that removes the title, so their line numbers start at the Board's first row. The
 * later ones keep the title and check the mapping between screen columns and cells, then the
 * compact layout offered beside the full one. In those, the expected cell is worked out from the
 * drawn characters, so the mapping is not checked against its own arithmetic.
 */
#include "game/game_screen.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "support/board_fixture.h"
#include "support/board_screen_console.h"

namespace spiraletto {
namespace {

using testing::make_board;

const std::string kTitle = std::string(70, ' ') + "SPIRALETTO\n\n";

struct Screen {
  std::string text;
  std::vector<std::string> lines;  // split at "\n", without the title
};

// The game is passed by non-const reference because drawing also stores the letter counts in it,
// which a test can read afterwards.
Screen draw(GameState& game, const Board& board) {
  ScriptedConsole console;
  draw_game_screen(console, game, board);
  // Exactly one clear and no other control is expected, so the text taken since the last clear is
  // the entire screen.
  EXPECT_EQ(console.controls(), std::vector<std::string>{"<clear>"});
  Screen screen{std::string(console.since_last_clear()), {}};
  EXPECT_EQ(screen.text.rfind(kTitle, 0), 0u) << "the screen starts with the title";
  std::istringstream rest(screen.text.substr(kTitle.size()));
  for (std::string line; std::getline(rest, line);) screen.lines.push_back(line);
  return screen;
}

// The six characters of the cell at `p` on a screen.
std::string cell(const Screen& screen, Position p) {
  // A row is one blank followed by cells six characters wide. Position 47 is row 1, column 22, so
  // its cell starts at character 1 + 6 * 22 = 133.
  return screen.lines[static_cast<std::size_t>(row_of(p))].substr(
      1 + 6 * static_cast<std::size_t>(column_of(p)), 6);
}

// An upper-case letter is followed by its Position, a lower-case one by as many X's as the
// Position has digits: 48 gives "c XX", 9 gives "z X". Both are padded to six characters, and an
// empty cell is six blanks, so columns stay aligned.
TEST(GameScreen, CellsShowThePositionOrXsInSixColumns) {
  GameState game = new_game_state(3);
  const auto hand = make_board({{7, 'A'}, {47, 'A'}, {470, 'A'}, {48, 'c'}, {9, 'z'}, {624, 'E'}});
  const Screen screen = draw(game, hand.board);
  EXPECT_EQ(cell(screen, 7), "A 7   ");
  EXPECT_EQ(cell(screen, 47), "A 47  ");
  EXPECT_EQ(cell(screen, 470), "A 470 ");
  EXPECT_EQ(cell(screen, 48), "c XX  ");
  EXPECT_EQ(cell(screen, 9), "z X   ");
  EXPECT_EQ(cell(screen, 624), "E 624 ");
  EXPECT_EQ(cell(screen, 0), "      ");
  for (int row = 0; row < kBoardSide; ++row) {
    // One leading blank plus 25 cells of six characters makes 151, trailing blanks included.
    EXPECT_EQ(screen.lines[static_cast<std::size_t>(row)].size(), 151u) << "row " << row;
  }
  EXPECT_EQ(screen.lines[25], "") << "an empty line under the Board";
}

TEST(GameScreen, FirstTurnScreenIsExact) {
  GameState game = new_game_state(5);
  auto hand = make_board({{0, 'A'}, {1, 'B'}, {2, 'C'}});
  const Screen screen = draw(game, hand.board);
  // Each row takes 152 characters with its line break, and the extra 1 skips the empty line, so
  // the comparison starts at the score line.
  const std::string after_board =
      screen.text.substr(kTitle.size() + 25 * 152 + 1);  // 25 rows of 151 + "\n", empty line
  EXPECT_EQ(after_board,
            " PUNTEGGI:  (0)  (0) GIOCATORE> 0  COMPUTER> 0 LIVELLO: (ALTO)st"
            " >LETTERE NEL TABELLONE: 3"
            "\n PAROLE DEL GIOCATORE:            "
            "\n PAROLE DEL COMPUTER:            "
            "\n [n. Vocali nel tabellone: 1] [n. Consonanti nel tabellone: 2]"
            "\n\n TURNO DI GIOCO: 0 >Inserire IN MAIUSCOLE ogni parola del gioco!!! "
            ">Solo una C maiuscola per cancellare la parola del computer dal tabellone."
            "\n Altrimenti UNA SCELTA IN MINUSCOLE: t, passo, aiuto, nuovo, u (t=TARATURA, "
            "u=USCITA)  [n. Zigzag del Giocatore: 0]  [n. Zigzag del Computer: 0]");
  // These fields were filled by the drawing itself: A is the one vowel, B and C the two
  // consonants.
  EXPECT_EQ(game.letters_on_board, 3);
  EXPECT_EQ(game.board_vowels, 1);
  EXPECT_EQ(game.board_consonants, 2);
}

// The cells at 5, 18 and 28 make the three bonuses left. D at 7 is a letter on the Board but no
// bonus, and the lower-case e at 38 counts in neither figure, hence 4 letters. Calibration puts
// "@" after the level where the first-turn screen has "st".
TEST(GameScreen, LevelEightShowsPositionBonusesAndBonusCells) {
  GameState game = new_game_state(8);
  game.player.last_move = "CASA";
  game.player.move_points = 40;
  game.player.position_bonus_count = 2;
  game.computer.last_move = "passo";
  game.calibration = true;
  // Upper-case cells at Positions ending in 5 or 8 count; a lower-case one does not.
  auto hand = make_board({{5, 'A'}, {18, 'B'}, {28, 'C'}, {7, 'D'}, {38, 'e'}});
  const Screen screen = draw(game, hand.board);
  EXPECT_EQ(screen.lines[26],
            " PUNTEGGI: CASA (40) (+2 BONUS) passo (0) (+0 BONUS)  GIOCATORE> 0  COMPUTER> 0"
            " LIVELLO: (IPER-ARDUO)@ >LETTERE NEL TABELLONE: 4");
  EXPECT_NE(screen.lines[29].find("] [n. Bonus rimasti: 3]"), std::string::npos);
}

TEST(GameScreen, WordListsShowSlotsUpToTheTurnCounter) {
  GameState game = new_game_state(2);
  // A counter of 3 lists three slots and shows turn 2, one less than the counter.
  game.turn_counter = 3;
  set_slot(game.player.history[0], "CASA");
  set_slot(game.player.history[1], "passo");
  set_slot(game.computer.history[0], "ORO");
  // An empty text that has been set differs from a slot never set: the first adds only its
  // separating blank, the second ten blanks and the separator. The third slot here is of the
  // second kind.
  set_slot(game.computer.history[1], "");
  auto hand = make_board({{100, 'O'}});
  const Screen screen = draw(game, hand.board);
  EXPECT_EQ(screen.lines[27], " PAROLE DEL GIOCATORE: CASA passo            ");
  // The empty text of a turn without a move still takes its blank.
  EXPECT_EQ(screen.lines[28], " PAROLE DEL COMPUTER: ORO  " + std::string(10, ' ') + " ");
  EXPECT_NE(screen.text.find("TURNO DI GIOCO: 2 >"), std::string::npos);
}

// Whatever a move holds, the screen never sends a control byte of it to a
// terminal: the score line and the word lists show it as typed text is shown.
TEST(GameScreen, MovesAreShownAsTheConsoleRepeatsTypedText) {
  GameState game = new_game_state(2);
  game.turn_counter = 2;
  game.player.last_move = "CA\x1b[2J";
  set_slot(game.player.history[0], "CA\x1b[2J");
  auto hand = make_board({{100, 'O'}});
  for (const bool terminal : {true, false}) {
    ScriptedConsole console;
    console.set_typed_text({TextEncoding::Utf8, terminal});
    draw_game_screen(console, game, hand.board);
    // On a terminal the escape byte becomes the two characters "^[", and the "[" that followed it
    // stays, hence the double bracket. Off a terminal the byte passes unchanged.
    const std::string shown = terminal ? "CA^[[2J" : "CA\x1b[2J";
    EXPECT_NE(console.transcript().find(" PUNTEGGI: " + shown + " (0)"), std::string::npos);
    EXPECT_NE(console.transcript().find(" PAROLE DEL GIOCATORE: " + shown + " "),
              std::string::npos);
  }
}

struct AnnouncementCase {
  const char* name;
  int turn_counter;
  int player_zigzag_bonus;
  int computer_zigzag_bonus;
  int player_dictionary_bonus;
  int computer_dictionary_bonus;
  const char* expected;  // what follows the consonant count's "]"
};

class Announcements : public ::testing::TestWithParam<AnnouncementCase> {};

// Each case sets the turn counter and the bonuses directly, without playing a game, so the choice
// of announcement is tested apart from the rules that award the points.
TEST_P(Announcements, FollowTheCounts) {
  const AnnouncementCase& c = GetParam();
  GameState game = new_game_state(4);
  game.turn_counter = c.turn_counter;
  game.player.zigzag_bonus = c.player_zigzag_bonus;
  game.computer.zigzag_bonus = c.computer_zigzag_bonus;
  game.player.dictionary_bonus = c.player_dictionary_bonus;
  game.computer.dictionary_bonus = c.computer_dictionary_bonus;
  auto hand = make_board({{0, 'A'}});
  const Screen screen = draw(game, hand.board);
  const std::string& line = screen.lines[29];
  const std::string counts = " [n. Vocali nel tabellone: 1] [n. Consonanti nel tabellone: 0]";
  // This must stop the test on failure, since the `substr` below relies on the line starting with
  // exactly these counts.
  ASSERT_EQ(line.rfind(counts, 0), 0u) << line;
  EXPECT_EQ(line.substr(counts.size()), c.expected);
}

// At counter 9 the zigzag result is announced, a draw when both bonuses are zero, and it displaces
// any dictionary bonus. At 10 the same 30 points announce nothing. At 4 and 8 dictionary bonuses
// appear, the computer's before the player's.
INSTANTIATE_TEST_SUITE_P(
    GameScreen, Announcements,
    ::testing::Values(AnnouncementCase{"PlayerZigzag", 9, 30, 0, 0, 0,
                                       " --> il Giocatore vince un Bonus Zigzag di 30 pt"},
                      AnnouncementCase{"ComputerZigzag", 9, 0, 45, 0, 0,
                                       " --> il Computer vince un Bonus Zigzag di 45 pt"},
                      AnnouncementCase{"ZigzagDraw", 9, 0, 0, 0, 0,
                                       " --> PAREGGIO! I giocatori non ricevono il Bonus Zigzag."},
                      AnnouncementCase{"ZigzagHidesDictionary", 9, 0, 0, 50, 50,
                                       " --> PAREGGIO! I giocatori non ricevono il Bonus Zigzag."},
                      AnnouncementCase{"ZigzagOnlyAtNine", 10, 30, 0, 0, 0, ""},
                      AnnouncementCase{"BothDictionaryComputerFirst", 4, 0, 0, 50, 50,
                                       " --> il Computer riceve il Bonus Dizionario!"
                                       " --> il Giocatore riceve il Bonus Dizionario!"},
                      AnnouncementCase{"PlayerDictionary", 8, 0, 0, 50, 0,
                                       " --> il Giocatore riceve il Bonus Dizionario!"},
                      AnnouncementCase{"NoBonus", 2, 0, 0, 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace spiraletto

namespace spiraletto {
namespace {

using testing::BoardScreenConsole;

// Indexes off either end simply give false, so callers may look at neighbours of the first and
// last columns without checking. The cast is needed because `isdigit` is undefined for negative
// char values.
bool is_digit_at(const std::string& text, int i) {
  return i >= 0 && i < static_cast<int>(text.size()) &&
         std::isdigit(static_cast<unsigned char>(text[static_cast<std::size_t>(i)]));
}
bool is_letter_at(const std::string& text, int i) {
  return i >= 0 && i < static_cast<int>(text.size()) &&
         std::isupper(static_cast<unsigned char>(text[static_cast<std::size_t>(i)]));
}

// The number of the cell that the character at `column` belongs to: a
// letter's number stands two columns on, the blank's one column on, and a
// digit's starts after the blank that precedes its run of digits.
std::optional<Position> number_around(const std::string& text, int column) {
  // Stays at -1 unless one of the three cases below finds where a number starts.
  int digits = -1;
  if (is_letter_at(text, column) && is_digit_at(text, column + 2)) digits = column + 2;
  if (!is_digit_at(text, column) && is_letter_at(text, column - 1) &&
      is_digit_at(text, column + 1)) {
    digits = column + 1;
  }
  // Stepping back to the first digit matters: from the middle digit of "624", `stoi` alone would
  // read 24. It stops by itself at the blank after the number.
  if (is_digit_at(text, column)) {
    digits = column;
    while (is_digit_at(text, digits - 1)) --digits;
  }
  if (digits < 0) return std::nullopt;
  return std::stoi(text.substr(static_cast<std::size_t>(digits)));
}

// The cell under every column of every line of a full Board, read off the
// drawn screen itself: a letter, the blank after it and its digits belong
// to the cell whose number stands there; every other blank and every line
// off the Board to none.  Positions of one, two and three digits all occur.
TEST(GameScreen, CellUnderEveryColumnOfTheBoardsRows) {
  GameState game = new_game_state(3);
  Board board;
  for (Position p = 0; p < kBoardCells; ++p) {
    // Upper-case letters everywhere make each cell show its number, which `number_around` needs; a
    // lower-case cell would show X's.
    board.cells[static_cast<std::size_t>(p)] = static_cast<char>('A' + p % 26);
  }
  ScriptedConsole console;
  draw_game_screen(console, game, board);
  std::vector<std::string> lines;
  std::istringstream text{std::string(console.since_last_clear())};
  for (std::string line; std::getline(text, line);) lines.push_back(line);

  for (int line = 0; line < 30; ++line) {
    const std::string& shown = lines[static_cast<std::size_t>(line)];
    // A Board row fills columns 0 to 150, so the range also tries one column before it and two
    // after it, where no cell may be reported.
    for (int column = -1; column <= 152; ++column) {
      const bool on_board = line >= kBoardFirstLine && line < kBoardFirstLine + kBoardSide;
      const std::optional<Position> expected =
          on_board ? number_around(shown, column) : std::nullopt;
      EXPECT_EQ(board_cell_at({line, column}), expected) << "line " << line << " column " << column;
    }
  }
  // These Positions lie on either side of each change in digit count, so the stretch must be 3, 4
  // or 5 characters wide: "A 0", "K 10", "W 100".
  for (const Position p : {0, 9, 10, 99, 100, 624}) {
    const ScreenMark stretch = board_cell_stretch(p);
    const std::string& shown = lines[static_cast<std::size_t>(stretch.at.line)];
    EXPECT_EQ(shown.substr(static_cast<std::size_t>(stretch.at.column),
                           static_cast<std::size_t>(stretch.width)),
              std::string(1, board.cells[static_cast<std::size_t>(p)]) + " " + std::to_string(p));
  }
}

TEST(CompactScreen, EveryCellStandsUnderItsRulersInAWindowOf80By30) {
  GameState game = new_game_state(8);
  game.player.total = 123;
  Board board;
  for (Position p = 0; p < kBoardCells; ++p) {
    char cell = static_cast<char>('A' + p % 26);
    if (p % 7 == 0) cell = ' ';
    // Comes after the blank, so it wins for multiples of both 7 and 11: cell 0 is "a" and cell 77
    // is "z", neither of them empty.
    if (p % 11 == 0) cell = static_cast<char>('a' + p % 26);
    board.cells[static_cast<std::size_t>(p)] = cell;
  }
  BoardScreenConsole console;
  draw_game_screen(console, game, board);
  // Both optionals are asserted before use, as the reference below points into the console's kept
  // screen.
  ASSERT_TRUE(console.screen_.has_value());
  ASSERT_TRUE(console.screen_->compact.has_value());
  const BoardView& view = *console.screen_->compact;
  EXPECT_EQ(view.columns, kCompactScreenColumns);
  EXPECT_EQ(view.rows, kCompactScreenRows);
  std::vector<std::string> lines;
  std::istringstream text{view.text};
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  ASSERT_EQ(static_cast<int>(lines.size()), view.pinned_lines);
  for (const std::string& line : lines) {
    // Strictly less than the width, because a line that fills the last column can make a terminal
    // wrap.
    EXPECT_LT(static_cast<int>(line.size()), kCompactScreenColumns) << line;
  }
  for (Position p = 0; p < kBoardCells; ++p) {
    const ScreenMark at = grid_cell_stretch(view.grid, p);
    const char cell = board.cells[static_cast<std::size_t>(p)];
    // An empty cell is drawn as a dot here, while letters keep their case.
    EXPECT_EQ(lines[static_cast<std::size_t>(at.at.line)][static_cast<std::size_t>(at.at.column)],
              cell == ' ' ? '.' : cell)
        << "cell " << p;
  }
  // A cell's Position is its row's number at the left plus its column's
  // number over it, even columns on the first ruler and odd on the second.
  for (Position p : {0, 1, 24, 78, 313, 600, 624}) {
    // For 78, the row's label is 75 and column 3 is odd, so its number is read from the second
    // ruler: 75 + 3 = 78. For 624 it is 600 + 24, from the first ruler.
    const ScreenMark at = grid_cell_stretch(view.grid, p);
    const std::string& row = lines[static_cast<std::size_t>(at.at.line)];
    const std::string& ruler = lines[static_cast<std::size_t>(column_of(p) % 2)];
    const int first = std::stoi(row.substr(0, 3));
    const int column = std::stoi(ruler.substr(static_cast<std::size_t>(at.at.column), 2));
    EXPECT_EQ(first + column, p);
  }
  EXPECT_NE(view.text.find("GIOCATORE> 123"), std::string::npos);
  EXPECT_NE(view.text.find("TURNO: 0"), std::string::npos);
  EXPECT_NE(view.text.find("IPER-ARDUO st"), std::string::npos);
  // The full layout is handed over together with the compact one, and its grid must start at the
  // line that `board_cell_at` counts from.
  EXPECT_EQ(console.screen_->full.grid.first_line, kBoardFirstLine);
}

}  // namespace
}  // namespace spiraletto
