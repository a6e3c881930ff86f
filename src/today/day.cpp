/*
 * Reads a moment as a date of the local time zone and does the calendar work on dates packed as
 * YYYYMMDD. date_of unpacks such a number for chrono, which supplies month lengths, leap years and
 * weekdays, and number_of packs the result again. date_of checks nothing, so the functions after
 * local_day count on a day that is_day accepts.
 */
#include <array>
#include <chrono>
#include <ctime>

#include "today/today.h"

namespace spiraletto {

namespace {

constexpr DayNumber kFirstDay = 20000101;
constexpr DayNumber kLastDay = 99991231;
constexpr int kMondayLevel = 2;  // FACILE; Sunday is IPER-ARDUO, level 8

constexpr std::array<std::string_view, 7> kWeekdays = {"lunedì",  "martedì", "mercoledì", "giovedì",
                                                       "venerdì", "sabato",  "domenica"};
constexpr std::array<std::string_view, 12> kMonths = {
    "gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
    "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};

std::chrono::year_month_day date_of(DayNumber day) {
  using namespace std::chrono;
  // 20261217 gives year 2026, month 202612 % 100 = 12 and day 17.
  return {year{static_cast<int>(day / 10000)}, month{day / 100 % 100}, std::chrono::day{day % 100}};
}

DayNumber number_of(const std::chrono::year_month_day& date) {
  return static_cast<DayNumber>(static_cast<int>(date.year())) * 10000 +
         static_cast<unsigned>(date.month()) * 100 + static_cast<unsigned>(date.day());
}

std::string two_digits(unsigned value) {
  return std::string{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

// 20230229 lies within the bounds, but ok() rejects it.
bool is_day(DayNumber day) { return day >= kFirstDay && day <= kLastDay && date_of(day).ok(); }

std::optional<DayNumber> local_day(std::int64_t time) {
  const auto clock = static_cast<std::time_t>(time);
  // Where time_t is narrower than 64 bits, a time that does not fit comes back changed.
  if (static_cast<std::int64_t>(clock) != time) return std::nullopt;
  std::tm local{};
  if (localtime_r(&clock, &local) == nullptr) return std::nullopt;
  const long long year = 1900LL + local.tm_year;
  if (year < 2000 || year > 9999) return std::nullopt;
  return static_cast<DayNumber>(year) * 10000 + static_cast<DayNumber>(local.tm_mon + 1) * 100 +
         static_cast<DayNumber>(local.tm_mday);
}

DayNumber next_day(DayNumber day) {
  using namespace std::chrono;
  // sys_days counts days, so 20261231 gives 20270101. 99991231 gives 100000101, which is_day
  // refuses.
  return number_of(year_month_day{sys_days{date_of(day)} + days{1}});
}

int weekday(DayNumber day) {
  using namespace std::chrono;
  // iso_encoding runs from 1 for Monday to 7 for Sunday; less 1, it indexes kWeekdays.
  return static_cast<int>(std::chrono::weekday{sys_days{date_of(day)}}.iso_encoding()) - 1;
}

// Thursday 20261217 has weekday 3, so level 5.
int day_level(DayNumber day) { return kMondayLevel + weekday(day); }

std::string day_words(DayNumber day) {
  const std::chrono::year_month_day date = date_of(day);
  return std::string(kWeekdays.at(static_cast<std::size_t>(weekday(day)))) + " " +
         std::to_string(static_cast<unsigned>(date.day())) + " " +
         std::string(kMonths.at(static_cast<unsigned>(date.month()) - 1)) + " " +
         std::to_string(static_cast<int>(date.year()));
}

std::string day_digits(DayNumber day) {
  const std::chrono::year_month_day date = date_of(day);
  return two_digits(static_cast<unsigned>(date.day())) + "/" +
         two_digits(static_cast<unsigned>(date.month())) + "/" +
         std::to_string(static_cast<int>(date.year()));
}

}  // namespace spiraletto
