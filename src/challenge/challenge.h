// A challenge between friends: a short code that carries one finished game,
// all that deals its Board again (seed, level, words, strictness) and the
// player's total after each turn, so that a friend plays the same Board
// against the same computer and races those totals turn by turn.  Pure: the
// code's layout, its check and the texts the game shows about it; nothing
// here talks to the player.
//
// The code is Crockford's base32 (0-9 and the capitals but I, L, O, U), in
// groups of four joined by hyphens: it survives chat programs, mail and the
// shell unquoted.  Every version shares its first and its last symbols:
//
//   version (1 symbol) | the version's fields | check (4 symbols)
//
// The check is a Reed-Solomon remainder over GF(1024) (x^10 + x^3 + 1): the
// symbols before it are read in pairs of 10 bits (a zero symbol in front
// when their number is odd) and the check is the remainder of that message
// times x^2 by (x - a)(x - a^2), a = x.  Any one or two changed symbols
// change at most two of its elements, which a code of distance 3 always
// notices.  Version 1's fields, most significant bit first:
//
//   seed 32 | level 4 | strict 1 | calibration 1 | result 2 (0 won, 1 lost,
//   2 drawn) | words 10 | rules 10 | turns 5 | width 4 |
//   turns x width bits: the points each turn added to the player's total |
//   zero bits to the symbol's end
//
// "words" and "rules" are fingerprints: 10 bits of a hash of the set of
// words that count, and of the Dictionary, the LetterBag and the level table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace spiraletto {

// The layout this program writes; a code of a higher one is from a later
// release.
inline constexpr int kChallengeVersion = 1;

// The most turns a game plays.
inline constexpr int kChallengeMaxTurns = 16;

// How the sender's game ended against the computer.
enum class ChallengeResult { Won, Lost, Drawn };

// What one code carries.
struct Challenge {
  unsigned seed = 0;  // the Board's seed
  int level = 1;      // 1 to 8 in a playable code
  bool strict = false;
  bool calibration = false;  // the sender switched the calibration on
  ChallengeResult result = ChallengeResult::Drawn;
  std::uint32_t words = 0;  // fingerprint of the words that counted (10 bits)
  std::uint32_t rules = 0;  // fingerprint of the game's rules (10 bits)
  // The player's total at the end of each turn, turn 1 first; never falling.
  std::vector<int> totals;

  int turns() const { return static_cast<int>(totals.size()); }
  int final_total() const { return totals.empty() ? 0 : totals.back(); }
  bool operator==(const Challenge&) const = default;
};

// The code of `challenge`, in groups with hyphens; nullopt when its fields
// do not fit the layout (a level over 15, more than 31 turns, a total that
// falls or a turn worth 32768 points or more, fingerprints over 10 bits).
std::optional<std::string> encode_challenge(const Challenge& challenge);

// Why a code cannot be played.
enum class CodeFault {
  DoesNotAddUp,  // a changed, missing or extra character, or not a code at all
  LaterVersion,  // a layout from a later release
  OtherWords,    // a set of words that this program does not have
  OtherRules,    // rules that this program does not have
  NoSuchLevel,   // a level out of 1 to 8
};

struct CodeRefusal {
  CodeFault fault = CodeFault::DoesNotAddUp;
  std::string why;  // one line in Italian, without the program's name

  bool operator==(const CodeRefusal&) const = default;
};

// The fingerprints of this program's words and rules.
struct ChallengeRules {
  std::uint32_t words = 0;
  std::uint32_t rules = 0;
};
ChallengeRules current_challenge_rules();

// The code as typed, forgiven: blanks, line ends and hyphens are dropped
// (no-break spaces and typographic dashes too), quotes or a full stop
// around it are left off, lower case is read as upper case, and I, L (as 1)
// and O (as 0) are read as Crockford reads them.  Gives the symbols' values,
// or nullopt for any other character.
std::optional<std::vector<int>> code_symbols(std::string_view text);

// Whether the check of the code `text` holds, whatever its version.
bool code_checks(std::string_view text);

// The challenge that `text` carries, whatever words and rules it was played
// by: nullopt when its check fails or it is not a code of this layout.
std::optional<Challenge> read_challenge(std::string_view text);

// The challenge of `text` if this program can play it with `rules`, else
// why not.  The check is read first: a damaged code is only ever said to be
// damaged.
std::variant<Challenge, CodeRefusal> playable_challenge(
    std::string_view text, const ChallengeRules& rules = current_challenge_rules());

// The code of `symbols` (values 0 to 31, the version first) with their
// check after them, grouped: how any version's code is made.
std::string checked_code(const std::vector<int>& symbols);

// The code's text as the player is shown it: its symbols in groups of four
// joined by hyphens.
std::string grouped_code(std::string_view text);

// ---- The texts of a challenge -------------------------------------------------

// The line under the scores at `screen_turn` (0 first) for a player with
// `player_total`: "SFIDA: 312 al turno 4, sei avanti di 25".
std::string sender_line(const Challenge& challenge, int screen_turn, int player_total);

// Who won the challenge, by how much and in how many turns, once the
// player's game ended with `player_total` after `turns` turns.
std::string challenge_verdict(const Challenge& challenge, int player_total, int turns);

// Whether the player's game won (1), tied (0) or lost (-1) the challenge.
int challenge_outcome(const Challenge& challenge, int player_total);

// What the challenge deals, for the screen in place of the main menu.
std::string challenge_heading(const Challenge& challenge);

}  // namespace spiraletto
