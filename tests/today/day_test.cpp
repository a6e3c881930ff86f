// Dates of the board of the day: the level of each weekday, the local date
// as the time zone has it, and the clocks that have no day.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "game/tables.h"
#include "today/today.h"

namespace spiraletto {
namespace {

TEST(DayLevels, RiseFromFacileOnMondayToIperArduoOnSunday) {
  struct Row {
    DayNumber day;
    std::string words;
    std::string level;
  };
  const std::vector<Row> week = {
      {20261221, "lunedì 21 dicembre 2026", "FACILE"},
      {20261222, "martedì 22 dicembre 2026", "BASSO"},
      {20261223, "mercoledì 23 dicembre 2026", "MEDIO"},
      {20261224, "giovedì 24 dicembre 2026", "ALTO"},
      {20261225, "venerdì 25 dicembre 2026", "DIFFICILE"},
      {20261226, "sabato 26 dicembre 2026", "ARDUO"},
      {20261227, "domenica 27 dicembre 2026", "IPER-ARDUO"},
  };
  for (const Row& row : week) {
    SCOPED_TRACE(row.day);
    EXPECT_EQ(day_words(row.day), row.words);
    EXPECT_EQ(level_info(day_level(row.day)).name, row.level);
    EXPECT_EQ(day_seed(row.day), row.day);
  }
  EXPECT_EQ(day_level(20000101), 7);  // a Saturday
  EXPECT_EQ(day_digits(20000101), "01/01/2000");
}

TEST(DayNumbers, NextDayCrossesMonthsYearsAndLeapDays) {
  const std::vector<std::pair<DayNumber, DayNumber>> rows = {
      {20261217, 20261218}, {20261231, 20270101}, {20240228, 20240229},
      {20230228, 20230301}, {20000228, 20000229}, {21000228, 21000301},
  };
  for (const auto& [day, next] : rows) EXPECT_EQ(next_day(day), next) << day;
  for (const DayNumber bad : {19991231U, 20230229U, 20261301U, 20261200U, 100000101U}) {
    EXPECT_FALSE(is_day(bad)) << bad;
  }
}

// Sets TZ for one test and puts it back.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZone() {
    if (old_) {
      ::setenv("TZ", old_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  std::optional<std::string> old_;
};

TEST(LocalDay, IsTheDateAtThePlayersMidnight) {
  struct Row {
    const char* zone;
    std::int64_t time;
    std::optional<DayNumber> day;
  };
  const std::vector<Row> rows = {
      {"UTC0", 1797809400, 20261220},         // 2026-12-20T23:30:00Z
      {"CET-1", 1797809400, 20261221},        // 00:30 in Rome
      {"EST5", 1797809400, 20261220},         // 18:30 in New York
      {"UTC0", 946684799, std::nullopt},      // 1999-12-31T23:59:59Z
      {"UTC0", 946684800, 20000101},          // the first second of 2000
      {"CET-1", 946684799, 20000101},         // already 2000 in Rome
      {"UTC0", 253402300799, 99991231},       // the last second of 9999
      {"UTC0", 253402300800, std::nullopt},   // 10000-01-01
      {"EST5", 253402300799, 99991231},       // still 9999 in New York
      {"CET-1", 253402300799, std::nullopt},  // 10000 in Rome
      {"UTC0", -1, std::nullopt},             // the clock cannot tell
      {"UTC0", 0, std::nullopt},              // a clock reset to 1970
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.zone) + " " + std::to_string(row.time));
    const TimeZone zone(row.zone);
    EXPECT_EQ(local_day(row.time), row.day);
  }
}

}  // namespace
}  // namespace spiraletto
