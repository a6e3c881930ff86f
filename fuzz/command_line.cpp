// Fuzzes the command line: parse_command_line on any arguments, and every
// action but Play carried out into strings, with the record off.
// Input: the arguments, each ended by a NUL byte (a last one without it
// still counts).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "fuzz_input.h"
#include "record/record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace spiraletto;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> args;
  while (!bytes.empty() && args.size() < 64) {
    const std::size_t end = bytes.find('\0');
    args.push_back(bytes.substr(0, end));
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  const Options options = parse_command_line(args);
  if (options.action == Action::Misuse) {
    fuzz::expect(!options.error.empty(), "a misuse says what is wrong");
  }
  // These would read the player's files.
  if (options.action == Action::Statistics || options.action == Action::Review) return 0;
  std::ostringstream out;
  std::ostringstream err;
  const int status = run_command(options, RecordPlace{}, out, err);
  fuzz::expect(status == 0 || status == kMisuseStatus, "a command's status");
  return 0;
}
