// What counts in the player's turn: the verdict before the question on a
// terminal, strict rules (words that count only, with the reason of a
// refusal) and accented capitals typed on a UTF-8 terminal.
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
constexpr TypedText kUtf8Terminal{TextEncoding::Utf8, true};

// A Board that holds MANGIAVAMO at 0 to 9, ZQXWV at 100 to 104, TASTIERA
// (a noun of the lexicon, not of the game's Dictionary) at 20 to 27 and CITTA
// (of both) at 40 to 44.
TurnFixture& board_of_words(TurnFixture& t) {
  t.place("MANGIAVAMO", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  t.place("ZQXWV", {100, 101, 102, 103, 104});
  t.place("TASTIERA", {20, 21, 22, 23, 24, 25, 26, 27});
  t.place("CITTA", {40, 41, 42, 43, 44});
  return t;
}

struct VerdictCase {
  const char* word;
  const char* line;  // on a terminal, between the warning and the question
};

TEST(VerdictAtTheQuestion, StandsBeforeItOnATerminalOnly) {
  NEED_ITALIAN(files);
  const VerdictCase cases[] = {
      {"MANGIAVAMO",
       "\n Il dizionario italiano la conosce (mangiavamo), forma del verbo mangiare, ma non è un "
       "nome singolare: le regole del gioco vogliono che si rifiuti."},
      {"TASTIERA", "\n È un nome singolare del lessico italiano: tastiera."},
      {"ZQXWV", "\n Né il lessico dei nomi né il dizionario italiano conoscono la parola."},
  };
  for (const bool terminal : {true, false}) {
    for (const VerdictCase& c : cases) {
      SCOPED_TRACE(std::string(c.word) + (terminal ? " terminal" : " plain"));
      ItalianDictionary italian(files);
      TurnFixture t;
      board_of_words(t).set_rules({false, &italian});
      t.console().set_shows_extras(terminal);
      t.answer(c.word);
      t.answer("N");  // the player still decides
      EXPECT_EQ(t.turn(), PlayerTurnResult::Repeat);
      EXPECT_EQ(t.after_prompt(),
                warning(c.word) + (terminal ? c.line : "") + std::string(kConfirm));
      // Plain mode has no verdict to give, so it never reads the dictionary.
      if (!terminal) {
        EXPECT_FALSE(italian.loaded());
      }
    }
  }
}

TEST(VerdictAtTheQuestion, WithoutTheItalianDictionaryTheLexiconStillSpeaksAndTheLackIsToldOnce) {
  ItalianDictionary none(std::nullopt);
  TurnFixture t;
  board_of_words(t).set_rules({false, &none});
  t.console().set_shows_extras(true);
  for (const char* line : {"MANGIAVAMO", "N", "ZQXWV", "N", "TASTIERA", "N"}) t.answer(line);
  EXPECT_EQ(t.turn(), PlayerTurnResult::Repeat);
  EXPECT_EQ(t.after_prompt(),
            warning("MANGIAVAMO") +
                "\n Il lessico dei nomi non conosce la parola."
                "\n Il dizionario italiano non è installato: lo porta il pacchetto hunspell-it." +
                std::string(kConfirm));
  EXPECT_EQ(t.turn(), PlayerTurnResult::Repeat);
  EXPECT_EQ(t.after_prompt(), warning("ZQXWV") + "\n Il lessico dei nomi non conosce la parola." +
                                  std::string(kConfirm));
  EXPECT_EQ(t.turn(), PlayerTurnResult::Repeat);
  EXPECT_EQ(t.after_prompt(), warning("TASTIERA") +
                                  "\n È un nome singolare del lessico italiano: tastiera." +
                                  std::string(kConfirm));
}

struct StrictCase {
  const char* word;
  const char* positions;  // empty: refused
  const char* said;       // what the turn writes first
};

// Under strict rules a word that counts is played without the question and
// any other is refused with one line that gives the reason; on a terminal
// and in plain mode alike.
TEST(StrictWords, PlayWhatCountsAndRefuseTheRestWithTheReason) {
  NEED_ITALIAN(files);
  const StrictCase cases[] = {
      {"CITTA", "40 41 42 43 44", "\n BENE, CONOSCO LA PAROLA: CITTA"},
      {"TASTIERA", "20 21 22 23 24 25 26 27",
       "\n BENE, È UN NOME DEL LESSICO ITALIANO: TASTIERA (tastiera)\n"},
      {"MANGIAVAMO", "",
       "\n ERRORE! MANGIAVAMO È UNA FORMA DEL VERBO MANGIARE, NON UN NOME SINGOLARE: IN "
       "MODALITÀ RIGOROSA NON SI PUÒ GIOCARE, RIPETI!"},
      {"ZQXWV", "",
       "\n ERRORE! NESSUN DIZIONARIO CONOSCE LA PAROLA ZQXWV: IN MODALITÀ RIGOROSA NON SI PUÒ "
       "GIOCARE, RIPETI!"},
  };
  for (const bool terminal : {false, true}) {
    for (const StrictCase& c : cases) {
      SCOPED_TRACE(std::string(c.word) + (terminal ? " terminal" : " plain"));
      ItalianDictionary italian(files);
      TurnFixture t;
      board_of_words(t).set_rules({true, &italian});
      t.console().set_shows_extras(terminal);
      const bool played = *c.positions != '\0';
      t.answer(c.word);
      t.answer(played ? c.positions : "key");
      t.answer("S");  // a confirmation is never read
      EXPECT_EQ(t.turn(), played ? PlayerTurnResult::Committed : PlayerTurnResult::Repeat);
      EXPECT_EQ(t.after_prompt().find(c.said), 0u) << t.after_prompt();
      if (!played) {
        EXPECT_EQ(t.after_prompt(), std::string(c.said) + std::string(kPauseEnd));
      }
      EXPECT_EQ(t.console().answers_left(), 1u);
      EXPECT_EQ(t.game().player.last_move, played ? c.word : "");
    }
  }
}

TEST(StrictWords, WithoutTheItalianDictionaryTheLexiconStillCounts) {
  ItalianDictionary none(std::nullopt);
  for (ItalianDictionary* italian : {&none, static_cast<ItalianDictionary*>(nullptr)}) {
    TurnFixture t;
    board_of_words(t).set_rules({true, italian});
    for (const char* line : {"MANGIAVAMO", "key", "TASTIERA", "20 21 22 23 24 25 26 27"}) {
      t.answer(line);
    }
    EXPECT_EQ(t.turn(), PlayerTurnResult::Repeat);
    EXPECT_EQ(t.after_prompt().find(
                  "\n ERRORE! IL LESSICO DEI NOMI NON CONOSCE LA PAROLA MANGIAVAMO: IN MODALITÀ"),
              0u);
    EXPECT_EQ(t.turn(), PlayerTurnResult::Committed);
    EXPECT_TRUE(strict_without_italian_line(italian).has_value());
  }
}

// On a UTF-8 terminal À È É Ì Ò Ù are read as their plain letters, so the
// Positions asked are the Board's; the verdict shows the accented form.
TEST(AccentedCapitals, AreReadPlainOnAUtf8TerminalAndShownAccented) {
  NEED_ITALIAN(files);
  ItalianDictionary italian(files);
  TurnFixture t;
  board_of_words(t).set_rules({false, &italian});
  t.console().set_typed_text(kUtf8Terminal);
  t.console().set_shows_extras(true);
  t.answer("CITT\xC3\x80");
  t.answer("40 41 42 43 44");
  EXPECT_EQ(t.turn(), PlayerTurnResult::Committed);
  EXPECT_EQ(t.after_prompt().find("\n BENE, CONOSCO LA PAROLA: CITTA (città)\n"), 0u);
  EXPECT_EQ(t.game().player.last_move, "CITTA");

  t.answer("TAST\xC3\x8C\xC3\x88RA");  // accents where Italian has none: still TASTIERA
  t.answer("N");
  EXPECT_EQ(t.turn(), PlayerTurnResult::Repeat);
  EXPECT_EQ(t.after_prompt(), warning("TASTIERA") +
                                  "\n È un nome singolare del lessico italiano: tastiera." +
                                  std::string(kConfirm));
}

}  // namespace
}  // namespace spiraletto
