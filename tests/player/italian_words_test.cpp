// The Italian dictionary in the player's turn: its verdict before the
// question on a terminal, and strict rules (known words only).
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "player/player.h"
#include "player/turn_fixture.h"
#include "support/italian_files.h"
#include "words/italian_dictionary.h"

namespace spiraletto {
namespace {

using testing::kPauseEnd;
using testing::TurnFixture;

std::string warning(std::string_view word) {
  return " ATTENZIONE! Non conosco la parola: " + std::string(word) +
         " -->Verifica che sia nel vocabolario d'italiano e segua le regole del gioco.\a";
}
constexpr std::string_view kConfirm = " LA CONFERMI? (S/N) ";
constexpr std::string_view kPositions = "0 1 2 3 4 5 6 7 8 9";

// A Board that holds MANGIAVAMO at 0 to 9 and ZQXWV at 100 to 104.
TurnFixture& board_of_words(TurnFixture& t) {
  t.place("MANGIAVAMO", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  t.place("ZQXWV", {100, 101, 102, 103, 104});
  return t;
}

TEST(ItalianVerdictAtTheQuestion, StandsBeforeItOnATerminalOnly) {
  NEED_ITALIAN(files);
  for (const bool terminal : {true, false}) {
    SCOPED_TRACE(terminal ? "terminal" : "plain");
    ItalianDictionary italian(files);
    TurnFixture t;
    board_of_words(t).set_rules({false, &italian});
    t.console().set_shows_extras(terminal);
    t.answer("MANGIAVAMO");
    t.answer("N");
    EXPECT_EQ(t.turn(), PlayerTurnResult::Repeat);
    const std::string verdict =
        terminal ? "\n Il dizionario italiano conosce la parola: mangiavamo." : "";
    EXPECT_EQ(t.after_prompt(), warning("MANGIAVAMO") + verdict + std::string(kConfirm));
    // Plain mode has no verdict to give, so it never reads the dictionary.
    EXPECT_EQ(italian.loaded(), terminal);

    t.answer("ZQXWV");
    t.answer("S");
    t.answer("100 101 102 103 104");
    EXPECT_EQ(t.turn(), PlayerTurnResult::Committed);  // the player still decides
    EXPECT_EQ(t.after_prompt().find(
                  warning("ZQXWV") +
                  (terminal ? "\n Neppure il dizionario italiano conosce la parola." : "") +
                  std::string(kConfirm)),
              0u);
  }
}

TEST(ItalianVerdictAtTheQuestion, WithoutTheDictionaryTheGamePlaysAsBeforeAndSaysSoOnce) {
  ItalianDictionary none(std::nullopt);
  TurnFixture t;
  board_of_words(t).set_rules({false, &none});
  t.console().set_shows_extras(true);
  t.answer("MANGIAVAMO");
  t.answer("N");
  t.answer("ZQXWV");
  t.answer("N");
  EXPECT_EQ(t.turn(), PlayerTurnResult::Repeat);
  EXPECT_EQ(t.after_prompt(),
            warning("MANGIAVAMO") +
                "\n Il dizionario italiano non è installato: lo porta il pacchetto hunspell-it." +
                std::string(kConfirm));
  EXPECT_EQ(t.turn(), PlayerTurnResult::Repeat);
  EXPECT_EQ(t.after_prompt(), warning("ZQXWV") + std::string(kConfirm));
}

constexpr std::string_view kRefusedZqxwv =
    "\n ERRORE! NESSUN DIZIONARIO CONOSCE LA PAROLA ZQXWV: IN MODALITÀ RIGOROSA NON SI PUÒ "
    "GIOCARE, RIPETI!";

TEST(StrictWords, AWordThatNoDictionaryKnowsIsRefusedWithoutTheQuestion) {
  NEED_ITALIAN(files);
  ItalianDictionary italian(files);
  TurnFixture t;
  board_of_words(t).set_rules({true, &italian});
  t.answer("ZQXWV");
  t.answer("key");
  t.answer("S");  // a confirmation is never read
  EXPECT_EQ(t.turn(), PlayerTurnResult::Repeat);
  EXPECT_EQ(t.after_prompt(), std::string(kRefusedZqxwv) + std::string(kPauseEnd));
  EXPECT_EQ(t.console().answers_left(), 1u);
  EXPECT_EQ(t.game().player.last_move, "");
}

TEST(StrictWords, AWordThatEitherDictionaryKnowsIsPlayedWithoutTheQuestion) {
  NEED_ITALIAN(files);
  ItalianDictionary italian(files);
  TurnFixture t;
  board_of_words(t).set_rules({true, &italian});
  t.answer("MANGIAVAMO");
  t.answer(std::string(kPositions));
  EXPECT_EQ(t.turn(), PlayerTurnResult::Committed);
  EXPECT_EQ(t.after_prompt().find(
                "\n BENE, IL DIZIONARIO ITALIANO CONOSCE LA PAROLA: MANGIAVAMO (mangiavamo)\n"),
            0u);
  EXPECT_EQ(t.game().player.last_move, "MANGIAVAMO");

  TurnFixture own;  // a word of the game's Dictionary, as always
  own.place("CASA", {10, 11, 12, 13});
  own.set_rules({true, &italian});
  own.answer("CASA");
  own.answer("10 11 12 13");
  EXPECT_EQ(own.turn(), PlayerTurnResult::Committed);
  EXPECT_EQ(own.after_prompt().find("\n BENE, CONOSCO LA PAROLA: CASA\n"), 0u);
}

TEST(StrictWords, WithoutTheItalianDictionaryOnlyTheGamesOwnWordsCount) {
  ItalianDictionary none(std::nullopt);
  for (ItalianDictionary* italian : {&none, static_cast<ItalianDictionary*>(nullptr)}) {
    TurnFixture t;
    board_of_words(t).set_rules({true, italian});
    t.console().set_shows_extras(true);
    t.answer("MANGIAVAMO");
    t.answer("key");
    EXPECT_EQ(t.turn(), PlayerTurnResult::Repeat);
    EXPECT_EQ(t.after_prompt().find("\n ERRORE! NESSUN DIZIONARIO CONOSCE LA PAROLA MANGIAVAMO"),
              0u);
    EXPECT_TRUE(strict_without_italian_line(italian).has_value());
  }
}

}  // namespace
}  // namespace spiraletto
