/*
 * Tests challenge codes from their fields to the texts the player sees. sample() makes fields
 * under the current rules, longest() stretches them to the longest game, and played() reads a code
 * back and fails the test when it is refused. with_fields() and of_version() build codes whose
 * check adds up although their content cannot be played, so that these cases get past the check to
 * the later refusals. The tests share no state and can run in any order.
 */
#include "challenge/challenge.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace spiraletto {
namespace {

// The other fields follow from the level, so the cases differ in more than one place: level 5 is
// the calibration one, even levels are strict, and the result runs through 0, 1 and 2. Words and
// rules are the current ones, without which the code would be refused. The seed is too large for a
// signed 32-bit integer.
Challenge sample(int level, std::vector<int> totals) {
  Challenge c;
  c.seed = 4000000000U + static_cast<unsigned>(level);
  c.level = level;
  c.strict = level % 2 == 0;
  c.calibration = level == 5;
  c.result = static_cast<ChallengeResult>(level % 3);
  c.words = current_challenge_rules().words;
  c.rules = current_challenge_rules().rules;
  c.totals = std::move(totals);
  return c;
}

// The longest game: sixteen turns, each worth more than any turn can add to
// a total: a word scores at most 50 x 9 = 450; its position bonus 50, rare
// letters 70 (the Board holds one Q, one H and two Z), reading direction 8,
// zero letters 100, the dictionary bonus 50 and the zigzag bonus
// 10 + 72 x 3 add at most 504 more, 954 in all.
Challenge longest() {
  std::vector<int> totals;
  // Totals are cumulative: 1023, 2046, 3069 and so on, each turn adding 1023 where a real one adds
  // at most 954.
  for (int turn = 1; turn <= kChallengeMaxTurns; ++turn) totals.push_back(1023 * turn);
  return sample(8, totals);
}

Challenge played(const std::string& code) {
  const auto read = playable_challenge(code);
  const auto* c = std::get_if<Challenge>(&read);
  // EXPECT, as ASSERT cannot be used in a function that returns a value. The text after << is
  // evaluated only on failure, when `read` does hold a CodeRefusal; the empty Challenge returned
  // then lets the caller go on.
  EXPECT_NE(c, nullptr) << code << ": " << std::get<CodeRefusal>(read).why;
  return c != nullptr ? *c : Challenge{};
}

TEST(ChallengeCode, RoundTripsEveryLevelAndTheLongestGame) {
  std::vector<Challenge> cases;
  for (int level = 1; level <= 8; ++level) {
    // The first turn scores nothing and the third repeats 45, so turns that add zero are covered
    // as well.
    cases.push_back(sample(level, {0, 45, 45, 120 + level, 300, 311}));
  }
  cases.push_back(sample(3, {}));  // both passed at once
  cases.push_back(longest());
  for (const Challenge& c : cases) {
    const std::optional<std::string> code = encode_challenge(c);
    ASSERT_TRUE(code);
    EXPECT_LE(code->size(), 64U) << *code;
    EXPECT_EQ(code->front(), '1') << "the version comes first";
    // Ten digits and 22 letters, without I, L, O and U, make 32 symbols; the hyphen only separates
    // groups.
    EXPECT_EQ(code->find_first_not_of("0123456789ABCDEFGHJKMNPQRSTVWXYZ-"), std::string::npos);
    EXPECT_EQ(played(*code), c) << *code;
  }
  // Pins the exact length, so that a wider format is noticed even while it still fits the limit of
  // 64.
  EXPECT_EQ(encode_challenge(longest())->size(), 63U);
}

TEST(ChallengeCode, ForgivesWhatChatProgramsDo) {
  const std::string code = *encode_challenge(sample(4, {10, 20, 35}));
  std::string lower;
  for (const char c : code) lower += static_cast<char>(std::tolower(c));
  std::string unhyphened;
  for (const char c : code) {
    if (c != '-') unhyphened += c;
  }
  const std::string split =
      "  " + code.substr(0, 9) + "\n" + code.substr(9, 7) + " \r\n" + code.substr(16) + "\n";
  std::string dashed = code;  // as a word processor or a mail program sends it
  // The dash put in is three bytes in UTF-8, none of them '-', so searching again from the same
  // place moves on to the next hyphen.
  for (std::size_t at = dashed.find('-'); at != std::string::npos; at = dashed.find('-', at)) {
    dashed.replace(at, 1, "\u2013");
  }
  const std::string quoted = "\u00ab" + code + "\u00bb.";
  const std::string no_break = code.substr(0, 9) + "\u00a0" + code.substr(9) + "!";
  for (const std::string& typed : {lower, unhyphened, split, dashed, quoted, no_break}) {
    EXPECT_EQ(played(typed), sample(4, {10, 20, 35})) << typed;
  }
}

// Every change of one symbol, and of two (a swap included), is refused as
// damaged: all of them, on the longest code and on a short one.
TEST(ChallengeCode, AnyOneOrTwoChangedCharactersAreCaught) {
  for (const Challenge& c : {longest(), sample(1, {7})}) {
    const std::string code = *encode_challenge(c);
    std::vector<std::size_t> at;
    // Hyphens are skipped because they carry nothing: a code without them reads the same.
    for (std::size_t i = 0; i < code.size(); ++i) {
      if (code[i] != '-') at.push_back(i);
    }
    const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    long tried = 0;
    long passed = 0;
    for (std::size_t i = 0; i < at.size(); ++i) {
      for (const char a : alphabet) {
        if (a == code[at[i]]) continue;
        std::string one = code;
        one[at[i]] = a;
        passed += static_cast<long>(code_checks(one));
        ++tried;
        // Starting at i + 1 takes each pair of places once. A code of 10 symbols gives 10 x 31 =
        // 310 single changes and 45 x 31 x 31 = 43245 double ones.
        for (std::size_t k = i + 1; k < at.size(); ++k) {
          for (const char b : alphabet) {
            if (b == code[at[k]]) continue;
            std::string two = one;
            two[at[k]] = b;
            passed += static_cast<long>(code_checks(two));
            ++tried;
          }
        }
      }
    }
    // The passes are added up and tested once, which keeps a failure to one message instead of
    // thousands.
    EXPECT_EQ(passed, 0) << code;
    EXPECT_TRUE(code_checks(code));
    EXPECT_GT(tried, 0);
  }
}

// What a code carries for another release: built by hand with its fields.
std::string with_fields(Challenge c) { return *encode_challenge(c); }

// The same fields under another version's number, with its check.
std::string of_version(const std::string& code, int version) {
  std::vector<int> symbols = *code_symbols(code);
  // Removes the four check symbols; checked_code works out new ones for the changed version, so
  // the version is the only thing left to refuse.
  symbols.resize(symbols.size() - 4);
  symbols[0] = version;
  return checked_code(symbols);
}

TEST(ChallengeCode, RefusesEachUnplayableCodeWithItsLine) {
  const std::string good = *encode_challenge(sample(5, {30, 90, 150, 151}));
  std::string changed = good;
  changed[6] = changed[6] == 'Z' ? 'Y' : 'Z';
  std::string swapped = good;
  std::swap(swapped[2], swapped[3]);
  // When the two neighbours are the same symbol the swap changes nothing, and another pair is
  // taken.
  if (swapped == good) std::swap(swapped[5], swapped[7]);
  Challenge other_words = sample(5, {30});
  // Flipping a bit gives a value other than the current one, whatever that is, so the case
  // survives a change of the word list; the rules below are treated alike.
  other_words.words ^= 1;
  Challenge other_rules = sample(5, {30});
  other_rules.rules ^= 0x200;
  const std::string damaged = "il codice non torna: controlla di averlo copiato intero";
  const struct {
    const char* name;
    std::string code;
    CodeFault fault;
    std::string why;
  } cases[] = {
      {"one changed", changed, CodeFault::DoesNotAddUp, damaged},
      {"two swapped", swapped, CodeFault::DoesNotAddUp, damaged},
      {"cut short", good.substr(0, good.size() - 1), CodeFault::DoesNotAddUp, damaged},
      {"one missing in the middle", good.substr(0, 10) + good.substr(11), CodeFault::DoesNotAddUp,
       damaged},
      {"empty", "", CodeFault::DoesNotAddUp, damaged},
      {"not the alphabet", good.substr(0, 5) + "U" + good.substr(6), CodeFault::DoesNotAddUp,
       damaged},
      {"later version", of_version(good, 2), CodeFault::LaterVersion,
       "il codice è di una versione più recente del gioco (formato 2, questo programma legge "
       "fino al 1): serve spiraletto aggiornato per giocarlo"},
      {"unknown words", with_fields(other_words), CodeFault::OtherWords, ""},
      {"other rules", with_fields(other_rules), CodeFault::OtherRules, ""},
      {"level 9", with_fields(sample(9, {30})), CodeFault::NoSuchLevel,
       "il codice chiede il livello 9, che non esiste: i livelli vanno da 1 a 8"},
      {"level 0", with_fields(sample(0, {30})), CodeFault::NoSuchLevel,
       "il codice chiede il livello 0, che non esiste: i livelli vanno da 1 a 8"},
  };
  for (const auto& c : cases) {
    const auto read = playable_challenge(c.code);
    ASSERT_TRUE(std::holds_alternative<CodeRefusal>(read)) << c.name;
    const CodeRefusal& refusal = std::get<CodeRefusal>(read);
    EXPECT_EQ(refusal.fault, c.fault) << c.name;
    // An empty `why` leaves the wording unchecked for that case; for the unknown words a fragment
    // of it is looked for after the loop.
    if (!c.why.empty()) {
      EXPECT_EQ(refusal.why, c.why) << c.name;
    }
    EXPECT_EQ(refusal.why.find('\n'), std::string::npos) << c.name;
  }
  EXPECT_NE(std::get<CodeRefusal>(playable_challenge(with_fields(other_words)))
                .why.find("altro insieme di parole"),
            std::string::npos);
}

TEST(ChallengeCode, FieldsThatDoNotFitAreNotEncoded) {
  // Levels 0 and 9 above can be encoded and are refused on reading, whereas 16 does not fit the
  // code at all.
  EXPECT_FALSE(encode_challenge(sample(16, {1})));
  EXPECT_FALSE(encode_challenge(sample(4, {10, 9})));  // a total that falls
  EXPECT_FALSE(encode_challenge(sample(4, {40000})));  // a turn past 15 bits
  Challenge wide = sample(4, {1});
  // 1024 is the first value that needs eleven bits.
  wide.words = 1024;
  EXPECT_FALSE(encode_challenge(wide));
}

TEST(ChallengeTexts, SenderLineAndVerdict) {
  const Challenge c = sample(8, {100, 200, 287, 312, 400});
  EXPECT_EQ(sender_line(c, 0, 0), "SFIDA: 0 al turno 0, siete pari");
  // Turn 4 is compared with the fourth total: 337 - 312 = 25 ahead.
  EXPECT_EQ(sender_line(c, 4, 337), "SFIDA: 312 al turno 4, sei avanti di 25");
  EXPECT_EQ(sender_line(c, 2, 150), "SFIDA: 200 al turno 2, sei indietro di 50");
  // Past the sender's fifth and last turn the final total stands: 400 - 390 = 10 behind.
  EXPECT_EQ(sender_line(c, 7, 390), "SFIDA: 400 alla fine (turno 5), sei indietro di 10");
  EXPECT_EQ(challenge_verdict(c, 433, 6),
            "SFIDA VINTA di 33 punti: 433 a 400, in 6 turni contro 5");
  // One point and, below, one turn check the singular: "1 punto", "1 turno".
  EXPECT_EQ(challenge_verdict(c, 399, 5), "SFIDA PERSA di 1 punto: 399 a 400, in 5 turni contro 5");
  EXPECT_EQ(challenge_verdict(c, 400, 1), "SFIDA PAREGGIATA: 400 a 400, in 1 turno contro 5");
  EXPECT_EQ(challenge_outcome(c, 401), 1);
  EXPECT_EQ(challenge_outcome(c, 400), 0);
  EXPECT_EQ(challenge_outcome(c, 3), -1);
}

}  // namespace
}  // namespace spiraletto
