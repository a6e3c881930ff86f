/*
 * Writes the shareable summary of a day's game from its GameRecord. turn_mark reduces a turn to
 * one character of the kind kept in turn_marks; share_text turns each of these into a square and
 * takes the number of turns from their count. longest_share_text runs share_text itself on extreme
 * records, so a change of wording there is measured too.
 */
#include <limits>
#include <utility>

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
    // A pass and a mark not listed above both show white.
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
      break;
    case Outcome::GivenUp:
      return "Abbandonata";
  }
  return "Pari";
}

// "Vinta 412 a 398 in 5 turni", or, for a game given up, the turn it was
// given up at: "Abbandonata al turno 3, 120 a 150".
std::string result_words(const GameRecord& record) {
  const std::string totals =
      std::to_string(record.player_total) + " a " + std::to_string(record.computer_total);
  const int turns = share_turns(record);
  if (record.outcome == Outcome::GivenUp) {
    return "Abbandonata al turno " + std::to_string(turns) + ", " + totals;
  }
  return std::string(outcome_words(record.outcome)) + " " + totals + " in " +
         std::to_string(turns) + (turns == 1 ? " turno" : " turni");
}

}  // namespace

char turn_mark(bool player_passed, int player_points, int computer_points) {
  // A pass is marked as such whatever the points were.
  if (player_passed) return kTurnPass;
  if (player_points > computer_points) return kTurnMore;
  if (player_points == computer_points) return kTurnSame;
  return kTurnLess;
}

int share_turns(const GameRecord& record) { return static_cast<int>(record.turn_marks.size()); }

std::string share_text(const GameRecord& record) {
  const DayNumber day = record.day.value_or(0);
  std::string text = "SPIRALETTO del giorno " + day_digits(day) + "\n";
  text += "Livello " + std::string(level_info(record.level).name) + ", parole " +
          (record.lexicon              ? "del dizionario del gioco o nomi di Morph-it!"
           : record.italian_dictionary ? "del dizionario del gioco o di quello italiano"
                                       : "del solo dizionario del gioco") +
          "\n";
  text += result_words(record);
  // Without a review the line ends after the result, with no percentage.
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

std::string longest_share_text() {
  GameRecord record;
  record.level = 1;
  for (int level = 1; level <= kLevelCount; ++level) {
    // size() counts bytes; with >= the last of equally long names wins, which leaves the length
    // the same.
    if (level_info(level).name.size() >= level_info(record.level).name.size()) record.level = level;
  }
  record.day = 20001231;  // every date is written with the same number of digits
  // This wording is the longest of the three, one byte more than the Morph-it! one, which
  // share_text would choose first if lexicon were set.
  record.italian_dictionary = true;
  record.player_total = std::numeric_limits<int>::max();
  record.computer_total = std::numeric_limits<int>::max();
  record.review_percent = kMaxSharedPercent;
  std::string longest;
  // Marks differ in bytes, 4 for a coloured square and 3 for the white one in UTF-8, and outcomes
  // differ in wording, so each pair is tried: 4 x 4 = 16 texts.
  for (const char mark : {kTurnMore, kTurnSame, kTurnLess, kTurnPass}) {
    record.turn_marks = std::string(kMaxShareTurns, mark);
    for (const Outcome outcome : {Outcome::Won, Outcome::Lost, Outcome::Drawn, Outcome::GivenUp}) {
      record.outcome = outcome;
      std::string text = share_text(record);
      if (text.size() > longest.size()) longest = std::move(text);
    }
  }
  return longest;
}

}  // namespace spiraletto
