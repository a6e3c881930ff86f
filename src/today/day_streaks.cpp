/*
 * Finds a date's game in the record and counts days and runs of days from records fed one by one.
 * DayStreaksBuilder::add compares each record with the last day counted alone, so records must
 * come in date order. streaks adjusts a copy of the counts for today and leaves the builder ready
 * for more; print_day_streaks writes such counts out.
 */
#include <algorithm>
#include <ostream>

#include "today/today.h"

namespace spiraletto {

std::optional<GameRecord> find_day_game(const std::string& path, DayNumber day) {
  std::optional<GameRecord> found;
  std::string why;
  read_lines(
      path,
      [&found, day](std::string_view line) {
        // The first match stays; later games of the day are passed over.
        if (found) return;
        std::optional<GameRecord> record = parse_record(line);
        if (record && record->day == day) found = std::move(record);
      },
      why);
  return found;
}

void DayStreaksBuilder::add(const GameRecord& record) {
  if (!record.day || !is_day(*record.day)) return;
  const DayNumber day = *record.day;
  if (last_ && day <= *last_) return;  // a second game of a day, or out of order
  const bool follows = last_ && next_day(*last_) == day;
  const bool won = record.outcome == Outcome::Won;
  DayStreaks& s = counts_;
  ++s.days_played;
  // After 20261230, a game on 20261231 lengthens the run; one on 20270102 starts again at 1.
  s.current_played = follows ? s.current_played + 1 : 1;
  s.longest_played = std::max(s.longest_played, s.current_played);
  if (won) ++s.days_won;
  // A win after a skipped day starts at 1; any outcome but a win gives 0.
  s.current_won = won ? (follows ? s.current_won + 1 : 1) : 0;
  s.longest_won = std::max(s.longest_won, s.current_won);
  last_ = day;
}

DayStreaks DayStreaksBuilder::streaks(std::optional<DayNumber> today) const {
  DayStreaks s = counts_;
  // Today's game may still be to play: a run that reached yesterday goes on.
  const bool run_goes_on = !today || !last_ || *last_ >= *today || next_day(*last_) == *today;
  // With last_ two days before today, only the current runs drop to 0; the longest stay.
  if (!run_goes_on) {
    s.current_played = 0;
    s.current_won = 0;
  }
  return s;
}

void print_day_streaks(std::ostream& out, const DayStreaks& s) {
  if (s.days_played == 0) return;
  out << "\nPARTITE DEL GIORNO (--oggi)\n"
      << "Giorni giocati: " << s.days_played << ", vinti: " << s.days_won << '\n'
      << "Giorni di fila giocati: " << s.current_played << " ora, " << s.longest_played
      << " al massimo\n"
      << "Giorni di fila vinti:   " << s.current_won << " ora, " << s.longest_won << " al massimo\n"
      << "Un giorno senza la partita del giorno interrompe i giorni di fila; le partite\n"
         "di allenamento sullo stesso tabellone non contano.\n";
}

}  // namespace spiraletto
