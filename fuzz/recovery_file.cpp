// Fuzzes the journal of a game in progress: parse_journal on any bytes, a
// journal it reads written again reads back the same, and the keeper on that
// file in a folder of its own: the game rebuilt by the rules, the offer taken
// (or given up, by the first byte), and the resumed game played on to end of
// input.  Input: the file.  A header line "regole 0000000000000000" stands for this
// program's rules, so that the fuzzer gets past the header.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

#include "console/console.h"
#include "flow/flow.h"
#include "fuzz_input.h"
#include "game/random.h"
#include "recovery/recovery.h"

namespace {

using namespace spiraletto;
namespace fs = std::filesystem;

std::string rules_text() {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(rules_identity()));
  return text;
}

// The journal's text as the keeper would have written it.
std::string text_of(const Journal& journal) {
  std::string text = format_journal_header(journal.game, journal.rules);
  for (const GameEvent& event : journal.game.events) text += format_event(event);
  if (journal.recorded) text += format_recorded();
  return text;
}

const fs::path& folder() {
  static const fs::path made = [] {
    std::string name = (fs::temp_directory_path() / "spiraletto-fuzz-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) fuzz::fail("no temporary folder");
    return fs::path(name);
  }();
  static const bool cleaned_at_exit = [] {
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(made, ignored);
    });
    return true;
  }();
  (void)cleaned_at_exit;
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  static const std::string rules = rules_text();
  const std::string stand_in = "\nregole 0000000000000000\n";
  if (const std::size_t at = bytes.find(stand_in); at != std::string::npos) {
    bytes.replace(at + 8, 16, rules);
  }

  const auto parsed = parse_journal(bytes, rules_identity());
  if (const auto* journal = std::get_if<Journal>(&parsed)) {
    fuzz::expect(journal->game.events.size() <= kMaxJournalEvents, "events within the bounds");
    const std::string text = text_of(*journal);
    fuzz::expect(text.size() <= kMaxJournalBytes, "a journal read is within the bounds");
    const auto again = parse_journal(text, rules_identity());
    fuzz::expect(std::holds_alternative<Journal>(again) && std::get<Journal>(again) == *journal,
                 "a journal written again reads back the same");
  } else {
    fuzz::expect(!std::get<std::string>(parsed).empty(), "a refusal says why");
  }

  // The keeper on the file: whatever it holds, the program ends cleanly and
  // leaves the file resumable, removed or set aside, never in between.
  fs::remove_all(folder());
  fs::create_directories(folder());
  const fs::path file = folder() / std::string(kRecoveryFile);
  std::ofstream(file, std::ios::binary) << bytes;
  ScriptedConsole live;
  live.answer("");                                       // the intro's key
  live.answer(size > 0 && data[0] % 4 == 0 ? "n" : "");  // the offer
  live.answer("passo");
  GlibcRandom rng;
  int status = 0;
  {
    Recovery keeper(folder().string(), [] { return std::int64_t{0}; });
    status = run_program(live, keeper, rng, [] { return fuzz::kBoardSeed; }, {});
  }
  fuzz::expect(status == 0, "the program always ends with status 0");
  if (fs::exists(file)) {
    std::ifstream in(file, std::ios::binary);
    const std::string left((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fuzz::expect(std::holds_alternative<Journal>(parse_journal(left, rules_identity())),
                 "a file left in place can be offered again");
  }
  return 0;
}
