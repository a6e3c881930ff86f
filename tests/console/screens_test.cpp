/*
 * Plays scripted answers through the colour menu, the main menu and the introduction, then
 * compares the transcript and the recorded clears and colour changes with what is expected. Pauses
 * take an answer from the script just as prompts do, so an empty string after a wrong choice is
 * the key that dismisses the error. The colour option picked in the first menu is handed to the
 * main menu, which draws itself in it. Leftover answers show that a screen read less than it
 * should have.
 */
#include "console/screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/texts.h"

namespace spiraletto {
namespace {

constexpr std::string_view kTooLong =
    "\n\n ERRORE! HAI USATO PIU' DI DUE CARATTERI O CIFRE, RIPETI!";
constexpr std::string_view kNotDigits =
    "\n\n ERRORE! HAI USATO CARATTERI DIVERSI DALLE CIFRE, RIPETI!";
constexpr std::string_view kOutOfRange = "\n\n ERRORE! DEVI SCEGLIERE MIN 1 E MAX 30!";
constexpr std::string_view kColourPrompt = "\n\n SCEGLI TRA LE OPZIONI SOPRA ELENCATE: ";
// Holds the pause prompt as well, so counting this text also proves that each error waited for a
// key.
constexpr std::string_view kMenuError =
    "\n ERRORE! PUOI SCEGLIERE SOLO UN'OPZIONE TRA a,b,c OPPURE UN LIVELLO DA 1 A 8. RIPROVA!"
    "\n Premi un tasto per continuare...\n";
constexpr std::string_view kLevelPrompt = "\n\n\n SCEGLI L'OPZIONE O IL LIVELLO CHE PREFERISCI: ";

// Moves on by one character after a hit, so overlapping occurrences would count too; the long
// prompts searched for here cannot overlap themselves.
std::size_t count(std::string_view text, std::string_view piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string_view::npos;
       at = text.find(piece, at + 1))
    ++n;
  return n;
}

// Menu numbers start at 1 while the table starts at 0, so option 17 is found at index 16. The
// player's number picks the row, which makes the order of the table matter.
TEST(ColourOptions, TableHasThirtyNumberedRows) {
  for (std::size_t i = 0; i < kColourOptions.size(); ++i) {
    EXPECT_EQ(kColourOptions[i].number, static_cast<int>(i) + 1);
    EXPECT_EQ(kColourOptions[i].code.size(), 2u);
  }
  EXPECT_EQ(kColourOptions[2].code, "0B");
  EXPECT_EQ(kColourOptions[16].label, "SFONDO AZZURRO E TESTO VERDE");
  EXPECT_EQ(kColourOptions[29].code, "2E");
}

TEST(ColourMenu, DrawsTwoColumnsInTheMenuColours) {
  ScriptedConsole console({"3", "s", ""});
  choose_colours(console);
  const std::string& text = console.transcript();
  const std::string first_row =
      "\n\n   1> SFONDO NERO E TESTO BIANCO         16> SFONDO AZZURRO E TESTO NERO\n";
  // Searching backwards from position 0 can only match at the very start, so this tests a prefix.
  EXPECT_EQ(text.rfind("\n\n                      MENU DEI COLORI PER LO SPIRALETTO"
                       "\n                          (Opzione n.3 consigliata)" +
                           first_row,
                       0),
            0u);
  EXPECT_NE(text.find("\n  10> SFONDO BIANCO E TESTO FUCSIA       25> SFONDO VIOLA E TESTO GIALLO"),
            std::string::npos);
  EXPECT_NE(text.find("\n  15> SFONDO FUCSIA E TESTO BIANCO       30> SFONDO VERDE E TESTO GIALLO" +
                      std::string(kColourPrompt)),
            std::string::npos);
  // Option 3 has the code 0B, which is also the menu's own, so the first 0B is the menu and the
  // second is the preview.
  EXPECT_EQ(console.controls(),
            (std::vector<std::string>{"<clear>", "<colours 0B>", "<colours 0B>", "<clear>"}));
}

// The script in answers covers the whole visit: choices, confirmations and the keys that end
// pauses. The menu is drawn once, then again after each error, empty choice or refused preview.
struct ColourCase {
  std::vector<std::string> answers;
  int chosen;
  std::vector<std::string_view> messages;  // in order
  int menus;                               // times the menu was drawn
};

TEST(ColourMenu, AnswersGiveTheirMessageOrOption) {
  // Length is judged before content, so "abc" is too long while "1 " and "x" are not digits. An
  // empty choice redraws without a message or a pause. Only s or S confirms: in the last case N,
  // si and an empty answer each refuse option 5, which makes four menus.
  const std::vector<ColourCase> cases = {
      {{"7", "s", ""}, 7, {}, 1},
      {{"07", "S", ""}, 7, {}, 1},
      {{"30", "s", ""}, 30, {}, 1},
      {{"", "1", "s", ""}, 1, {}, 2},
      {{"0", "", "00", "", "31", "", "99", "", "2", "s", ""},
       2,
       {kOutOfRange, kOutOfRange, kOutOfRange, kOutOfRange},
       5},
      {{"1a", "", "x", "", " 1", "", "-1", "", "5", "s", ""},
       5,
       {kNotDigits, kNotDigits, kNotDigits, kNotDigits},
       5},
      {{"100", "", "abc", "", "1 ", "", "4", "s", ""}, 4, {kTooLong, kTooLong, kNotDigits}, 4},
      {{std::string(5000, '9'), "", "4", "s", ""}, 4, {kTooLong}, 2},
      {{std::string("\xe8\x01", 2), "", "4", "s", ""}, 4, {kNotDigits}, 2},
      {{"5", "N", "5", "si", "5", "", "5", "s", ""}, 5, {}, 4},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.answers.front());
    ScriptedConsole console(c.answers);
    EXPECT_EQ(choose_colours(console).number, c.chosen);
    EXPECT_EQ(console.answers_left(), 0u);
    const std::string& text = console.transcript();
    std::size_t at = 0;
    for (std::string_view message : c.messages) {
      // The transcript holds no typed answers, so the message follows the prompt directly.
      at = text.find(std::string(kColourPrompt) + std::string(message) +
                         "\n\n Premi un tasto per continuare...\n",
                     at);
      ASSERT_NE(at, std::string::npos) << message;
      // Stepping past the hit makes a repeated message match a later occurrence; four equal errors
      // need four separate places in the text.
      ++at;
    }
    EXPECT_EQ(count(text, kColourPrompt), static_cast<std::size_t>(c.menus));
    // The loop proves that the expected errors appear in order; this total proves that there are
    // no others.
    EXPECT_EQ(count(text, "ERRORE!"), c.messages.size());
  }
}

// Tells the colours the player picked from the program's own: only those
// stand where the player asked for no colours of the program's (NO_COLOR).
class ChosenColoursLog final : public Console {
 public:
  explicit ChosenColoursLog(std::vector<std::string> answers) : inner_(std::move(answers)) {}
  void write(std::string_view text) override { inner_.write(text); }
  std::string read_line() override { return inner_.read_line(); }
  // Clears are left out so that the log holds nothing but colour changes.
  void clear_screen() override {}
  void set_colours(std::string_view code) override { log_.push_back("own " + std::string(code)); }
  // ScriptedConsole records both kinds of change alike as a colours entry, which is why this test
  // needs its own log.
  void set_chosen_colours(std::string_view code) override {
    log_.push_back("chosen " + std::string(code));
  }
  void pause() override { inner_.pause(); }
  const std::vector<std::string>& log() const { return log_; }

 private:
  ScriptedConsole inner_;
  std::vector<std::string> log_;
};

TEST(ColourMenu, OnlyThePreviewAndTheScreensAfterItSetThePlayersChoice) {
  ChosenColoursLog console({"12", "s", "", "b", "", "3"});
  const ColourOption option = choose_colours(console);
  EXPECT_EQ(choose_level(console, option), 3);
  // In order: the colour menu, the preview of option 12, the main menu, the information screen,
  // and the main menu again. The player's choice has to be set anew after the information screen,
  // or its 1F would remain.
  EXPECT_EQ(console.log(),
            (std::vector<std::string>{"own 0B", "chosen E2", "chosen E2", "own 1F", "chosen E2"}));
}

TEST(ColourMenu, PreviewRecoloursThenAsksAndConfirms) {
  // The final "k" answers the pause after the confirmation, where the key pressed does not matter.
  ScriptedConsole console({"6", "n", "12", "S", "k"});
  const ColourOption option = choose_colours(console);
  EXPECT_EQ(option.code, "E2");
  EXPECT_EQ(console.controls(),
            (std::vector<std::string>{"<clear>", "<colours 0B>", "<colours F0>", "<clear>",
                                      "<colours 0B>", "<colours E2>", "<clear>"}));
  const std::string& text = console.transcript();
  // The two line breaks at the end belong to the menu drawn again. After a confirmed preview a
  // single break and the pause prompt would follow instead.
  EXPECT_NE(text.find(std::string(kColourPrompt) +
                      "\n STAI VISUALIZZANDO L'OPZIONE 6 , LA CONFERMI? (s/n) \n\n"),
            std::string::npos)
      << "a refused preview draws the menu again";
  const std::string ending =
      "\n STAI VISUALIZZANDO L'OPZIONE 12 , LA CONFERMI? (s/n) \n Premi un tasto per "
      "continuare...\n";
  EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
}

// Its code differs from 0B and 1F, the colours the program sets itself, so the recorded controls
// show whose colours are in force.
const ColourOption kChosen{27, "SFONDO BLU SCURO E TESTO GIALLO", "1E"};

// The banner comes from the shared table and the rest is spelled out here, so a change to the
// menu's wording or spacing must be made in this function too.
std::string expected_main_menu() {
  std::string menu = "\n\n " + std::string(77, '-') + "\n";
  for (std::string_view line : kMenuBanner) menu += "\n" + std::string(line);
  menu += "\n\n " + std::string(77, '-');
  menu +=
      "\n\n\n MENU DELLE OPZIONI:\n\n b> Informazioni\n\n c> Uscita dal programma"
      "\n\n\n NOTA: si puo' accedere all'Aiuto di Spiraletto inserendo"
      "\n in minuscole la SCELTA: \"aiuto\" durante il gioco stesso."
      "\n\n\n LIVELLI DI DIFFICOLTA':\n\n 1> ELEMENTARE\n 2> FACILE\n 3> BASSO\n 4> MEDIO"
      "\n 5> ALTO\n 6> DIFFICILE\n 7> ARDUO\n 8> IPER-ARDUO";
  menu += kLevelPrompt;
  return menu;
}

TEST(MainMenu, IsDrawnExactlyInTheChosenColours) {
  ScriptedConsole console({"8"});
  EXPECT_EQ(choose_level(console, kChosen), 8);
  EXPECT_EQ(console.transcript(), expected_main_menu());
  EXPECT_EQ(console.controls(), (std::vector<std::string>{"<clear>", "<colours 1E>"}));
}

// No result means that the player chose to leave. As in the colour cases, menus counts drawings,
// including the first.
struct LevelCase {
  std::vector<std::string> answers;
  std::optional<int> result;
  int errors;
  int menus;
};

TEST(MainMenu, AnswersChooseRejectOrExit) {
  // Choices must match exactly, without trimming or folding case: "B", " b" and "c " are errors
  // although b and c are valid. The third case has eight wrong answers, each followed by a key for
  // its pause, and then "3", so nine menus. An empty answer redraws without an error.
  const std::vector<LevelCase> cases = {
      {{"1"}, 1, 0, 1},
      {{"", "5"}, 5, 0, 2},
      {{"0", "", "9", "", "x", "", "12", "", "B", "", "a", "", " b", "", "c ", "", "3"}, 3, 8, 9},
      {{std::string(10000, 'c'), "", "\t", "", "2"}, 2, 2, 3},
      {{"c"}, std::nullopt, 0, 1},
      {{"7 ", "", "c"}, std::nullopt, 1, 2},
  };
  for (const LevelCase& c : cases) {
    // One first answer is 10000 characters long, so the trace is cut to eight.
    SCOPED_TRACE(c.answers.front().substr(0, 8));
    ScriptedConsole console(c.answers);
    EXPECT_EQ(choose_level(console, kChosen), c.result);
    EXPECT_EQ(console.answers_left(), 0u);
    EXPECT_EQ(count(console.transcript(), kMenuError), static_cast<std::size_t>(c.errors));
    EXPECT_EQ(count(console.transcript(), kLevelPrompt), static_cast<std::size_t>(c.menus));
  }
}

TEST(MainMenu, ExitWritesALineBreak) {
  ScriptedConsole console({"c"});
  EXPECT_EQ(choose_level(console, kChosen), std::nullopt);
  // The exit adds just this line break after the prompt, with no further clear or colour change
  // expected here.
  EXPECT_EQ(console.transcript(), expected_main_menu() + "\n");
}

TEST(MainMenu, InformationScreenThenMenuInChosenColours) {
  ScriptedConsole console({"b", "", "4"});
  EXPECT_EQ(choose_level(console, kChosen), 4);
  const std::string information = "\n\n\n\n\n " + std::string(46, '-') +
                                  "\n\n Titolo del programma:\n SPIRALETTO"
                                  "\n\n Autore del programma e della sua icona:\n ORESTE VOLPANI"
                                  "\n\n Versione:\n 04/2022\n\n " +
                                  std::string(46, '-') +
                                  "\n\n\n Premi un tasto per continuare...\n";
  // The menu must come back complete after the information screen, not just its prompt.
  EXPECT_EQ(console.transcript(), expected_main_menu() + information + expected_main_menu());
  EXPECT_EQ(console.controls(),
            (std::vector<std::string>{"<clear>", "<colours 1E>", "<clear>", "<colours 1F>",
                                      "<clear>", "<colours 1E>"}));
}

TEST(IntroScreen, WritesBannerLinesAndPausesInMenuColours) {
  ScriptedConsole console({""});
  show_intro_screen(console);
  std::string expected;
  // Banner and introduction lines are taken from the tables the program uses, so this checks their
  // order and the breaks between them, not their wording.
  for (std::string_view line : kIntroBanner) expected += "\n" + std::string(line);
  expected += "\n\n" + std::string(37, ' ') + "INTRODUZIONE\n";
  for (std::string_view line : kIntroLines) expected += "\n" + std::string(line);
  expected +=
      "\n\n -->PER FAVORE, INGRANDIRE SUBITO QUESTA FINESTRA PRIMA DI CONTINUARE<--"
      "\n -->PLEASE, MAXIMIZE SOON THIS WINDOW BEFORE CONTINUING<--"
      "\n    Press any key to continue... \n    Premi un tasto per continuare...\n";
  EXPECT_EQ(console.transcript(), expected);
  EXPECT_EQ(console.controls(), (std::vector<std::string>{"<clear>", "<colours 0B>"}));
}

// Cutting the script after 0 to 3 answers makes the input end at a different read each time. For
// the main menu these are the first choice, the pause after the error, the second choice and the
// pause of the information screen; for the colour menu the last one is the confirmation. A screen
// that took the end of input for an empty answer would redraw forever.
TEST(Screens, EndOfInputAtAnyReadIsThrown) {
  for (int answers = 0; answers < 4; ++answers) {
    std::vector<std::string> script = {"x", "", "b", ""};
    script.resize(static_cast<std::size_t>(answers));
    ScriptedConsole menu(script);
    EXPECT_THROW(choose_level(menu, kChosen), EndOfInput);
    std::vector<std::string> colours = {"x", "", "3", "s"};
    colours.resize(static_cast<std::size_t>(answers));
    ScriptedConsole colour_menu(colours);
    EXPECT_THROW(choose_colours(colour_menu), EndOfInput);
  }
}

}  // namespace
}  // namespace spiraletto
