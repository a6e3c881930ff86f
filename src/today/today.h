// The board of the day: one Board for every player on a date, dealt from the
// date alone (a game is a function of its seed and the player's answers), a
// level that rises through the week, a result to share that spoils nothing,
// and the runs of days played and won.  Pure, but for the local time zone
// and the record's file; nothing here talks to the terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "record/record.h"

namespace spiraletto {

// A date as the number YYYYMMDD, from 2000-01-01 to 9999-12-31.
using DayNumber = std::uint32_t;

// ---- Dates -------------------------------------------------------------------

// The player's own date at `time` (seconds since 1970 UTC): the local time
// zone counts (TZ), so the day turns at the player's midnight.  nullopt when
// the date is before 2000 or after 9999, or the time has no local date.
std::optional<DayNumber> local_day(std::int64_t time);

// Whether `day` is a real date from 2000-01-01 to 9999-12-31.
bool is_day(DayNumber day);

// The day after `day`.  REQUIRES: is_day(day).
DayNumber next_day(DayNumber day);

// 0 for Monday to 6 for Sunday.  REQUIRES: is_day(day).
int weekday(DayNumber day);

// The day's level: FACILE (2) on Monday, one more each day, IPER-ARDUO (8) on
// Sunday, as puzzles grow harder through the week.  REQUIRES: is_day(day).
int day_level(DayNumber day);

// The Board's seed of the day: the date itself, so --seed with that number
// at the day's level deals the same Board.
inline unsigned day_seed(DayNumber day) { return day; }

// "giovedì 17 dicembre 2026".  REQUIRES: is_day(day).
std::string day_words(DayNumber day);

// "17/12/2026".  REQUIRES: is_day(day).
std::string day_digits(DayNumber day);

// ---- Turn marks --------------------------------------------------------------
//
// One mark per turn of the day's game: how the player's points of that turn
// compared with the computer's.  The record keeps them as these characters.

inline constexpr char kTurnMore = '>';
inline constexpr char kTurnSame = '=';
inline constexpr char kTurnLess = '<';
inline constexpr char kTurnPass = 'P';  // the player passed

// The mark of a turn in which the player gained `player_points` and the
// computer `computer_points`, or passed.
char turn_mark(bool player_passed, int player_points, int computer_points);

// ---- The share text ----------------------------------------------------------

// A few lines (joined by "\n", no line end after the last) that tell the
// result of a day's game and spoil nothing: no word and no Position, only
// the date, the level, the words that counted, the result with both totals,
// the turns, the share of the best moves when a review was made, one symbol
// per turn, and the command that deals the same Board.  A game given up
// says so ("Abbandonata al turno 3, 120 a 150"), never that it was lost.
// The text is the game's own: its line breaks are meant as line breaks.
// REQUIRES: record.day.
std::string share_text(const GameRecord& record);

// The turns that the share text counts: one per move of the player (a word
// or a pass, each with the computer's answer), so one per symbol.  A game
// that two passes end counts the player's last pass, which the game screen's
// turn counter does not; a game given up counts the turns played before.
int share_turns(const GameRecord& record);

// The most a share text can hold, as the record reads a day's game back: a
// turn mark more than the sixteen turns (as older records may keep), and
// the review's share up to the record's own bound.
inline constexpr std::size_t kMaxShareTurns = 17;
inline constexpr int kMaxSharedPercent = 9999;

// The longest share text the game can make: the longest level's name, both
// dictionaries, the widest totals and share, every turn.  The space kept for
// the share text on the way out by a signal is checked against it.
std::string longest_share_text();

// ---- The record's days -------------------------------------------------------

// The first game of `day` in the record at `path` (the day's game: the ones
// after it were not); nullopt when there is none or the file cannot be read.
std::optional<GameRecord> find_day_game(const std::string& path, DayNumber day);

// The games of the day in the record, by day.
struct DayStreaks {
  int days_played = 0;
  int days_won = 0;
  int current_played = 0;  // consecutive days played, up to the last one played
  int longest_played = 0;
  int current_won = 0;  // consecutive days won, up to the last one played
  int longest_won = 0;

  bool operator==(const DayStreaks&) const = default;
};

// Sums up the games of the day in file order, in a fixed amount of memory.
// Only the first game of a day counts (a practice game is no day's game);
// a day without a game breaks the run of days played, a day not won the run
// of days won.  A game of a day before the last one counted is out of order
// and left out.
class DayStreaksBuilder {
 public:
  void add(const GameRecord& record);
  // The streaks as they stand on `today`: a run whose last day is before
  // yesterday is over, so its current length is 0.  Without today, the runs
  // stand as of the last day played.
  DayStreaks streaks(std::optional<DayNumber> today) const;

 private:
  DayStreaks counts_;
  std::optional<DayNumber> last_;
};

// The section of the statistics for the games of the day; nothing when no
// day was played.
void print_day_streaks(std::ostream& out, const DayStreaks& streaks);

}  // namespace spiraletto
