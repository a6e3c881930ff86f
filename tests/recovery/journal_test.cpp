// The journal's text: what is written reads back the same, and a file that
// is no journal of this program's rules is refused with its reason.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "challenge/challenge.h"
#include "recovery/recovery.h"
#include "today/today.h"

namespace spiraletto {
namespace {

// Builds one fixed game, writes it out as journal text and passes that text to parse_journal,
// which gives either a Journal or a string with the reason for refusal. The round-trip test
// compares the parsed game with the one written, for an ordinary game, a day's game and a
// challenge. The refusal test alters the same text one detail at a time and looks for a fragment
// of the expected reason. The last test builds an oversized game and checks that its text stays
// within the size limits.
KeptGame sample_game() {
  KeptGame game;
  // The edits below search for these values as text. The identity needs its hex letters, since one
  // case turns abcdef into ABCDEF, and the absent day is what gets written as "giorno -".
  game.dealing = {WayIn::Ordinary, 1700000000, 0x0123456789abcdefULL, true, std::nullopt, {}};
  game.level = 5;
  game.colours = "0B";
  game.began = 1714558830;
  game.utf8 = true;
  PositionList positions;
  // One Position for each letter of ORO; the case that drops 38 leaves two for three letters and
  // must be refused.
  for (const Position p : {12, 13, 38}) positions.push_back(p);
  using Kind = GameEvent::Kind;
  game.events = {{Kind::Calibration, {}, {}, 0},     {Kind::Move, "ORO", positions, 34},
                 {Kind::Clear, {}, {}, 0},           {Kind::Pass, {}, {}, 0},
                 {Kind::PastPasses, "passo", {}, 0}, {Kind::GiveUp, {}, {}, 0}};
  return game;
}

// The rules parameter lets a test write a header under another identity than the one it parses
// with.
std::string text_of(const KeptGame& game, std::uint64_t rules = rules_identity()) {
  std::string text = format_journal_header(game, rules);
  for (const GameEvent& event : game.events) text += format_event(event);
  return text;
}

TEST(Journal, ReadsBackWhatItWrites) {
  const KeptGame game = sample_game();
  const auto parsed = parse_journal(text_of(game), rules_identity());
  // The message is evaluated only on failure, when the variant holds the string; on success
  // std::get<std::string> would throw.
  ASSERT_TRUE(std::holds_alternative<Journal>(parsed)) << std::get<std::string>(parsed);
  EXPECT_EQ(std::get<Journal>(parsed).game, game);
  EXPECT_FALSE(std::get<Journal>(parsed).recorded);

  // A day's game, recorded; a last line cut short is dropped.
  KeptGame day = game;
  const std::uint32_t date = 20240501;
  day.dealing = {WayIn::Day, day_seed(date), 42, true, date, {}};
  day.level = day_level(date);
  day.colours.clear();
  // "mossa CA" has no line end, so it counts as torn and is dropped even after the record's mark.
  // A complete line in that place is refused, as a case further down shows.
  const auto recorded =
      parse_journal(text_of(day) + format_recorded() + "mossa CA", rules_identity());
  ASSERT_TRUE(std::holds_alternative<Journal>(recorded)) << std::get<std::string>(recorded);
  EXPECT_EQ(std::get<Journal>(recorded).game, day);
  EXPECT_TRUE(std::get<Journal>(recorded).recorded);

  // A friend's challenge keeps the code that deals it; a code that does not
  // deal the header's Board is refused.
  Challenge sent;
  // Seed, level and strict repeat those of sample_game, so the code agrees with the header copied
  // from it.
  sent.seed = 1700000000;
  sent.level = 5;
  sent.strict = true;
  sent.words = current_challenge_rules().words;
  sent.rules = current_challenge_rules().rules;
  sent.totals = {40, 95};
  const std::optional<std::string> code = encode_challenge(sent);
  ASSERT_TRUE(code);
  KeptGame challenge = game;
  challenge.dealing.way = WayIn::Challenge;
  challenge.dealing.challenge = *code;
  const auto answered = parse_journal(text_of(challenge), rules_identity());
  ASSERT_TRUE(std::holds_alternative<Journal>(answered)) << std::get<std::string>(answered);
  EXPECT_EQ(std::get<Journal>(answered).game, challenge);
  // Only the header moves to level 6; the code still deals level 5.
  challenge.level = 6;
  const auto other_level = parse_journal(text_of(challenge), rules_identity());
  ASSERT_TRUE(std::holds_alternative<std::string>(other_level));
  EXPECT_NE(std::get<std::string>(other_level).find("sfida"), std::string::npos);
}

// Each edit of a whole journal, and the reason it is refused with.
TEST(Journal, RefusesEditedJournalsWithTheirReason) {
  const std::string whole = text_of(sample_game());
  // Changes the first match only, in a copy of the text. A fragment that is not found fails the
  // expectation, and replace then throws because npos is past the end.
  const auto edited = [&](std::string_view from, std::string_view to) {
    std::string text = whole;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  // Each reason is a fragment of the message. In "riga 18", 11 header lines and 6 events make 17,
  // so the added line is the 18th.
  const struct {
    std::string name;
    std::string text;
    std::string reason;
  } cases[] = {
      {"empty", "", "il file è vuoto"},
      {"cut in its header", whole.substr(0, whole.find("livello")), "incompleta"},
      {"format 3", edited("partita-in-corso 4", "partita-in-corso 3"), "formato 3"},
      {"other rules", text_of(sample_game(), rules_identity() ^ 1U), "altre regole"},
      {"identity 0", edited("0123456789abcdef", "0000000000000000"), "illeggibile"},
      {"identity in capitals", edited("0123456789abcdef", "0123456789ABCDEF"), "illeggibile"},
      {"way in of the day on an ordinary Board", edited("modo normale", "modo giorno"),
       "giorno del tabellone"},
      {"day on an ordinary game", edited("giorno -", "giorno 20240501"), "non è del giorno"},
      {"unknown line", whole + "mossa\n", "riga 18 è illeggibile"},
      {"a move of lower case", edited("mossa ORO", "mossa oro"), "illeggibile"},
      {"a move short of Positions", edited("12 13 38", "12 13"), "illeggibile"},
      {"a line past the bound", whole + std::string(kMaxJournalLine + 1, 'X') + "\n", "più lunga"},
      {"a file past the bound", whole + std::string(kMaxJournalBytes, '\n'), "più grande"},
      {"a line after the record's mark", whole + format_recorded() + "passo\n", "illeggibile"},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_journal(c.text, rules_identity());
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.name;
    EXPECT_NE(std::get<std::string>(parsed).find(c.reason), std::string::npos)
        << c.name << ": " << std::get<std::string>(parsed);
  }
  std::string many = format_journal_header(sample_game(), rules_identity());
  // The <= writes kMaxJournalEvents + 1 events, one more than allowed.
  for (std::size_t i = 0; i <= kMaxJournalEvents; ++i) many += "pulizia\n";
  const auto parsed = parse_journal(many, rules_identity());
  ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
  EXPECT_NE(std::get<std::string>(parsed).find("più mosse"), std::string::npos);
}

// A whole game never reaches the bounds: sixteen moves of ten letters with
// a clear before each, the calibration and the end.
TEST(Journal, AWholeGameStaysWithinTheBounds) {
  KeptGame game = sample_game();
  game.events.clear();
  // Ten letters and five digits of points; with the three-digit Positions 600 to 609 added below,
  // this makes a deliberately long move line.
  GameEvent longest{GameEvent::Kind::Move, "PRECISAMEN", {}, 99999};
  for (int i = 0; i < kMaxWordLength; ++i) longest.positions.push_back(600 + i);
  game.events.push_back({GameEvent::Kind::Calibration, {}, {}, 0});
  // 16 turns of two events, plus the calibration and the end, make 34 events.
  for (int turn = 0; turn < 16; ++turn) {
    game.events.push_back({GameEvent::Kind::Clear, {}, {}, 0});
    game.events.push_back(longest);
  }
  game.events.push_back({GameEvent::Kind::GiveUp, {}, {}, 0});
  const std::string text = text_of(game) + format_recorded();
  // The size includes the line end that format_event writes.
  EXPECT_LE(format_event(longest).size(), kMaxJournalLine);
  EXPECT_LE(text.size(), kMaxJournalBytes);
  // Parsing does not replay the moves, so the invented 99999 points are accepted here.
  EXPECT_TRUE(std::holds_alternative<Journal>(parse_journal(text, rules_identity())));
}

}  // namespace
}  // namespace spiraletto
