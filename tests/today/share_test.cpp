// The day's result to share: its lines, and nothing in them that spoils the
// Board (no word, no Position).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/terminal.h"
#include "record/record.h"
#include "today/today.h"

namespace spiraletto {
namespace {

GameRecord day_game() {
  GameRecord r;
  r.level = 7;
  r.player_total = 412;
  r.computer_total = 398;
  r.outcome = Outcome::Won;
  r.turns = 5;
  r.best_word = "MARTORA";
  r.best_word_points = 134;
  r.seed = 20261226;
  r.strict = true;
  r.day = 20261226;
  r.turn_marks = "><=P>";
  return r;
}

TEST(ShareText, TellsTheDayTheResultAndEachTurnInAFewLines) {
  EXPECT_EQ(share_text(day_game()),
            "SPIRALETTO del giorno 26/12/2026\n"
            "Livello ARDUO, parole del solo dizionario del gioco\n"
            "Vinta 412 a 398 in 5 turni\n"
            "🟩🟥🟨⬜🟩\n"
            "spiraletto --oggi");
}

TEST(ShareText, SaysWhichWordsCountedTheReviewAndAGameGivenUpInItsOwnWord) {
  GameRecord r = day_game();
  r.italian_dictionary = true;
  r.review_percent = 64;
  r.turns = 1;
  r.turn_marks = "<";
  r.outcome = Outcome::Drawn;
  EXPECT_EQ(share_text(r),
            "SPIRALETTO del giorno 26/12/2026\n"
            "Livello ARDUO, parole del dizionario del gioco o di quello italiano\n"
            "Pari 412 a 398 in 1 turno, mosse migliori 64%\n"
            "🟥\n"
            "spiraletto --oggi");
  r.italian_dictionary = false;
  r.lexicon = true;  // the day's games since the lexicon of nouns
  EXPECT_NE(share_text(r).find("\nLivello ARDUO, parole del dizionario del gioco o nomi di "
                               "Morph-it!\n"),
            std::string::npos);
  r.italian_dictionary = true;
  r.lexicon = false;
  r.outcome = Outcome::GivenUp;
  r.review_percent.reset();
  EXPECT_EQ(share_text(r),
            "SPIRALETTO del giorno 26/12/2026\n"
            "Livello ARDUO, parole del dizionario del gioco o di quello italiano\n"
            "Abbandonata al turno 1, 412 a 398\n"
            "🟥\n"
            "spiraletto --oggi");
  // Given up at the first Board: no turn played, no symbol.
  r.turn_marks.clear();
  r.player_total = r.computer_total = 0;
  EXPECT_NE(share_text(r).find("\nAbbandonata al turno 0, 0 a 0\nspiraletto --oggi"),
            std::string::npos);
  for (const Outcome outcome : {Outcome::Won, Outcome::Lost, Outcome::Drawn, Outcome::GivenUp}) {
    r.outcome = outcome;
    EXPECT_EQ(share_text(r).find("Persa (abbandonata)"), std::string::npos);
  }
}

// The symbols of a share text.
std::size_t squares_in(const std::string& text) {
  std::size_t squares = 0;
  for (const std::string symbol : {"🟩", "🟨", "🟥", "⬜"}) {
    for (std::size_t at = text.find(symbol); at != std::string::npos;
         at = text.find(symbol, at + 1)) {
      ++squares;
    }
  }
  return squares;
}

// "in N turni" counts the symbols, whatever the game screen's counter said:
// a game that two passes end has one symbol more than that counter.
TEST(ShareText, TheTurnsItCountsAreItsSymbols) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {">>>P", " in 4 turni\n"},
      {std::string(16, '<'), " in 16 turni\n"},
      {"P", " in 1 turno\n"},
  };
  for (const auto& [marks, turns] : cases) {
    GameRecord r = day_game();
    r.turns = 3;  // the screen's counter plays no part
    r.turn_marks = marks;
    const std::string text = share_text(r);
    EXPECT_EQ(share_turns(r), static_cast<int>(marks.size()));
    EXPECT_NE(text.find(turns), std::string::npos) << text;
    EXPECT_EQ(squares_in(text), marks.size()) << text;
  }
}

// The signal path keeps the share text in a buffer fixed beforehand: the
// longest text the game can make fits whole, with its line end.
TEST(ShareText, TheLongestTextFitsTheSpaceKeptForTheWayOut) {
  const std::string longest = longest_share_text();
  EXPECT_EQ(squares_in(longest), kMaxShareTurns);
  EXPECT_NE(longest.find("Livello IPER-ARDUO, parole del dizionario del gioco o di quello"),
            std::string::npos);
  EXPECT_NE(longest.find(", mosse migliori 9999%"), std::string::npos);
  EXPECT_EQ(longest.find("⬜"), std::string::npos);  // a square of colour takes more bytes
  EXPECT_GT(longest.size() + 1, 256U);              // more than the space the way out once kept
  EXPECT_LE(longest.size() + 1, terminal::kFarewellCapacity) << longest;
}

TEST(TurnMarks, ComparePointsOfTheTurnAndMarkAPass) {
  EXPECT_EQ(turn_mark(false, 30, 20), kTurnMore);
  EXPECT_EQ(turn_mark(false, 20, 20), kTurnSame);
  EXPECT_EQ(turn_mark(false, 0, 1), kTurnLess);
  EXPECT_EQ(turn_mark(true, 0, 0), kTurnPass);
  EXPECT_EQ(turn_mark(true, 5, 90), kTurnPass);  // a pass with a compensation bonus
}

}  // namespace
}  // namespace spiraletto
