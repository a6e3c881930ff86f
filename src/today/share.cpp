#include "game/tables.h"
#include "today/today.h"

namespace spiraletto {

namespace {

// Squares that every chat shows in colour, as daily puzzles share them.
std::string_view turn_symbol(char mark) {
  switch (mark) {
    case kTurnMore:
      return "🟩";
    case kTurnSame:
      return "🟨";
    case kTurnLess:
      return "🟥";
    default:
      return "⬜";
  }
}

std::string_view outcome_words(Outcome outcome) {
  switch (outcome) {
    case Outcome::Won:
      return "Vinta";
    case Outcome::Lost:
      return "Persa";
    case Outcome::Drawn:
      return "Pari";
    case Outcome::GivenUp:
      break;
  }
  return "Persa (abbandonata)";  // a day's game given up counts as lost
}

}  // namespace

char turn_mark(bool player_passed, int player_points, int computer_points) {
  if (player_passed) return kTurnPass;
  if (player_points > computer_points) return kTurnMore;
  if (player_points == computer_points) return kTurnSame;
  return kTurnLess;
}

std::string share_text(const GameRecord& record) {
  const DayNumber day = record.day.value_or(0);
  std::string text = "SPIRALETTO del giorno " + day_digits(day) + "\n";
  text += "Livello " + std::string(level_info(record.level).name) + ", parole " +
          (record.lexicon              ? "del dizionario del gioco o nomi di Morph-it!"
           : record.italian_dictionary ? "del dizionario del gioco o di quello italiano"
                                       : "del solo dizionario del gioco") +
          "\n";
  text += std::string(outcome_words(record.outcome)) + " " + std::to_string(record.player_total) +
          " a " + std::to_string(record.computer_total) + " in " + std::to_string(record.turns) +
          (record.turns == 1 ? " turno" : " turni");
  if (record.review_percent) {
    text += ", mosse migliori " + std::to_string(*record.review_percent) + "%";
  }
  text += "\n";
  if (!record.turn_marks.empty()) {
    for (const char mark : record.turn_marks) text += turn_symbol(mark);
    text += "\n";
  }
  text += "spiraletto --oggi";
  return text;
}

}  // namespace spiraletto
