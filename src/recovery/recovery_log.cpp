// The recovery file's text: a header of eleven lines, then one line per
// answer, a checkpoint at the first read of every turn, and marks.
//   spiraletto partita-in-corso 3
//   versione 1.1.0
//   regole 0123456789abcdef   the rules' identity
//   testo utf-8           or "byte": how typed text was measured
//   seme 1700000000
//   inizio 2024-05-01T10:20:30Z
//   livello 5
//   rigoroso 0            1: known words only
//   giorno -              or the date of the day's Board, YYYYMMDD
//   modo normale          or "giorno" (the day's game), "allenamento" (practice
//                         on the day's Board), "sfida CODE" (a friend's challenge
//                         code, which deals the game)
//   identificativo 0123456789abcdef   the game's identity
//   riga CASA             an answer line (a backslash and control bytes escaped)
//   tasto                 the key of a pause
//   punto 3 120 98 SALE   turn, the player's and the computer's totals, the
//                         computer's last move ("-" for none), escaped
//   ripresa               a replay began (removed when it reaches the cut)
//   rinunciata            the player gave the game up at the offer
//   registrata            the game's record line is written: nothing to
//                         replay (the record keys the game by its identity
//                         besides, so a cut before this mark costs nothing)

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

#include "challenge/challenge.h"
#include "clock/clock.h"
#include "game/tables.h"
#include "recovery/recovery.h"
#include "today/today.h"
#include "words/words.h"

namespace spiraletto {

namespace {

constexpr std::string_view kMagic = "spiraletto partita-in-corso ";
constexpr std::string_view kVersion = "versione ";
constexpr std::string_view kRules = "regole ";
constexpr std::string_view kText = "testo ";
constexpr std::string_view kSeed = "seme ";
constexpr std::string_view kBegan = "inizio ";
constexpr std::string_view kLevel = "livello ";
constexpr std::string_view kStrict = "rigoroso ";
constexpr std::string_view kDay = "giorno ";
constexpr std::string_view kWay = "modo ";
constexpr std::string_view kIdentity = "identificativo ";
constexpr std::string_view kWayNames[] = {"normale", "giorno", "allenamento", "sfida"};
constexpr std::string_view kLine = "riga ";
constexpr std::string_view kKey = "tasto";
constexpr std::string_view kPoint = "punto ";
constexpr std::string_view kNone = "-";
constexpr std::string_view kReplaying = "ripresa";
constexpr std::string_view kDeclined = "rinunciata";
constexpr std::string_view kRecorded = "registrata";
constexpr std::size_t kHeaderLines = 11;
// A turn's points never reach this; a checkpoint past it is no game's.
constexpr int kMaxTotal = 1000000;

bool escaped_byte(unsigned char c) { return c < 0x20 || c == 0x7f || c == '\\'; }

std::string escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (escaped_byte(byte)) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The text of an escaped answer; nullopt for anything escape() cannot give.
std::optional<std::string> unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (text[i] != '\\') {
      if (escaped_byte(byte)) return std::nullopt;
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      out += '\\';
      ++i;
      continue;
    }
    if (i + 3 >= text.size()) return std::nullopt;
    if (text[i + 1] != 'x') return std::nullopt;
    const int high = hex_digit(text[i + 2]);
    const int low = hex_digit(text[i + 3]);
    if (high < 0 || low < 0) return std::nullopt;
    const int value = high * 16 + low;
    if (!escaped_byte(static_cast<unsigned char>(value)) || value == '\\') return std::nullopt;
    out += static_cast<char>(value);
    i += 3;
  }
  return out;
}

template <typename Number>
std::optional<Number> parse_number(std::string_view text) {
  Number value{};
  if (text.empty() || text[0] == '-' || text[0] == '+') return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The value after `key` on `line`, or nullopt when the line is another's.
std::optional<std::string_view> field(std::string_view line, std::string_view key) {
  if (!line.starts_with(key)) return std::nullopt;
  return line.substr(key.size());
}

std::string_view encoding_name(TextEncoding encoding) {
  return encoding == TextEncoding::Utf8 ? "utf-8" : "byte";
}

std::optional<TextEncoding> parse_encoding(std::string_view text) {
  if (text == "utf-8") return TextEncoding::Utf8;
  if (text == "byte") return TextEncoding::Bytes;
  return std::nullopt;
}

std::optional<bool> parse_flag(std::string_view text) {
  if (text == "0") return false;
  if (text == "1") return true;
  return std::nullopt;
}

// "-" for no day, else a date as YYYYMMDD with a real month and day, into
// `day`; false for anything else.
bool parse_day(std::string_view text, std::optional<std::uint32_t>& day) {
  day.reset();
  if (text == kNone) return true;
  const auto number = text.size() == 8 ? parse_number<std::uint32_t>(text) : std::nullopt;
  if (!number || *number / 10000 < 1970) return false;
  const std::uint32_t month = *number / 100 % 100;
  const std::uint32_t date = *number % 100;
  if (month < 1 || month > 12 || date < 1 || date > 31) return false;
  day = *number;
  return true;
}

std::optional<Checkpoint> parse_checkpoint(std::string_view text) {
  Checkpoint point;
  int* numbers[] = {&point.turn, &point.player_total, &point.computer_total};
  for (int* number : numbers) {
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const auto value = parse_number<int>(text.substr(0, space));
    if (!value || *value > kMaxTotal) return std::nullopt;
    *number = *value;
    text.remove_prefix(space + 1);
  }
  if (text == kNone) return point;
  auto word = unescape(text);
  if (!word || word->empty()) return std::nullopt;
  point.computer_word = std::move(*word);
  return point;
}

// Mixes `bytes` into a 64-bit FNV-1a hash.
void mix(std::uint64_t& hash, std::string_view bytes) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  hash ^= 0xff;  // an end to every field, so that "AB","C" differs from "A","BC"
  hash *= 0x100000001b3ULL;
}

// The header's lines after the first into `header`; false when one is not
// what this format writes.
bool read_header(const std::string_view (&lines)[kHeaderLines], RecoveryHeader& header) {
  const auto version = field(lines[1], kVersion);
  if (!version) return false;
  header.program_version = std::string(*version);
  const auto rules = field(lines[2], kRules);
  if (!rules || rules->size() != 16 ||
      std::from_chars(rules->data(), rules->data() + rules->size(), header.rules, 16).ptr !=
          rules->data() + rules->size()) {
    return false;
  }
  const auto text = field(lines[3], kText);
  const auto encoding = text ? parse_encoding(*text) : std::nullopt;
  if (!encoding) return false;
  header.encoding = *encoding;
  const auto seed_text = field(lines[4], kSeed);
  const auto seed = seed_text ? parse_number<unsigned>(*seed_text) : std::nullopt;
  if (!seed) return false;
  header.seed = *seed;
  const auto began_text = field(lines[5], kBegan);
  const auto began = began_text ? parse_utc(*began_text) : std::nullopt;
  if (!began) return false;
  header.began = *began;
  const auto level_text = field(lines[6], kLevel);
  const auto level = level_text ? parse_number<int>(*level_text) : std::nullopt;
  if (!level || *level < 1 || *level > kLevelCount) return false;
  header.level = *level;
  const auto strict_text = field(lines[7], kStrict);
  const auto strict = strict_text ? parse_flag(*strict_text) : std::nullopt;
  if (!strict) return false;
  header.strict = *strict;
  const auto day_text = field(lines[8], kDay);
  if (!day_text || !parse_day(*day_text, header.day)) return false;
  auto way_text = field(lines[9], kWay);
  // A challenge's way in carries its code after a blank.
  if (way_text) {
    const std::size_t blank = way_text->find(' ');
    if (blank != std::string_view::npos) {
      header.challenge = std::string(way_text->substr(blank + 1));
      way_text = way_text->substr(0, blank);
    }
  }
  const auto* way = way_text ? std::find(std::begin(kWayNames), std::end(kWayNames), *way_text)
                             : std::end(kWayNames);
  if (way == std::end(kWayNames)) return false;
  header.way = static_cast<WayIn>(way - std::begin(kWayNames));
  if ((header.way == WayIn::Challenge) == header.challenge.empty()) return false;
  const auto identity_text = field(lines[10], kIdentity);
  return identity_text && identity_text->size() == 16 &&
         std::from_chars(identity_text->data(), identity_text->data() + identity_text->size(),
                         header.identity, 16)
                 .ptr == identity_text->data() + identity_text->size();
}

// Why the header's way in does not fit the rest of it; nullopt when it does.
// The day's Board is dealt from its date alone: its seed, its level and its
// known words follow from it.
std::optional<std::string> way_disagrees(const RecoveryHeader& header) {
  if (header.way == WayIn::Challenge) {
    const std::optional<Challenge> challenge = read_challenge(header.challenge);
    if (!challenge || header.day || challenge->seed != header.seed ||
        challenge->level != header.level || challenge->strict != header.strict) {
      return "l'intestazione non descrive la sfida del suo codice";
    }
    return std::nullopt;
  }
  if (header.way == WayIn::Ordinary) {
    if (header.day) return "l'intestazione dà un giorno a una partita che non è del giorno";
    return std::nullopt;
  }
  if (!header.day || !is_day(*header.day)) {
    return "l'intestazione non dice il giorno del tabellone";
  }
  if (header.seed != day_seed(*header.day)) {
    return "il seme dell'intestazione non è quello del tabellone del giorno";
  }
  if (header.level != day_level(*header.day)) {
    return "il livello dell'intestazione non è quello del tabellone del giorno";
  }
  if (!header.strict) {
    return "l'intestazione non dice le sole parole conosciute del tabellone del giorno";
  }
  return std::nullopt;
}

}  // namespace

Checkpoint checkpoint_of(const GameState& state) {
  return {state.screen_turn(), state.player.total, state.computer.total, state.computer.last_move};
}

std::uint64_t rules_identity() {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (int i = 0; i < dictionary_size(); ++i) mix(hash, dictionary_entry(i));
  mix(hash, word_set_identity());
  mix(hash, letter_bag());
  for (int level = 1; level <= kLevelCount; ++level) {
    const Level& l = level_info(level);
    mix(hash, l.name);
    for (const int number : {l.scoring_constant, l.placement_tries, l.search_words,
                             l.calibration_target, l.zigzag_multiplier}) {
      mix(hash, std::to_string(number));
    }
  }
  return hash;
}

std::string format_recovery_header(const RecoveryHeader& header) {
  char rules[17];
  std::snprintf(rules, sizeof rules, "%016llx", static_cast<unsigned long long>(header.rules));
  return std::string(kMagic) + std::to_string(header.format) + "\n" + std::string(kVersion) +
         header.program_version + "\n" + std::string(kRules) + rules + "\n" + std::string(kText) +
         std::string(encoding_name(header.encoding)) + "\n" + std::string(kSeed) +
         std::to_string(header.seed) + "\n" + std::string(kBegan) + format_utc(header.began) +
         "\n" + std::string(kLevel) + std::to_string(header.level) + "\n" + std::string(kStrict) +
         (header.strict ? "1" : "0") + "\n" + std::string(kDay) +
         (header.day ? std::to_string(*header.day) : std::string(kNone)) + "\n" +
         std::string(kWay) + std::string(kWayNames[static_cast<std::size_t>(header.way)]) +
         (header.challenge.empty() ? std::string() : " " + header.challenge) + "\n" +
         std::string(kIdentity) + format_identity(header.identity) + "\n";
}

std::string format_answer(const Answer& answer) {
  if (answer.kind == Answer::Kind::Key) return std::string(kKey) + "\n";
  return std::string(kLine) + escape(answer.text) + "\n";
}

std::string format_checkpoint(const Checkpoint& point) {
  return std::string(kPoint) + std::to_string(point.turn) + " " +
         std::to_string(point.player_total) + " " + std::to_string(point.computer_total) + " " +
         (point.computer_word.empty() ? std::string(kNone) : escape(point.computer_word)) + "\n";
}

std::string format_mark(RecoveryMark mark) {
  switch (mark) {
    case RecoveryMark::Replaying:
      return std::string(kReplaying) + "\n";
    case RecoveryMark::Declined:
      return std::string(kDeclined) + "\n";
    case RecoveryMark::Recorded:
      break;
  }
  return std::string(kRecorded) + "\n";
}

std::variant<RecoveryLog, std::string> parse_recovery(std::string_view bytes,
                                                      std::string_view program_version,
                                                      std::uint64_t rules) {
  if (bytes.empty()) return std::string("il file è vuoto");
  if (bytes.size() > kMaxRecoveryBytes) return std::string("è più grande di qualunque partita");
  // What is left after the last "\n" was cut short: it is dropped.
  bytes = bytes.substr(0, bytes.rfind('\n') + 1);
  std::size_t number = 0;  // of the line, from 1
  const auto next_line = [&]() -> std::optional<std::string_view> {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end + 1);
    ++number;
    return line;
  };
  std::string_view header[kHeaderLines];
  for (std::size_t i = 0; i < kHeaderLines; ++i) {
    const auto read = next_line();
    if (!read) return std::string("l'intestazione è incompleta");
    if (read->size() > kMaxRecoveryLine) return std::string("l'intestazione è illeggibile");
    header[i] = *read;
    if (i > 0) continue;
    // The format first: another one's header has other lines.
    const auto magic = field(header[0], kMagic);
    const auto format = magic ? parse_number<int>(*magic) : std::nullopt;
    if (!format) return std::string("l'intestazione è illeggibile");
    if (*format != kRecoveryFormat) return std::string("è scritto in un altro formato");
  }
  RecoveryLog log;
  if (!read_header(header, log.header)) return std::string("l'intestazione è illeggibile");
  if (log.header.program_version != program_version) {
    return "viene dalla versione " + log.header.program_version + " del programma";
  }
  if (log.header.rules != rules) {
    return std::string("viene da un programma con altre regole del gioco");
  }
  if (auto why = way_disagrees(log.header)) return std::move(*why);
  while (const auto line = next_line()) {
    const auto unreadable = [&] { return "la riga " + std::to_string(number) + " è illeggibile"; };
    if (line->size() > kMaxRecoveryLine) {
      return "la riga " + std::to_string(number) + " è più lunga di qualunque risposta";
    }
    if (log.replaying) return unreadable();  // the mark of a replay is always the last line
    if (*line == kKey) {
      log.answers.push_back({Answer::Kind::Key, {}});
    } else if (const auto escaped = field(*line, kLine)) {
      auto answer = unescape(*escaped);
      if (!answer) return unreadable();
      log.answers.push_back({Answer::Kind::Line, std::move(*answer)});
    } else if (const auto point_text = field(*line, kPoint)) {
      const auto point = parse_checkpoint(*point_text);
      if (!point) return unreadable();
      log.checkpoints.emplace_back(log.answers.size(), *point);
    } else if (*line == kReplaying) {
      log.replaying = true;
    } else if (*line == kDeclined) {
      log.declined = true;
    } else if (*line == kRecorded) {
      log.recorded = true;
    } else {
      return unreadable();
    }
    if (log.answers.size() > kMaxRecoveryAnswers ||
        log.checkpoints.size() > kMaxRecoveryAnswers + 1) {
      return std::string("ha più risposte di qualunque partita");
    }
  }
  return log;
}

}  // namespace spiraletto
