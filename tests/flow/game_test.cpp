/*
 * Plays scripted games through the real flow and checks the transcript, the last screen and the
 * state left behind. WholeGameTest queues answers on its console and then calls run or
 * run_starved, which go through run_program from the intro on with a fixed seed. EndGameTest skips
 * the menus: it lays out a nearly empty Board and enters play_game directly. The last test calls
 * finish_game alone. Answers have to be queued before the run, because an empty queue makes
 * read_line throw EndOfInput, which ends the program.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/flow.h"
#include "flow/game_fixture.h"
#include "game/game_state.h"

namespace spiraletto {
namespace {

using testing::GameConsole;
using testing::kSeed;
using testing::StarvedRandom;

// These texts are compared byte for byte, with their leading line breaks and blanks, so a change
// of wording in the program has to be made here too.
constexpr std::string_view kPrompt = "\n QUALE PAROLA VUOI INSERIRE? ";
constexpr std::string_view kThinking = "\n un attimo, sto pensando...";
constexpr std::string_view kBothPassed =
    "\n\n FINE PARTITA, ENTRAMBI I GIOCATORI HANNO CHIESTO PASSO!";
constexpr std::string_view kFivePasses = "\n IL GIOCATORE NON PUO' CHIEDERE PIU' DI 5 PASSI!";
constexpr std::string_view kBoardEmpty = "\n\n FINE PARTITA PER ESAURIMENTO LETTERE NEL TABELLONE!";
constexpr std::string_view kPlayerEmptied =
    "\n IL GIOCATORE HA RICEVUTO IL BONUS ZERO LETTERE DI 100 PUNTI!";
constexpr std::string_view kComputerEmptied =
    "\n IL COMPUTER HA RICEVUTO IL BONUS ZERO LETTERE DI 100 PUNTI!";
constexpr std::string_view kSixteenTurns =
    "\n\n ATTENZIONE! Non si puo' giocare piu' di 16 turni."
    "\n Si consiglia al giocatore di usare in media parole piu' lunghe!";
constexpr std::string_view kDraw = "\n\n GIOCATORE E COMPUTER HANNO PAREGGIATO!";
constexpr std::string_view kQuestion = "\n\n VUOI GIOCARE DI NUOVO?\a (S/N) ";
constexpr std::string_view kColourMenu = "MENU DEI COLORI PER LO SPIRALETTO";
constexpr std::string_view kIntro = "INTRODUZIONE";

// Whether `text` starts with one of the three results, then the question.
bool is_result_and_question(std::string_view text) {
  // The question must follow the result directly, so a match also shows that nothing was written
  // in between. Any of the three results will do, for games whose winner the test leaves open.
  for (const std::string_view result : {kDraw, std::string_view("\n\n HA VINTO IL GIOCATORE!"),
                                        std::string_view("\n\n HA VINTO IL COMPUTER!")}) {
    if (text.starts_with(std::string(result) + std::string(kQuestion))) return true;
  }
  return false;
}

// The whole program on the scripted answers, with the generator of the game
// or one that starves the computer.
class WholeGameTest : public ::testing::Test {
 protected:
  // The lambda supplies the same seed each time, so the draws, and with them the game, repeat from
  // run to run.
  int run() {
    GlibcRandom rng;
    return run_program(console, rng, [] { return kSeed; });
  }
  int run_starved() {
    StarvedRandom rng;
    return run_program(console, rng, [] { return kSeed; });
  }
  std::string_view transcript() const { return console.transcript(); }
  bool ends_with(std::string_view tail) const { return transcript().ends_with(tail); }

  GameConsole console;
};

TEST_F(WholeGameTest, QuitAtTheFirstPromptEndsWithALineBreak) {
  // This queues five lines: the intro's key, 3, s, an empty line and 5.
  console.start(5);
  console.answer("u");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(console.count(kIntro), 1);
  // screen() is the text since the last clear, so this looks at the last screen, while count
  // covers the whole run.
  EXPECT_NE(console.screen().find("TURNO DI GIOCO: 0 "), std::string_view::npos);
  EXPECT_TRUE(ends_with(std::string(kPrompt) + "\n"));
  // A leftover answer would mean that the program ended before reaching all the prompts the script
  // expects.
  EXPECT_EQ(console.answers_left(), 0u);
}

TEST_F(WholeGameTest, BothPassInTheFirstTurnAndTheGameIsADraw) {
  console.start(5);
  console.answers({"passo", "N"});
  EXPECT_EQ(run_starved(), 0);
  const std::string_view last_screen = console.screen();
  EXPECT_NE(last_screen.find(" PUNTEGGI: passo (0) passo (0) GIOCATORE> 0  COMPUTER> 0"),
            std::string_view::npos);
  EXPECT_NE(last_screen.find("PAROLE DEL GIOCATORE: passo            \n"), std::string_view::npos);
  EXPECT_NE(last_screen.find("PAROLE DEL COMPUTER: passo            \n"), std::string_view::npos);
  EXPECT_TRUE(
      ends_with(std::string(kBothPassed) + std::string(kDraw) + std::string(kQuestion) + "\n"));
  EXPECT_EQ(console.count(kBothPassed), 1);  // the computer passed first: no line in the turn
}

TEST_F(WholeGameTest, APassRightAfterTheComputersPassEndsTheGameWithoutAComputerMove) {
  console.start(5);
  // The word is looked up when its prompt is reached, on the Board then on display. The computer
  // answers it with a pass, so the player's pass below is the second in a row.
  console.play_a_word();
  console.answers({"passo", "n"});
  EXPECT_EQ(run_starved(), 0);
  // The pass wrote the line at once, the next screen again; the turn stayed.
  EXPECT_EQ(console.count(kBothPassed), 2);
  EXPECT_NE(console.screen().find("TURNO DI GIOCO: 1 "), std::string_view::npos);
  EXPECT_NE(transcript().find("\n\n HA VINTO IL GIOCATORE!"), std::string_view::npos);
}

TEST_F(WholeGameTest, AfterFivePassesTheNextWordEndsTheGame) {
  console.start(5);
  for (int pass = 0; pass < 5; ++pass) console.answer("passo");
  console.play_a_word();
  console.answer("no");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(console.count(kThinking), 5);
  // Each thinking message reaches the screen before the computer plays.
  ASSERT_EQ(console.flushed().size(), 5u);
  for (const std::string& shown : console.flushed()) EXPECT_TRUE(shown.ends_with(kThinking));
  // Zero here shows that the computer found a word after each of the five passes; otherwise the
  // game would have ended sooner.
  EXPECT_EQ(console.count(kBothPassed), 0);
  EXPECT_NE(console.screen().find("TURNO DI GIOCO: 5 "), std::string_view::npos);
  const std::size_t end = transcript().find(kFivePasses);
  ASSERT_NE(end, std::string_view::npos);
  EXPECT_TRUE(is_result_and_question(transcript().substr(end + kFivePasses.size())));
  // The word was not played: nothing after the question but its answer.
  EXPECT_TRUE(ends_with(std::string(kQuestion) + "\n"));
}

TEST_F(WholeGameTest, SixteenTurnsEndTheGameAndSStartsANewOne) {
  console.start(1);
  // Each call queues one function, which turns into two lines, the word and its Positions, when it
  // is due. By then the screen shows the letters still in play.
  for (int turn = 0; turn < 16; ++turn) console.play_a_word();
  console.answer("s");
  // choose and not start: the second game shows no intro, so the intro's key would be taken as an
  // answer to the colour menu.
  console.choose(1);
  console.answer("u");
  EXPECT_EQ(run(), 0);
  const std::size_t end = transcript().find(kSixteenTurns);
  ASSERT_NE(end, std::string_view::npos);
  // rfind searches backwards from the message, so a screen of the second game cannot satisfy this
  // check.
  EXPECT_NE(transcript().rfind("TURNO DI GIOCO: 16 ", end), std::string_view::npos);
  EXPECT_TRUE(is_result_and_question(transcript().substr(end + kSixteenTurns.size())));
  // The second game: colour menu again, no intro, a fresh GameState.
  EXPECT_EQ(console.count(kIntro), 1);
  EXPECT_EQ(console.count(kColourMenu), 2);
  EXPECT_NE(console.screen().find(" PUNTEGGI:  (0)  (0) GIOCATORE> 0  COMPUTER> 0"),
            std::string_view::npos);
}

TEST_F(WholeGameTest, NuovoAbandonsTheGameWithoutAResult) {
  console.start(5);
  console.play_a_word();
  console.answer("nuovo");
  console.choose(5);
  console.answer("u");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(console.count(kColourMenu), 2);
  // The whole transcript is searched, so neither the question nor a winner may appear in either
  // game.
  EXPECT_EQ(console.count("VUOI GIOCARE"), 0);
  EXPECT_EQ(console.count("HA VINTO"), 0);
  EXPECT_NE(console.screen().find("TURNO DI GIOCO: 0 "), std::string_view::npos);
  EXPECT_NE(console.screen().find(" PUNTEGGI:  (0)  (0) GIOCATORE> 0  COMPUTER> 0"),
            std::string_view::npos);
}

TEST_F(WholeGameTest, EndOfInputAtAnyPromptEndsTheProgramWithALineBreak) {
  // Each row holds the answers that lead up to one prompt, and the end of that prompt's text. The
  // script runs dry there, and the program must still return 0 and close the prompt's line.
  struct Row {
    std::string where;
    std::vector<std::string> answers;
    std::string_view last_written;
  };
  // Case matters in the word rows: CASA leads on to the Positions prompt, casa to a rejection.
  const std::vector<Row> rows = {
      {"intro", {}, "Premi un tasto per continuare..."},
      {"colour menu", {""}, "SCEGLI TRA LE OPZIONI SOPRA ELENCATE: "},
      {"preview", {"", "3"}, "LA CONFERMI? (s/n) "},
      {"main menu", {"", "3", "s", ""}, "CHE PREFERISCI: "},
      {"word", {"", "3", "s", "", "5"}, kPrompt},
      {"unknown word", {"", "3", "s", "", "5", "ZZZ"}, "LA CONFERMI? (S/N) "},
      {"positions", {"", "3", "s", "", "5", "CASA"}, "SEPARATE DA SPAZI:  "},
      {"rejection", {"", "3", "s", "", "5", "casa"}, "Premi un tasto per continuare..."},
      {"calibration", {"", "3", "s", "", "5", "t", "t"}, "Premi un tasto per continuare..."},
      {"play again",
       {"", "3", "s", "", "5", "passo", "passo", "passo", "passo", "passo", "passo"},
       kQuestion},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.where);
    // Each row gets its own console, so that no transcript or answers carry over from the row
    // before.
    GameConsole script;
    for (const std::string& line : row.answers) script.answer(line);
    GlibcRandom rng;
    EXPECT_EQ(run_program(script, rng, [] { return kSeed; }), 0);
    EXPECT_TRUE(script.transcript().ends_with(std::string(row.last_written) + "\n"));
  }
}

// Hand-made end games, played through the game loop.
class EndGameTest : public ::testing::Test {
 protected:
  explicit EndGameTest() {
    game.state = new_game_state(5);
    game.board.cells.fill(' ');
  }

  // Only `letters` on the Board, at the Positions given.
  void only(std::string_view letters, std::initializer_list<Position> positions) {
    // There must be at least one Position for each letter, as p moves on once per letter.
    auto p = positions.begin();
    int entry = 0;
    for (const char letter : letters) {
      // Board and inventory have to describe the same letters, so both are filled: for CASA at 12
      // 13 38 39, cell 12 gets C, and inventory entry 0 gets C with Position 12.
      game.board.cells[static_cast<std::size_t>(*p)] = letter;
      game.inventory.letters[static_cast<std::size_t>(entry)] = letter;
      game.inventory.positions[static_cast<std::size_t>(entry++)] = *p++;
    }
    // entry has become the number of letters placed, 4 for CASA, and both counts have to agree
    // with the Board.
    game.state.letters_left = entry;
    game.state.letters_left_estimate = entry;
  }

  // The generator is seeded here because play_game is entered without run_program and its seed
  // function. The game is changed in place, so a test can read the final state from it.
  GameEnd play() {
    GlibcRandom rng(kSeed);
    return play_game(console, rng, game);
  }

  Game game;
  GameConsole console;
};

TEST_F(EndGameTest, ThePlayerEmptiesTheBoardAndTheComputerRecordsAnEmptyEntry) {
  only("CASA", {12, 13, 38, 39});
  game.state.turn_counter = 16;  // the Board-empty end comes before the sixteen turns
  console.answers({"CASA", "12 13 38 39"});
  EXPECT_EQ(play(), GameEnd::Over);
  EXPECT_TRUE(
      console.transcript().ends_with(std::string(kBoardEmpty) + std::string(kPlayerEmptied)));
  EXPECT_EQ(game.state.turn_counter, 17);
  EXPECT_EQ(game.state.computer.last_move, "");
  // The list counts from 0, so the turn played with the counter at 16 has its entry at 15.
  EXPECT_EQ(slot_text(game.state.computer.history[15]), "");
  // The bonus alone gives 100, so anything above it comes from the word itself.
  EXPECT_GT(game.state.player.move_points, 100);
}

TEST_F(EndGameTest, TheComputerEmptiesTheBoard) {
  // The three letters spell one word. The player passes, which leaves the computer to use them all
  // up and take the bonus.
  only("ORA", {100, 101, 102});
  game.state.turn_counter = 9;
  console.answer("passo");
  EXPECT_EQ(play(), GameEnd::Over);
  EXPECT_TRUE(
      console.transcript().ends_with(std::string(kBoardEmpty) + std::string(kComputerEmptied)));
  EXPECT_EQ(game.state.computer.last_move, "ORA");
  EXPECT_GT(game.state.computer.move_points, 100);
}

TEST(FinishGame, TheResultThenTheQuestionWhoseOnlyYesIsOneS) {
  struct Row {
    int player;
    int computer;
    std::string answer;
    // Only a lone s or S means yes: "S " with a blank after it, "si" and an empty line all count
    // as no.
    bool again;
    // After a no the text ends with a line break; after a yes it stops at the question.
    std::string written;
    std::string exit_line;
  };
  const std::string win = "\n\n HA VINTO IL GIOCATORE!" + std::string(kQuestion);
  const std::vector<Row> rows = {
      {10, 10, "s", true, std::string(kDraw) + std::string(kQuestion),
       "SPIRALETTO: partita pareggiata 10 a 10, livello BASSO"},
      {11, 10, "S", true, win, "SPIRALETTO: partita vinta 11 a 10, livello BASSO"},
      {10, 11, "N", false, "\n\n HA VINTO IL COMPUTER!" + std::string(kQuestion) + "\n",
       "SPIRALETTO: partita persa 10 a 11, livello BASSO"},
      {11, 10, "S ", false, win + "\n", "SPIRALETTO: partita vinta 11 a 10, livello BASSO"},
      {11, 10, "si", false, win + "\n", "SPIRALETTO: partita vinta 11 a 10, livello BASSO"},
      {11, 10, "", false, win + "\n", "SPIRALETTO: partita vinta 11 a 10, livello BASSO"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.answer);
    // Level 3 is the one that the expected exit lines call BASSO. The totals are set by hand, so
    // the result can be tested without playing, down to a margin of one point.
    GameState state = new_game_state(3);
    state.player.total = row.player;
    state.computer.total = row.computer;
    GameConsole console;
    console.answer(row.answer);
    EXPECT_EQ(finish_game(console, state), row.again);
    EXPECT_EQ(console.transcript(), row.written);
    EXPECT_EQ(console.exit_line(), row.exit_line) << "left on the shell's screen";
  }
}

}  // namespace
}  // namespace spiraletto
