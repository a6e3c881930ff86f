// Fuzzes the record's line: parse_record on any bytes, and a line it reads
// written again by format_record reads back as the same game.
// Input: the line, without its line end.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "record/record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace spiraletto;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const std::optional<GameRecord> record = parse_record(line);
  if (!record) return 0;
  fuzz::expect(record->level >= 1 && record->level <= 8, "a level from 1 to 8");
  fuzz::expect(is_recordable_time(record->time), "a time a line can say");
  std::string again = format_record(*record);
  fuzz::expect(!again.empty() && again.back() == '\n', "a whole line");
  again.pop_back();
  fuzz::expect(again.find('\n') == std::string::npos, "one line");
  const std::optional<GameRecord> reread = parse_record(again);
  fuzz::expect(reread.has_value() && *reread == *record, "the line written reads back the same");
  return 0;
}
