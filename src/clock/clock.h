// Times as the game writes them: in UTC in its own files, on the player's
// clock on its screens.  Pure but for the local time zone; it knows no file
// and no screen, so the rooms that write times (the record, the game in
// progress, the screens) all reach it from above.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace spiraletto {

// "YYYY-MM-DDTHH:MM:SSZ", and back (nullopt unless exactly that form of a
// real date and time from 1970 to 9999).
std::string format_utc(std::int64_t time);
std::optional<std::int64_t> parse_utc(std::string_view text);

// "17/12/2026 alle 16:48": the time on the player's clock (the local time
// zone, TZ), as the game's screens show a time; format_utc's form when the
// time has no local date.
std::string format_local(std::int64_t time);

}  // namespace spiraletto
