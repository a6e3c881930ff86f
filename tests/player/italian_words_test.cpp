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

// A Board that holds MANGIAVAMO at 0 to 9, ZQZQV at 100 to 104, TASTIERA
// (a noun of the lexicon, not of the game's Dictionary) at 20 to 27 and CITTA
// (of both) at 40 to 44.
TurnFixture& board_of_words(TurnFixture& t) {
  t.place("MANGIAVAMO", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  t.place("ZQZQV", {100, 101, 102, 103, 104});
  t.place("TASTIERA", {20, 21, 22, 23, 24, 25, 26, 27});
  t.place("CITTA", {40, 41, 42, 43, 44});
  // The game's own lines with their accents, as a UTF-8 terminal shows them.
  t.console().set_typed_text(kUtf8Terminal);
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
       "\n È una forma del verbo mangiare, non un nome: le regole vogliono che si rifiuti."},
      {"TASTIERA", "\n È un nome singolare del lessico italiano: tastiera."},
      {"MATTARELLO",
       "\n Il dizionario italiano la conosce (mattarello), ma non è nelle liste del gioco."},
      {"ZQZQV", "\n Né le liste del gioco né il dizionario italiano la conoscono."},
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
  for (const char* line : {"MATTARELLO", "N", "ZQZQV", "N", "MANGIAVAMO", "N", "TASTIERA", "N"}) {
    t.answer(line);
  }
  EXPECT_EQ(t.turn(), PlayerTurnResult::Repeat);
  EXPECT_EQ(t.after_prompt(),
            warning("MATTARELLO") +
                "\n Il lessico dei nomi non conosce la parola."
                "\n Il dizionario italiano non è installato: lo porta il pacchetto hunspell-it." +
                std::string(kConfirm));
  EXPECT_EQ(t.turn(), PlayerTurnResult::Repeat);
  EXPECT_EQ(t.after_prompt(), warning("ZQZQV") + "\n Il lessico dei nomi non conosce la parola." +
                                  std::string(kConfirm));
  // The lexicon's own forms need no spelling dictionary.
  EXPECT_EQ(t.turn(), PlayerTurnResult::Repeat);
  EXPECT_EQ(
      t.after_prompt(),
      warning("MANGIAVAMO") +
          "\n È una forma del verbo mangiare, non un nome: le regole vogliono che si rifiuti." +
          std::string(kConfirm));
  EXPECT_EQ(t.turn(), PlayerTurnResult::Repeat);
  EXPECT_EQ(t.after_prompt(), warning("TASTIERA") +
                                  "\n È un nome singolare del lessico italiano: tastiera." +
                                  std::string(kConfirm));
}

struct RefusalCase {
  const char* typed;
  const char* utf8;   // the line under strict rules on a UTF-8 terminal
  const char* ascii;  // the same in a locale that is not UTF-8; null: as typed there, see below
};

// Under strict rules every word gets the reason of the one judgement, and
// a terminal that is not UTF-8 reads it without a byte it cannot show.
TEST(StrictWords, EveryWordGetsItsReasonInEitherLocale) {
  NEED_ITALIAN(files);
  constexpr std::string_view kEnd = ": IN MODALITÀ RIGOROSA NON SI PUÒ GIOCARE, RIPETI!";
  constexpr std::string_view kAsciiEnd = ": IN MODALITA' RIGOROSA NON SI PUO' GIOCARE, RIPETI!";
  const RefusalCase cases[] = {
      {"TAVOLI", "TAVOLI È IL PLURALE DI TAVOLO", "TAVOLI E' IL PLURALE DI TAVOLO"},
      {"UOVA", "UOVA È IL PLURALE DI UOVO", "UOVA E' IL PLURALE DI UOVO"},
      {"MANGIAVAMO", "MANGIAVAMO È UNA FORMA DEL VERBO MANGIARE",
       "MANGIAVAMO E' UNA FORMA DEL VERBO MANGIARE"},
      {"VELOCE", "VELOCE È UN AGGETTIVO", "VELOCE E' UN AGGETTIVO"},
      {"MATTARELLO", "MATTARELLO NON È NELLE LISTE DEL GIOCO",
       "MATTARELLO NON E' NELLE LISTE DEL GIOCO"},
      {"ZQZQV", "NESSUN DIZIONARIO CONOSCE LA PAROLA ZQZQV", nullptr},
      {"VENTI", "VENTI È UN NUMERO SUPERIORE A DIECI, CHE IL GIOCO ESCLUDE",
       "VENTI E' UN NUMERO SUPERIORE A DIECI, CHE IL GIOCO ESCLUDE"},
      {"TAXI", "TAXI HA LA X, UNA LETTERA CHE IL GIOCO ESCLUDE", nullptr},
      {"ROSSE", "ROSSE È IL PLURALE DI ROSSA", "ROSSE E' IL PLURALE DI ROSSA"},
      // Read on a UTF-8 terminal; elsewhere kept as typed, and told so.
      {"GI\xC3\x80", "GIA (già) NON È NELLE LISTE DEL GIOCO",
       "GIA' HA CARATTERI CHE IL TABELLONE NON HA: SOLO LE LETTERE DALLA A ALLA Z, SENZA "
       "ACCENTI"},
      {"GIA\xCC\x80", "GIA (già) NON È NELLE LISTE DEL GIOCO",
       "GIA' HA CARATTERI CHE IL TABELLONE NON HA: SOLO LE LETTERE DALLA A ALLA Z, SENZA "
       "ACCENTI"},
      {"TAVOL\xC3\x8C", "TAVOLI È IL PLURALE DI TAVOLO (TAVOLÌ → TAVOLI)",
       "TAVOLI' HA CARATTERI CHE IL TABELLONE NON HA: SOLO LE LETTERE DALLA A ALLA Z, SENZA "
       "ACCENTI"},
  };
  for (const bool utf8 : {true, false}) {
    for (const RefusalCase& c : cases) {
      SCOPED_TRACE(std::string(c.typed) + (utf8 ? " UTF-8" : " other"));
      ItalianDictionary italian(files);
      TurnFixture t;
      board_of_words(t).set_rules({true, &italian});
      // Bytes that a locale cannot read arrive in plain mode, as typed.
      t.console().set_typed_text({utf8 ? TextEncoding::Utf8 : TextEncoding::Bytes, utf8});
      t.console().set_shows_extras(true);
      t.answer(c.typed);
      t.answer("key");
      EXPECT_EQ(t.turn(), PlayerTurnResult::Repeat);
      const std::string reason = utf8 || c.ascii == nullptr ? c.utf8 : c.ascii;
      EXPECT_EQ(t.after_prompt(), "\n ERRORE! " + reason + std::string(utf8 ? kEnd : kAsciiEnd) +
                                      std::string(kPauseEnd));
    }
  }
}

struct AcceptedCase {
  const char* typed;
  const char* positions;
  const char* utf8;
  const char* ascii;
};

TEST(StrictWords, WhatCountsIsPlayedWithItsReasonInEitherLocale) {
  const AcceptedCase cases[] = {
      {"NERA", "60 61 62 63", "\n BENE, LE REGOLE AMMETTONO I COLORI: NERA (nera)",
       "\n BENE, LE REGOLE AMMETTONO I COLORI: NERA (nera)"},
      {"RAPIDO", "70 71 72 73 74 75", "\n BENE, È UN NOME DEL LESSICO ITALIANO: RAPIDO (rapido)",
       "\n BENE, E' UN NOME DEL LESSICO ITALIANO: RAPIDO (rapido)"},
      {"ABILITA", "80 81 82 83 84 85 86",
       "\n BENE, È UN NOME DEL LESSICO ITALIANO: ABILITA (abilità)",
       "\n BENE, E' UN NOME DEL LESSICO ITALIANO: ABILITA (abilita')"},
  };
  for (const bool utf8 : {true, false}) {
    for (const AcceptedCase& c : cases) {
      SCOPED_TRACE(std::string(c.typed) + (utf8 ? " UTF-8" : " other"));
      TurnFixture t;
      t.place("NERA", {60, 61, 62, 63});
      t.place("RAPIDO", {70, 71, 72, 73, 74, 75});
      t.place("ABILITA", {80, 81, 82, 83, 84, 85, 86});
      t.set_rules({true, nullptr});
      t.console().set_typed_text({utf8 ? TextEncoding::Utf8 : TextEncoding::Bytes, true});
      t.console().set_shows_extras(true);
      t.answer(c.typed);
      t.answer(c.positions);
      EXPECT_EQ(t.turn(), PlayerTurnResult::Committed);
      EXPECT_EQ(t.after_prompt().find(utf8 ? c.utf8 : c.ascii), 0u) << t.after_prompt();
    }
  }
}

// A word of the Dictionary typed with an accent it does not have: the
// accent left off is said (però is not pero, the pear tree).
TEST(AccentedCapitals, AnAccentLeftOffIsNamed) {
  TurnFixture t;
  t.place("PERO", {50, 51, 52, 53});
  t.console().set_typed_text(kUtf8Terminal);
  t.console().set_shows_extras(true);
  t.answer("PER\xC3\x92");
  t.answer("");
  t.answer("key");
  EXPECT_EQ(t.turn(), PlayerTurnResult::Repeat);
  EXPECT_EQ(t.after_prompt().find("\n BENE, CONOSCO LA PAROLA: PERO (PERÒ → PERO)\n"), 0u)
      << t.after_prompt();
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
       "\n ERRORE! MANGIAVAMO È UNA FORMA DEL VERBO MANGIARE: IN MODALITÀ RIGOROSA NON SI PUÒ "
       "GIOCARE, RIPETI!"},
      {"ZQZQV", "",
       "\n ERRORE! NESSUN DIZIONARIO CONOSCE LA PAROLA ZQZQV: IN MODALITÀ RIGOROSA NON SI PUÒ "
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
    for (const char* line : {"MATTARELLO", "key", "TASTIERA", "20 21 22 23 24 25 26 27"}) {
      t.answer(line);
    }
    EXPECT_EQ(t.turn(), PlayerTurnResult::Repeat);
    EXPECT_EQ(t.after_prompt().find(
                  "\n ERRORE! IL LESSICO DEI NOMI NON CONOSCE LA PAROLA MATTARELLO: IN MODALITÀ"),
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
                                  "\n È un nome singolare del lessico italiano: tastiera"
                                  " (TAST\xC3\x8C\xC3\x88RA → TASTIERA)." +
                                  std::string(kConfirm));
}

}  // namespace
}  // namespace spiraletto

namespace spiraletto {
namespace {

// A word confirmed that counts for nothing is played and scored, but it is
// never the game's best word, which the record keeps for the statistics.
TEST(BestWord, IsOnlyAWordThatCounts) {
  TurnFixture t;
  t.place("CANI", {0, 1, 2, 3});
  t.place("CASA", {300, 350, 400, 450});  // far apart: fewer points than CANI
  for (const char* line : {"CANI", "S", "0 1 2 3"}) t.answer(line);
  EXPECT_EQ(t.turn(), PlayerTurnResult::Committed);
  EXPECT_GT(t.game().player.move_points, 0);
  EXPECT_EQ(t.game().best_word, "");
  const int cani_points = t.game().player.move_points;
  for (const char* line : {"CASA", "300 350 400 450"}) t.answer(line);
  EXPECT_EQ(t.turn(), PlayerTurnResult::Committed);
  EXPECT_LT(t.game().player.move_points, cani_points);
  EXPECT_EQ(t.game().best_word, "CASA");
}

}  // namespace
}  // namespace spiraletto
