// The statistics of the player's record, per level and over all levels,
// built line by line in a fixed amount of memory, and the --statistiche
// command that prints them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "game/tables.h"
#include "record/record.h"

namespace spiraletto {

// The games of one level, or of all levels.
struct Summary {
  int games = 0;
  int won = 0;
  int lost = 0;
  int drawn = 0;
  int given_up = 0;
  // The player's totals of the games that ended with a result (won, lost or
  // drawn): a given-up game's total is only part of a game.
  int best_total = 0;
  long long sum_of_totals = 0;
  std::string best_word;  // the best word's points win; the first of equals; empty: none
  int best_word_points = 0;
  // Games won in a row, in the order they were played: the present streak
  // and the longest.  A lost, drawn or given-up game ends a streak.
  int current_streak = 0;
  int longest_streak = 0;
  // The review's share of the games that have one.
  int reviewed = 0;
  long long sum_of_review_percents = 0;

  int finished() const { return won + lost + drawn; }
  // Won games per hundred games, given-up games included, rounded to the
  // nearest.  REQUIRES: games > 0.
  int win_percent() const;
  // The average of the totals of finished games, rounded to the nearest.
  // REQUIRES: finished() > 0.
  int average_total() const;
};

// The games that answered a friend's challenge code, by whether the player
// beat the total that the code carried.
struct ChallengeSummary {
  int played = 0;
  int won = 0;
  int lost = 0;
  int drawn = 0;
  int given_up = 0;
};

struct Statistics {
  std::array<Summary, kLevelCount> levels;  // level 1 at index 0
  Summary all;
  Summary strict;   // the games played on known words only, of all levels
  int skipped = 0;  // lines that could not be read
  // The challenges answered, counted apart (also in the tables above).
  ChallengeSummary challenges;
  // The review's shares of the last ten games that have one, oldest first.
  std::array<int, 10> last_shares{};
  int last_share_count = 0;

  const Summary& level(int number) const { return levels.at(static_cast<std::size_t>(number - 1)); }
};

// Takes the record's lines in file order and sums them up in a fixed amount
// of memory, however long the record.  Each game's line is appended as soon
// as it ends, so file order is the order in which the games were played: the
// streaks follow it, whatever time each line says.
class StatisticsBuilder {
 public:
  // A line without its "\n": a readable record is added, any other line
  // skipped and counted.
  void add_line(std::string_view line);
  void add(const GameRecord& record);
  const Statistics& statistics() const { return stats_; }

 private:
  Statistics stats_;
};

// The statistics as text that fits 80 columns: the games per level (with a
// bar for the win percentage), then the scores and streaks per level, each
// table closed by the totals over all levels (and, when there are any, by
// the strict games over all levels), then (when some game has a review) the
// average share of the best moves per level and over the last ten such
// games, then a legend.  Only levels
// with games get a row.  `path` is the record's file, named in the heading.
void print_statistics(std::ostream& out, const Statistics& stats, std::string_view path);

// A section that --statistiche prints after the tables, summed up from the
// same readable records in file order: the games of the day, whose days the
// room of the board of the day knows and the record does not.
struct StatisticsSection {
  std::function<void(const GameRecord&)> add;
  std::function<void(std::ostream&)> print;
};

// --statistiche: reads the record of `place` and prints its statistics on
// `out`, then `section` when it is given; a missing or empty record says
// that no game is recorded yet.
// Gives nullopt, or why nothing could be printed (Italian): there is no
// place for the record, or what is there cannot be read.  Whether `out`
// could be written is the caller's to check.
std::optional<std::string> run_statistics(const RecordPlace& place, std::ostream& out,
                                          const StatisticsSection& section = {});

}  // namespace spiraletto
