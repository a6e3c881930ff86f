// Runs of days of the board of the day, from the record's lines in file order.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "record/record.h"
#include "today/today.h"

namespace spiraletto {
namespace {

// A record line of a game ended with `outcome`, of `day` ("-" for none).
std::string line(const std::string& day, const std::string& outcome = "vinta") {
  // Day and marks go together: a line without a day has "-" in both fields.
  const std::string marks = day == "-" ? "-" : "G>";
  // The timestamp is the same on every line, so the streaks can come only from the day field near
  // the end, not from the time of the game.
  return "1\t2026-12-01T20:00:00Z\t3\t0\t100\t90\t" + outcome + "\t4\tCASA\t20\t7\t1\t-\t" + day +
         "\t" + marks;
}

// Parses the lines and feeds them to the builder in the order given, which matters because a day
// earlier than one already added is left out. A line that does not parse fails the test but is
// skipped, so the rest still runs; ASSERT_TRUE could not be used here, since it needs a function
// that returns void.
DayStreaks streaks_of(const std::vector<std::string>& lines, std::optional<DayNumber> today) {
  DayStreaksBuilder builder;
  for (const std::string& text : lines) {
    const std::optional<GameRecord> record = parse_record(text);
    EXPECT_TRUE(record) << text;
    if (record) builder.add(*record);
  }
  return builder.streaks(today);
}

// The first game of a day decides that day: lost and then won on 20261201 counts as one day played
// and none won. A current run stays alive while its last day is today or yesterday, and drops to 0
// after that, while the longest run is kept.
TEST(DayStreaks, CountDaysAndTheirRuns) {
  struct Row {
    std::string why;
    std::vector<std::string> lines;
    std::optional<DayNumber> today;
    DayStreaks expected;  // played, won, current played, longest, current won, longest
  };
  // An older line stops after 11 fields, before the day and marks, and must still parse.
  const std::string older = "1\t2026-12-01T20:00:00Z\t3\t0\t100\t90\tvinta\t4\tCASA\t20\t7";
  // In the row with a lost day, 1 to 4 December are all played, so both runs of days played are 4.
  // The loss on the 2nd ends a won run of 1, and the 3rd and 4th start another of 2, which is both
  // the current and the longest.
  const std::vector<Row> rows = {
      {"none", {older, line("-")}, 20261203, {0, 0, 0, 0, 0, 0}},
      {"three days in a row, all won",
       {line("20261201"), line("20261202"), line("20261203")},
       20261203,
       {3, 3, 3, 3, 3, 3}},
      {"a gap breaks the run of days played",
       {line("20261201"), line("20261202"), line("20261204")},
       20261204,
       {3, 3, 1, 2, 1, 2}},
      {"a lost day breaks the run won, not the run played",
       {line("20261201"), line("20261202", "persa"), line("20261203"), line("20261204")},
       20261204,
       {4, 3, 4, 4, 2, 2}},
      {"given up and drawn days are played, not won",
       {line("20261201", "abbandonata"), line("20261202", "pari")},
       20261202,
       {2, 0, 2, 2, 0, 0}},
      {"a second game of a day and practice games do not count",
       {line("20261201", "persa"), line("20261201"), line("-"), line("20261202")},
       20261202,
       {2, 1, 2, 2, 1, 1}},
      {"older lines without the day between days",
       {line("20261130"), older, line("20261201")},
       20261201,
       {2, 2, 2, 2, 2, 2}},
      {"across the end of the month and of the year",
       {line("20261231"), line("20270101")},
       20270101,
       {2, 2, 2, 2, 2, 2}},
      {"yesterday played: today's game may still come",
       {line("20261201"), line("20261202")},
       20261203,
       {2, 2, 2, 2, 2, 2}},
      {"the day before yesterday: the run is over",
       {line("20261201"), line("20261202")},
       20261204,
       {2, 2, 0, 2, 0, 2}},
      {"a day out of order is left out",
       {line("20261205"), line("20261203"), line("20261206")},
       20261206,
       {2, 2, 2, 2, 2, 2}},
      {"no clock: as of the last day",
       {line("20261201"), line("20261202")},
       std::nullopt,
       {2, 2, 2, 2, 2, 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    EXPECT_EQ(streaks_of(row.lines, row.today), row.expected);
  }
}

// With no day played even the heading is left out. In the second call 5, 3 and 4 differ from one
// another and from the 7s, so a won figure printed in the wrong place shows.
TEST(DayStreaks, PrintASectionOnlyWhenADayWasPlayed) {
  std::ostringstream none;
  print_day_streaks(none, {});
  EXPECT_EQ(none.str(), "");
  std::ostringstream out;
  print_day_streaks(out, {7, 5, 7, 7, 3, 4});
  EXPECT_EQ(out.str(),
            "\nPARTITE DEL GIORNO (--oggi)\n"
            "Giorni giocati: 7, vinti: 5\n"
            "Giorni di fila giocati: 7 ora, 7 al massimo\n"
            "Giorni di fila vinti:   3 ora, 4 al massimo\n"
            "Un giorno senza la partita del giorno interrompe i giorni di fila; le partite\n"
            "di allenamento sullo stesso tabellone non contano.\n");
}

}  // namespace
}  // namespace spiraletto
