/*
 * Converts between seconds since 1970 and text, using calendar arithmetic for UTC and the C
 * library for local time. format_utc and parse_utc share one fixed 20-character layout, so their
 * column numbers must change together.
 */
#include "clock/clock.h"

#include <array>
#include <chrono>
#include <ctime>

namespace spiraletto {

namespace {

// The decimal digits of `text` from `at`, `width` of them; nullopt unless all
// are digits.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t width) {
  // substr stops at the end of the text, so a short text would give fewer digits, not nullopt;
  // parse_utc checks the length first.
  int value = 0;
  for (const char c : text.substr(at, width)) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::string format_utc(std::int64_t time) {
  using namespace std::chrono;
  const sys_seconds when{seconds{time}};
  // floor rounds down, not toward zero, so the time of day is never negative: -1 gives 1969-12-31
  // and 23:59:59.
  const sys_days day = floor<days>(when);
  const year_month_day date{day};
  const hh_mm_ss clock{when - day};
  std::array<char, 32> text{};
  const auto put = [&text](std::size_t at, long long value, int width) {
    // Fills from the last digit back, so 7 in width 2 becomes 07; the value must be nonnegative
    // and fit the width, as higher digits are dropped.
    for (int k = width - 1; k >= 0; --k, value /= 10) {
      text[at + static_cast<std::size_t>(k)] = static_cast<char>('0' + value % 10);
    }
  };
  put(0, static_cast<int>(date.year()), 4);
  text[4] = '-';
  put(5, static_cast<unsigned>(date.month()), 2);
  text[7] = '-';
  put(8, static_cast<unsigned>(date.day()), 2);
  text[10] = 'T';
  put(11, clock.hours().count(), 2);
  text[13] = ':';
  put(14, clock.minutes().count(), 2);
  text[16] = ':';
  put(17, clock.seconds().count(), 2);
  text[19] = 'Z';
  return {text.data(), 20};
}

std::string format_local(std::int64_t time) {
  const auto t = static_cast<std::time_t>(time);
  std::tm local{};
  if (::localtime_r(&t, &local) == nullptr) return format_utc(time);
  char text[64];
  // A result of 0 means the text did not fit, which leaves the buffer's contents unspecified.
  if (std::strftime(text, sizeof text, "%d/%m/%Y alle %H:%M", &local) == 0) return format_utc(time);
  return text;
}

std::optional<std::int64_t> parse_utc(std::string_view text) {
  using namespace std::chrono;
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z') {
    return std::nullopt;
  }
  const std::optional<int> y = digits(text, 0, 4);
  const std::optional<int> mo = digits(text, 5, 2);
  const std::optional<int> d = digits(text, 8, 2);
  const std::optional<int> h = digits(text, 11, 2);
  const std::optional<int> mi = digits(text, 14, 2);
  const std::optional<int> s = digits(text, 17, 2);
  // Month and day are left to date.ok() below; a leap second, :60, is refused.
  if (!y || !mo || !d || !h || !mi || !s || *y < 1970 || *h > 23 || *mi > 59 || *s > 59) {
    return std::nullopt;
  }
  const year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)},
                            day{static_cast<unsigned>(*d)}};
  // Must come before sys_days, which would turn 30 February into a day in March.
  if (!date.ok()) return std::nullopt;
  const sys_seconds when = sys_days{date} + hours{*h} + minutes{*mi} + seconds{*s};
  return when.time_since_epoch().count();
}

}  // namespace spiraletto
