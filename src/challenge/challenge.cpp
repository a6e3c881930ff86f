/*
 * Turns a challenge into a short typed code and back, and writes the Italian lines that compare a
 * player with its sender. Encoding packs the fields into bits, cuts these into 5-bit symbols,
 * appends four check symbols and groups the text with dashes. Reading goes the other way: pasted
 * text becomes symbols, the check is compared, and only then are the fields taken, in the order in
 * which encode_challenge put them. playable_challenge adds the refusals for version, level, word
 * set and rules. The text functions at the end work on a Challenge already read.
 */
#include "challenge/challenge.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "game/tables.h"
#include "words/words.h"

namespace spiraletto {

namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kSymbolBits = 5;
constexpr int kCheckSymbols = 4;
constexpr int kGroup = 4;
constexpr int kFingerprintBits = 10;
constexpr int kMaxWidth = 15;  // the width field's 4 bits

constexpr std::string_view kDoesNotAddUp =
    "il codice non torna: controlla di averlo copiato intero";

// ---- GF(1024), x^10 + x^3 + 1 -------------------------------------------------

constexpr unsigned kFieldSize = 1024;
// Bit 10 is part of the constant, so the XOR in Field both clears the overflow and adds x^3 + 1:
// 0x200 doubled is 0x400, which becomes 0x009.
constexpr unsigned kPolynomial = 0x409;

// Multiplication by tables: exp holds the powers of x, log their exponents, and a product is the
// power at the sum of two logs.
struct Field {
  std::array<unsigned, std::size_t{2} * kFieldSize> exp{};
  std::array<unsigned, kFieldSize> log{};
  Field() {
    unsigned x = 1;
    // x is primitive for this polynomial, so its 1023 powers reach each nonzero element once and
    // fill log everywhere but at 0.
    for (unsigned i = 0; i < kFieldSize - 1; ++i) {
      exp[i] = x;
      log[x] = i;
      x <<= 1U;
      if ((x & kFieldSize) != 0) x ^= kPolynomial;
    }
    // The powers repeat after 1023. Two logs add up to at most 2044, so this second run lets mul
    // index exp without a modulo.
    for (unsigned i = kFieldSize - 1; i < exp.size(); ++i) exp[i] = exp[i - (kFieldSize - 1)];
  }
  unsigned mul(unsigned a, unsigned b) const {
    // Zero has no logarithm. Its log entry is just the initial 0, which would make it multiply
    // like 1.
    if (a == 0 || b == 0) return 0;
    return exp[log[a] + log[b]];
  }
};

const Field& field() {
  static const Field instance;
  return instance;
}

// The check of `symbols`: the remainder of the message (pairs of symbols,
// a zero in front of an odd count) times x^2 by g(x) = (x + a)(x + a^2),
// as four symbols.
std::array<int, kCheckSymbols> check_of(const std::vector<int>& symbols) {
  // The roots of g are two successive powers of a, as in a Reed-Solomon code: for codes this
  // short, a change in one or two of the 10-bit elements is bound to show.
  const Field& f = field();
  const unsigned a1 = f.exp[1];
  const unsigned a2 = f.exp[2];
  const unsigned g1 = a1 ^ a2;        // x^2 + g1 x + g0
  const unsigned g0 = f.mul(a1, a2);  // in characteristic 2, minus is plus
  unsigned r1 = 0;
  unsigned r0 = 0;
  const std::size_t odd = symbols.size() % 2;
  // With an odd count the first element pairs a zero with symbols[0], and later indexes shift back
  // by one: three symbols give (0, s0) and (s1, s2).
  for (std::size_t i = 0; i < symbols.size() + odd; i += 2) {
    const unsigned high = i == 0 && odd == 1 ? 0U : static_cast<unsigned>(symbols[i - odd]) & 31U;
    const unsigned low = static_cast<unsigned>(symbols[i + 1 - odd]) & 31U;
    const unsigned element = high << 5U | low;
    // One step of long division: r1 and r0 are the remainder so far, and feedback is the multiple
    // of g that cancels the leading term. r1 must be set first, because it needs the old r0.
    const unsigned feedback = element ^ r1;
    r1 = r0 ^ f.mul(feedback, g1);
    r0 = f.mul(feedback, g0);
  }
  return {static_cast<int>(r1 >> 5U), static_cast<int>(r1 & 31U), static_cast<int>(r0 >> 5U),
          static_cast<int>(r0 & 31U)};
}

// Bits in and out, most significant first.
class BitWriter {
 public:
  void put(std::uint64_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i)
      bits_.push_back(((value >> static_cast<unsigned>(i)) & 1U) != 0);
  }
  // The last symbol is filled up with zero bits: 89 bits make 18 symbols, the last with one bit of
  // padding. BitReader::only_padding accepts just such a tail.
  std::vector<int> symbols() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < bits_.size(); i += kSymbolBits) {
      int symbol = 0;
      for (std::size_t k = i; k < i + kSymbolBits; ++k) {
        symbol = symbol << 1 | static_cast<int>(k < bits_.size() && bits_[k]);
      }
      out.push_back(symbol);
    }
    return out;
  }

 private:
  std::vector<bool> bits_;
};

class BitReader {
 public:
  BitReader(const std::vector<int>& symbols, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      for (int b = kSymbolBits - 1; b >= 0; --b) bits_.push_back(((symbols[i] >> b) & 1) != 0);
    }
  }
  // nullopt past the end.
  std::optional<std::uint64_t> take(int bits) {
    // A take that fails leaves at_ where it was, so a shorter take after it can still succeed.
    if (at_ + static_cast<std::size_t>(bits) > bits_.size()) return std::nullopt;
    std::uint64_t value = 0;
    for (int i = 0; i < bits; ++i) value = value << 1U | static_cast<std::uint64_t>(bits_[at_++]);
    return value;
  }
  // Whether what is left is fewer bits than a symbol, all zero.
  bool only_padding() const {
    if (bits_.size() - at_ >= static_cast<std::size_t>(kSymbolBits)) return false;
    for (std::size_t i = at_; i < bits_.size(); ++i) {
      if (bits_[i]) return false;
    }
    return true;
  }

 private:
  std::vector<bool> bits_;
  std::size_t at_ = 0;
};

// The bits a value needs.
int width_of(int value) {
  // Zero needs no bits, 18 needs five. The value must not be negative: shifted right it settles at
  // -1 and the loop would not end. encode_challenge refuses falling totals before it calls this.
  int width = 0;
  while (value >> width != 0) ++width;
  return width;
}

// Folds the upper half of the hash onto the lower and keeps ten bits, which is two symbols of the
// code. Different fingerprints prove different inputs, but equal ones do not prove equal inputs.
std::uint32_t fingerprint(std::uint64_t hash) {
  return static_cast<std::uint32_t>((hash ^ hash >> 32U) & ((1U << kFingerprintBits) - 1));
}

std::string fingerprint_text(std::uint32_t value) {
  return {kAlphabet[value >> 5U & 31U], kAlphabet[value & 31U]};
}

std::string points(int value) { return std::to_string(value) + (value == 1 ? " punto" : " punti"); }

std::string turns_text(int value) {
  return std::to_string(value) + (value == 1 ? " turno" : " turni");
}

}  // namespace

// Computed on the first call and kept for the life of the process. The words and the tables have
// separate fingerprints so that a refusal can say which of the two differs.
ChallengeRules current_challenge_rules() {
  static const ChallengeRules rules = [] {
    std::uint64_t words = kDigestStart;
    mix_field(words, word_set_identity());
    return ChallengeRules{fingerprint(words), fingerprint(tables_digest())};
  }();
  return rules;
}

std::optional<std::string> encode_challenge(const Challenge& c) {
  // These limits are the widths of the fields, not the rules of play: level 0 or 15 can be
  // written, and playable_challenge is what refuses it.
  if (c.level < 0 || c.level > 15 || c.turns() > 31 || c.words >= 1U << kFingerprintBits ||
      c.rules >= 1U << kFingerprintBits) {
    return std::nullopt;
  }
  // The totals are running sums, and only the gain of each turn is written, which takes fewer
  // bits. Totals 12, 12, 30 give gains 12, 0, 18. A total that falls, or a negative first one,
  // cannot be written.
  std::vector<int> gains;
  int before = 0;
  for (const int total : c.totals) {
    if (total < before) return std::nullopt;
    gains.push_back(total - before);
    before = total;
  }
  // All gains share the width of the largest: 12, 0, 18 take five bits each, 15 in all. If every
  // gain is 0 the width is 0 and the turn count alone restores them.
  int width = 0;
  for (const int gain : gains) width = std::max(width, width_of(gain));
  if (width > kMaxWidth) return std::nullopt;

  BitWriter bits;
  // read_fields takes the same fields with the same widths in this order, so the two must change
  // together. The version fills exactly the first symbol, which lets a reader see it before it
  // knows the layout.
  bits.put(kChallengeVersion, kSymbolBits);
  bits.put(c.seed, 32);
  bits.put(static_cast<unsigned>(c.level), 4);
  bits.put(c.strict ? 1 : 0, 1);
  bits.put(c.calibration ? 1 : 0, 1);
  bits.put(static_cast<unsigned>(c.result), 2);
  bits.put(c.words, kFingerprintBits);
  bits.put(c.rules, kFingerprintBits);
  bits.put(static_cast<unsigned>(c.turns()), 5);
  bits.put(static_cast<unsigned>(width), 4);
  for (const int gain : gains) bits.put(static_cast<unsigned>(gain), width);
  return checked_code(bits.symbols());
}

std::string checked_code(const std::vector<int>& symbols) {
  std::string text;
  for (const int symbol : symbols) text += kAlphabet[static_cast<std::size_t>(symbol & 31)];
  for (const int symbol : check_of(symbols)) text += kAlphabet[static_cast<std::size_t>(symbol)];
  return grouped_code(text);
}

namespace {

// What mail and chat programs put in and around a code that was never part
// of it: no-break, thin and zero-width spaces, the typographic dashes and
// the minus sign (UTF-8), and quotes or a sentence's stop around it.
constexpr std::array<std::string_view, 12> kSpacesAndDashes = {
    "\u00a0", "\u2009", "\u200b", "\u202f", "\u2010", "\u2011",
    "\u2012", "\u2013", "\u2014", "\u2015", "\u2212", "\ufeff"};
constexpr std::array<std::string_view, 15> kAroundTheCode = {
    ".", ",",      ";",      ":",      "!",      "?",      "\"",    "'",
    "`", "\u00ab", "\u00bb", "\u201c", "\u201d", "\u2018", "\u2019"};

// Marks and blanks can be nested, so passes repeat until one cuts no mark. For "AB12." in quotes,
// the first pass removes the quotes and the second the stop that was inside them.
std::string_view trimmed(std::string_view text) {
  for (bool cut = true; cut;) {
    cut = false;
    constexpr std::string_view kBlanks = " \t\r\n";
    while (!text.empty() && kBlanks.find(text.front()) != std::string_view::npos) {
      text.remove_prefix(1);
    }
    while (!text.empty() && kBlanks.find(text.back()) != std::string_view::npos) {
      text.remove_suffix(1);
    }
    for (const std::string_view mark : kAroundTheCode) {
      if (text.starts_with(mark)) {
        text.remove_prefix(mark.size());
        cut = true;
      }
      if (text.ends_with(mark)) {
        text.remove_suffix(mark.size());
        cut = true;
      }
    }
  }
  return text;
}

}  // namespace

// Accepts lower case and separators anywhere. Any other character gives nullopt, while empty text
// gives an empty list, which checked_symbols then refuses.
std::optional<std::vector<int>> code_symbols(std::string_view text) {
  text = trimmed(text);
  std::vector<int> symbols;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char raw = text[i];
    if (raw == ' ' || raw == '\t' || raw == '\n' || raw == '\r' || raw == '-') continue;
    if (static_cast<unsigned char>(raw) >= 0x80) {
      const auto mark =
          std::find_if(kSpacesAndDashes.begin(), kSpacesAndDashes.end(),
                       [&](std::string_view m) { return text.substr(i).starts_with(m); });
      if (mark == kSpacesAndDashes.end()) return std::nullopt;
      // The loop adds the last byte of the mark itself.
      i += mark->size() - 1;
      continue;
    }
    char c = raw >= 'a' && raw <= 'z' ? static_cast<char>(raw - 'a' + 'A') : raw;
    if (c == 'I' || c == 'L') c = '1';
    if (c == 'O') c = '0';
    const std::size_t at = kAlphabet.find(c);
    if (at == std::string_view::npos) return std::nullopt;
    symbols.push_back(static_cast<int>(at));
  }
  return symbols;
}

namespace {

// The symbols of a code whose check holds; nullopt otherwise.
std::optional<std::vector<int>> checked_symbols(std::string_view text) {
  std::optional<std::vector<int>> symbols = code_symbols(text);
  // At least one symbol must precede the check. The check of an empty message is four zeros, so
  // "0000" would otherwise pass, and the callers read front() without a test.
  if (!symbols || symbols->size() <= kCheckSymbols) return std::nullopt;
  const std::vector<int> message(symbols->begin(), symbols->end() - kCheckSymbols);
  const std::array<int, kCheckSymbols> check = check_of(message);
  if (!std::equal(check.begin(), check.end(), symbols->end() - kCheckSymbols)) return std::nullopt;
  symbols->resize(message.size());
  return symbols;
}

// Version 1's fields, from symbols whose check held.
std::optional<Challenge> read_fields(const std::vector<int>& symbols) {
  BitReader bits(symbols, symbols.size());
  bits.take(kSymbolBits);  // the version
  Challenge c;
  const auto seed = bits.take(32);
  const auto level = bits.take(4);
  const auto strict = bits.take(1);
  const auto calibration = bits.take(1);
  const auto result = bits.take(2);
  const auto words = bits.take(kFingerprintBits);
  const auto rules = bits.take(kFingerprintBits);
  const auto turns = bits.take(5);
  const auto width = bits.take(4);
  // Testing width covers the fields before it: with whole 5-bit symbols, whenever an earlier take
  // fails too few bits are left for this one. Recheck that if a field's width changes. Result has
  // two bits but three meanings, so 3 is refused before the cast.
  if (!width || *result > 2 || *turns > kChallengeMaxTurns) return std::nullopt;
  c.seed = static_cast<unsigned>(*seed);
  c.level = static_cast<int>(*level);
  c.strict = *strict == 1;
  c.calibration = *calibration == 1;
  c.result = static_cast<ChallengeResult>(*result);
  c.words = static_cast<std::uint32_t>(*words);
  c.rules = static_cast<std::uint32_t>(*rules);
  int total = 0;
  for (std::uint64_t t = 0; t < *turns; ++t) {
    const auto gain = bits.take(static_cast<int>(*width));
    if (!gain) return std::nullopt;
    total += static_cast<int>(*gain);
    c.totals.push_back(total);
  }
  // A whole symbol left over, or a set bit in the padding, means that the layout is not this one.
  if (!bits.only_padding()) return std::nullopt;
  return c;
}

}  // namespace

bool code_checks(std::string_view text) { return checked_symbols(text).has_value(); }

std::optional<Challenge> read_challenge(std::string_view text) {
  const std::optional<std::vector<int>> symbols = checked_symbols(text);
  if (!symbols || symbols->front() != kChallengeVersion) return std::nullopt;
  return read_fields(*symbols);
}

// The order of the tests matters. The version comes before the fields, since a later format may
// lay them out differently, and the level, words and rules mean something only once the fields are
// read.
std::variant<Challenge, CodeRefusal> playable_challenge(std::string_view text,
                                                        const ChallengeRules& rules) {
  const CodeRefusal damaged{CodeFault::DoesNotAddUp, std::string(kDoesNotAddUp)};
  const std::optional<std::vector<int>> symbols = checked_symbols(text);
  if (!symbols) return damaged;
  const int version = symbols->front();
  if (version > kChallengeVersion) {
    return CodeRefusal{CodeFault::LaterVersion,
                       "il codice è di una versione più recente del gioco (formato " +
                           std::to_string(version) + ", questo programma legge fino al " +
                           std::to_string(kChallengeVersion) +
                           "): serve spiraletto aggiornato per giocarlo"};
  }
  if (version < kChallengeVersion) return damaged;
  const std::optional<Challenge> c = read_fields(*symbols);
  if (!c) return damaged;
  if (c->level < 1 || c->level > kLevelCount) {
    return CodeRefusal{CodeFault::NoSuchLevel, "il codice chiede il livello " +
                                                   std::to_string(c->level) +
                                                   ", che non esiste: i livelli vanno da 1 a " +
                                                   std::to_string(kLevelCount)};
  }
  if (c->words != rules.words) {
    return CodeRefusal{
        CodeFault::OtherWords,
        "il codice è di una partita giocata con un altro insieme di parole (impronta " +
            fingerprint_text(c->words) + ", qui " + fingerprint_text(rules.words) +
            "): serve la versione di spiraletto di chi ti sfida"};
  }
  if (c->rules != rules.rules) {
    return CodeRefusal{
        CodeFault::OtherRules,
        "il codice è di una partita giocata con altre regole (dizionario, lettere o livelli; "
        "impronta " +
            fingerprint_text(c->rules) + ", qui " + fingerprint_text(rules.rules) +
            "): serve la versione di spiraletto di chi ti sfida"};
  }
  return *c;
}

// Dashes already present are dropped, so grouping a grouped code changes nothing. A dash is added
// only when another character follows, never at the end: ABCDEFGHJ becomes ABCD-EFGH-J.
std::string grouped_code(std::string_view text) {
  std::string out;
  int in_group = 0;
  for (const char c : text) {
    if (c == '-') continue;
    if (in_group == kGroup) {
      out += '-';
      in_group = 0;
    }
    out += c;
    ++in_group;
  }
  return out;
}

// ---- Texts ----------------------------------------------------------------

namespace {

std::string standing(int difference) {
  if (difference > 0) return "sei avanti di " + std::to_string(difference);
  if (difference < 0) return "sei indietro di " + std::to_string(-difference);
  return "siete pari";
}

}  // namespace

// screen_turn counts from 1, and 0 or less compares with a sender's score of 0. With totals 12,
// 12, 30, turn 2 compares with totals[1], 12, and turn 4 with the final 30.
std::string sender_line(const Challenge& challenge, int screen_turn, int player_total) {
  if (screen_turn > challenge.turns()) {
    return "SFIDA: " + std::to_string(challenge.final_total()) + " alla fine (turno " +
           std::to_string(challenge.turns()) + "), " +
           standing(player_total - challenge.final_total());
  }
  const int sender =
      screen_turn <= 0 ? 0 : challenge.totals[static_cast<std::size_t>(screen_turn - 1)];
  return "SFIDA: " + std::to_string(sender) + " al turno " + std::to_string(screen_turn) + ", " +
         standing(player_total - sender);
}

// Gives 1, -1 or 0 from the same difference as challenge_verdict, so number and text agree.
int challenge_outcome(const Challenge& challenge, int player_total) {
  const int difference = player_total - challenge.final_total();
  return difference > 0 ? 1 : difference < 0 ? -1 : 0;
}

std::string challenge_verdict(const Challenge& challenge, int player_total, int turns) {
  const int difference = player_total - challenge.final_total();
  const std::string scores = std::to_string(player_total) + " a " +
                             std::to_string(challenge.final_total()) + ", in " + turns_text(turns) +
                             " contro " + std::to_string(challenge.turns());
  if (difference > 0) return "SFIDA VINTA di " + points(difference) + ": " + scores;
  if (difference < 0) return "SFIDA PERSA di " + points(-difference) + ": " + scores;
  return "SFIDA PAREGGIATA: " + scores;
}

// The result named here is that of the sender's own game against the computer, not of the
// challenge. The level goes to level_info unchecked, so the challenge should be one that
// playable_challenge has accepted.
std::string challenge_heading(const Challenge& challenge) {
  const char* result = challenge.result == ChallengeResult::Won    ? "vinta"
                       : challenge.result == ChallengeResult::Lost ? "persa"
                                                                   : "pareggiata";
  std::string text = "SFIDA sul tabellone " + std::to_string(challenge.seed) + ", livello " +
                     std::to_string(challenge.level) + "> " +
                     std::string(level_info(challenge.level).name) +
                     (challenge.strict ? ", solo parole conosciute" : "") + ".";
  text += "\n Chi ti sfida ha fatto " + points(challenge.final_total()) + " in " +
          turns_text(challenge.turns()) + " (partita " + result + " contro il computer" +
          (challenge.calibration ? ", con la taratura" : "") + ").";
  return text;
}

}  // namespace spiraletto
