// The day's result to share: its lines, and nothing in them that spoils the
// Board (no word, no Position).
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(ShareText, SaysWhichWordsCountedTheReviewAndAGameGivenUpAsLost) {
  GameRecord r = day_game();
  r.italian_dictionary = true;
  r.review_percent = 64;
  r.outcome = Outcome::GivenUp;
  r.turns = 1;
  r.turn_marks = "<";
  EXPECT_EQ(share_text(r),
            "SPIRALETTO del giorno 26/12/2026\n"
            "Livello ARDUO, parole del dizionario del gioco o di quello italiano\n"
            "Persa (abbandonata) 412 a 398 in 1 turno, mosse migliori 64%\n"
            "🟥\n"
            "spiraletto --oggi");
  r.outcome = Outcome::Drawn;
  EXPECT_NE(share_text(r).find("\nPari 412 a 398"), std::string::npos);
  r.italian_dictionary = false;
  r.lexicon = true;  // the day's games since the lexicon of nouns
  EXPECT_NE(share_text(r).find("\nLivello ARDUO, parole del dizionario del gioco o nomi di "
                               "Morph-it!\n"),
            std::string::npos);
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
