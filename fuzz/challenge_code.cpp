// Fuzzes the challenge code's reader: playable_challenge on any bytes never
// fails but by its refusals, a code it plays is encoded again to the same
// challenge, and a code whose check holds is refused for nothing but its
// layout, version, words, rules or level.
// Input: the code as typed, any bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "challenge/challenge.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace spiraletto;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto read = playable_challenge(text);
  if (const auto* refusal = std::get_if<CodeRefusal>(&read)) {
    fuzz::expect(!refusal->why.empty() && refusal->why.find('\n') == std::string::npos,
                 "a refusal is one line");
    fuzz::expect(refusal->fault == CodeFault::DoesNotAddUp || code_checks(text),
                 "only a code whose check holds is refused for its contents");
    return 0;
  }
  const Challenge& challenge = std::get<Challenge>(read);
  fuzz::expect(challenge.level >= 1 && challenge.level <= 8, "a level from 1 to 8");
  fuzz::expect(challenge.turns() <= kChallengeMaxTurns, "at most sixteen turns");
  const std::optional<std::string> again = encode_challenge(challenge);
  fuzz::expect(again.has_value(), "a code read is a code that can be written");
  const auto reread = playable_challenge(*again);
  fuzz::expect(
      std::holds_alternative<Challenge>(reread) && std::get<Challenge>(reread) == challenge,
      "the code written reads back the same");
  fuzz::expect(read_challenge(text) == challenge, "the reader without the rules agrees");
  return 0;
}
