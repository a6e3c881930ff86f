// The journal's text: a header of eleven lines, then one line per event,
// and a last mark.
//   spiraletto partita-in-corso 4
//   regole 0123456789abcdef   the identity of the rules and words
//   modo normale          or "giorno" (the day's game), "allenamento" (practice
//                         on the day's Board), "sfida CODE" (a friend's
//                         challenge, with the code that deals it)
//   seme 1700000000
//   livello 5
//   rigoroso 0            1: known words only
//   giorno -              or the date of the day's Board, YYYYMMDD
//   identificativo 0123456789abcdef   the game's identity, as the record keeps it
//   testo utf-8           or "byte": how typed text was measured
//   colori 0B             the colour pair chosen, or "-"
//   inizio 2024-05-01T10:20:30Z
//   mossa CASA 12 13 14 15 = 34   a word, its Positions and its move points
//   passo
//   taratura              the calibration switched on
//   pulizia               the computer's marks cleared
//   fine-passi            a move after five passes ("fine-passi passo": a pass)
//   abbandono             the game given up
//   registrata            the game's record line is written: nothing to
//                         resume (the record keys the game by its identity
//                         besides, so a cut before this mark costs nothing)

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

#include "challenge/challenge.h"
#include "clock/clock.h"
#include "game/game_state.h"
#include "game/tables.h"
#include "recovery/recovery.h"
#include "today/today.h"
#include "words/words.h"

namespace spiraletto {

namespace {

constexpr std::string_view kMagic = "spiraletto partita-in-corso ";
constexpr std::string_view kRules = "regole ";
constexpr std::string_view kWay = "modo ";
constexpr std::string_view kSeed = "seme ";
constexpr std::string_view kLevel = "livello ";
constexpr std::string_view kStrict = "rigoroso ";
constexpr std::string_view kDay = "giorno ";
constexpr std::string_view kIdentity = "identificativo ";
constexpr std::string_view kText = "testo ";
constexpr std::string_view kColours = "colori ";
constexpr std::string_view kBegan = "inizio ";
constexpr std::string_view kWayNames[] = {"normale", "giorno", "allenamento", "sfida"};
constexpr std::string_view kMove = "mossa ";
constexpr std::string_view kPassLine = "passo";
constexpr std::string_view kCalibration = "taratura";
constexpr std::string_view kClear = "pulizia";
constexpr std::string_view kPastPasses = "fine-passi";
constexpr std::string_view kGiveUp = "abbandono";
constexpr std::string_view kRecorded = "registrata";
constexpr std::string_view kNone = "-";
constexpr std::size_t kHeaderLines = 11;
// No move scores this much; a move line past it is no game's.
constexpr int kMaxPoints = 100000;

template <typename Number>
std::optional<Number> parse_number(std::string_view text, int base = 10) {
  Number value{};
  if (text.empty() || text[0] == '-' || text[0] == '+') return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The value after `key` on `line`, or nullopt when the line is another's.
std::optional<std::string_view> field(std::string_view line, std::string_view key) {
  if (!line.starts_with(key)) return std::nullopt;
  return line.substr(key.size());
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

bool is_colour_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// The header's lines after the first into `journal`; false when one is not
// what this format writes.
bool read_header(const std::string_view (&lines)[kHeaderLines], Journal& journal) {
  KeptGame& game = journal.game;
  Dealing& dealing = game.dealing;
  const auto rules = field(lines[1], kRules);
  const auto rules_value =
      rules && rules->size() == 16 ? parse_number<std::uint64_t>(*rules, 16) : std::nullopt;
  if (!rules_value) return false;
  journal.rules = *rules_value;
  auto way_text = field(lines[2], kWay);
  // A challenge's way in carries its code after a blank.
  if (way_text) {
    const std::size_t blank = way_text->find(' ');
    if (blank != std::string_view::npos) {
      dealing.challenge = std::string(way_text->substr(blank + 1));
      way_text = way_text->substr(0, blank);
    }
  }
  const auto* way = way_text ? std::find(std::begin(kWayNames), std::end(kWayNames), *way_text)
                             : std::end(kWayNames);
  if (way == std::end(kWayNames)) return false;
  dealing.way = static_cast<WayIn>(way - std::begin(kWayNames));
  if ((dealing.way == WayIn::Challenge) == dealing.challenge.empty()) return false;
  const auto seed_text = field(lines[3], kSeed);
  const auto seed = seed_text ? parse_number<unsigned>(*seed_text) : std::nullopt;
  if (!seed) return false;
  dealing.seed = *seed;
  const auto level_text = field(lines[4], kLevel);
  const auto level = level_text ? parse_number<int>(*level_text) : std::nullopt;
  if (!level || *level < 1 || *level > kLevelCount) return false;
  game.level = *level;
  const auto strict_text = field(lines[5], kStrict);
  const auto strict = strict_text ? parse_flag(*strict_text) : std::nullopt;
  if (!strict) return false;
  dealing.strict = *strict;
  const auto day_text = field(lines[6], kDay);
  if (!day_text || !parse_day(*day_text, dealing.day)) return false;
  // The record's own reading of an identity: 16 hexadecimal digits, not 0.
  const auto identity_text = field(lines[7], kIdentity);
  const auto identity = identity_text ? parse_identity(*identity_text) : std::nullopt;
  if (!identity) return false;
  dealing.identity = *identity;
  const auto text = field(lines[8], kText);
  if (!text || (*text != "utf-8" && *text != "byte")) return false;
  game.utf8 = *text == "utf-8";
  const auto colours = field(lines[9], kColours);
  if (!colours) return false;
  if (*colours != kNone) {
    if (colours->size() != 2 || !is_colour_digit((*colours)[0]) ||
        !is_colour_digit((*colours)[1])) {
      return false;
    }
    game.colours = std::string(*colours);
  }
  const auto began_text = field(lines[10], kBegan);
  const auto began = began_text ? parse_utc(*began_text) : std::nullopt;
  if (!began) return false;
  game.began = *began;
  return true;
}

// Why the header's way in does not fit the rest of it; nullopt when it does.
// The day's Board is dealt from its date alone: its seed, its level and its
// known words follow from it.
std::optional<std::string> way_disagrees(const KeptGame& game) {
  const Dealing& dealing = game.dealing;
  if (dealing.way == WayIn::Challenge) {
    const std::optional<Challenge> challenge = read_challenge(dealing.challenge);
    if (!challenge || dealing.day || challenge->seed != dealing.seed ||
        challenge->level != game.level || challenge->strict != dealing.strict ||
        grouped_code(dealing.challenge) != dealing.challenge) {
      return "l'intestazione non descrive la sfida del suo codice";
    }
    return std::nullopt;
  }
  if (dealing.way == WayIn::Ordinary) {
    if (dealing.day) return "l'intestazione dà un giorno a una partita che non è del giorno";
    return std::nullopt;
  }
  if (!dealing.day || !is_day(*dealing.day)) {
    return "l'intestazione non dice il giorno del tabellone";
  }
  if (dealing.seed != day_seed(*dealing.day)) {
    return "il seme dell'intestazione non è quello del tabellone del giorno";
  }
  if (game.level != day_level(*dealing.day)) {
    return "il livello dell'intestazione non è quello del tabellone del giorno";
  }
  if (!dealing.strict) {
    return "l'intestazione non dice le sole parole conosciute del tabellone del giorno";
  }
  return std::nullopt;
}

// "CASA 12 13 14 15 = 34": a word of 1 to 10 capitals, as many Positions
// of the Board, and the points.
std::optional<GameEvent> parse_move(std::string_view text) {
  GameEvent event{GameEvent::Kind::Move, {}, {}, 0};
  std::size_t space = text.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  const std::string_view word = text.substr(0, space);
  if (word.empty() || word.size() > static_cast<std::size_t>(kMaxWordLength) ||
      !std::all_of(word.begin(), word.end(), is_upper_letter)) {
    return std::nullopt;
  }
  event.word = std::string(word);
  text.remove_prefix(space + 1);
  for (std::size_t i = 0; i < word.size(); ++i) {
    space = text.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const auto position = parse_number<int>(text.substr(0, space));
    if (!position || *position < 0 || *position > kBoardCells) return std::nullopt;
    event.positions.push_back(*position);
    text.remove_prefix(space + 1);
  }
  const auto points = field(text, "= ");
  const auto value = points ? parse_number<int>(*points) : std::nullopt;
  if (!value || *value > kMaxPoints) return std::nullopt;
  event.points = *value;
  return event;
}

std::optional<GameEvent> parse_event(std::string_view line) {
  using Kind = GameEvent::Kind;
  if (const auto move = field(line, kMove)) return parse_move(*move);
  if (line == kPassLine) return GameEvent{Kind::Pass, {}, {}, 0};
  if (line == kCalibration) return GameEvent{Kind::Calibration, {}, {}, 0};
  if (line == kClear) return GameEvent{Kind::Clear, {}, {}, 0};
  if (line == kGiveUp) return GameEvent{Kind::GiveUp, {}, {}, 0};
  if (line == kPastPasses) return GameEvent{Kind::PastPasses, {}, {}, 0};
  if (field(line, kPastPasses) == " passo") {
    return GameEvent{Kind::PastPasses, std::string(kPass), {}, 0};
  }
  return std::nullopt;
}

}  // namespace

std::uint64_t rules_identity() {
  std::uint64_t digest = tables_digest();
  mix_field(digest, word_set_identity());
  return digest;
}

std::string format_journal_header(const KeptGame& game, std::uint64_t rules) {
  char rules_text[17];
  std::snprintf(rules_text, sizeof rules_text, "%016llx", static_cast<unsigned long long>(rules));
  const Dealing& dealing = game.dealing;
  std::string out;
  out += std::string(kMagic) + std::to_string(kJournalFormat) + "\n";
  out += std::string(kRules) + rules_text + "\n";
  out += std::string(kWay) + std::string(kWayNames[static_cast<std::size_t>(dealing.way)]) +
         (dealing.challenge.empty() ? std::string() : " " + dealing.challenge) + "\n";
  out += std::string(kSeed) + std::to_string(dealing.seed) + "\n";
  out += std::string(kLevel) + std::to_string(game.level) + "\n";
  out += std::string(kStrict) + (dealing.strict ? "1" : "0") + "\n";
  out +=
      std::string(kDay) + (dealing.day ? std::to_string(*dealing.day) : std::string(kNone)) + "\n";
  out += std::string(kIdentity) + format_identity(dealing.identity) + "\n";
  out += std::string(kText) + (game.utf8 ? "utf-8" : "byte") + "\n";
  out += std::string(kColours) + (game.colours.empty() ? std::string(kNone) : game.colours) + "\n";
  out += std::string(kBegan) + format_utc(game.began) + "\n";
  return out;
}

std::string format_event(const GameEvent& event) {
  switch (event.kind) {
    case GameEvent::Kind::Move: {
      std::string line = std::string(kMove) + event.word;
      for (const Position position : event.positions.view()) line += " " + std::to_string(position);
      return line + " = " + std::to_string(event.points) + "\n";
    }
    case GameEvent::Kind::Pass:
      return std::string(kPassLine) + "\n";
    case GameEvent::Kind::Calibration:
      return std::string(kCalibration) + "\n";
    case GameEvent::Kind::Clear:
      return std::string(kClear) + "\n";
    case GameEvent::Kind::PastPasses:
      return std::string(kPastPasses) + (event.word == kPass ? " passo" : "") + "\n";
    case GameEvent::Kind::GiveUp:
      break;
  }
  return std::string(kGiveUp) + "\n";
}

std::string format_recorded() { return std::string(kRecorded) + "\n"; }

std::variant<Journal, std::string> parse_journal(std::string_view bytes, std::uint64_t rules) {
  if (bytes.empty()) return std::string("il file è vuoto");
  if (bytes.size() > kMaxJournalBytes) return std::string("è più grande di qualunque partita");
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
  // One reading of every line: the header's, then the events'.
  std::string_view header[kHeaderLines];
  Journal journal;
  while (const auto line = next_line()) {
    if (line->size() > kMaxJournalLine) {
      return "la riga " + std::to_string(number) + " è più lunga di qualunque mossa";
    }
    if (number <= kHeaderLines) {
      header[number - 1] = *line;
      if (number == 1) {
        // The format first: another one's header has other lines.
        const auto magic = field(*line, kMagic);
        const auto format = magic ? parse_number<int>(*magic) : std::nullopt;
        if (!format) return std::string("l'intestazione è illeggibile");
        if (*format != kJournalFormat) {
          return "è scritto nel formato " + std::to_string(*format) +
                 ", che questa versione non riprende";
        }
      }
      if (number < kHeaderLines) continue;
      if (!read_header(header, journal)) return std::string("l'intestazione è illeggibile");
      if (journal.rules != rules) {
        return std::string("viene da un programma con altre regole del gioco o altre parole");
      }
      if (auto why = way_disagrees(journal.game)) return std::move(*why);
      continue;
    }
    if (journal.recorded) return "la riga " + std::to_string(number) + " è illeggibile";
    if (*line == kRecorded) {
      journal.recorded = true;
      continue;
    }
    auto event = parse_event(*line);
    if (!event) return "la riga " + std::to_string(number) + " è illeggibile";
    journal.game.events.push_back(std::move(*event));
    if (journal.game.events.size() > kMaxJournalEvents) {
      return std::string("ha più mosse di qualunque partita");
    }
  }
  if (number < kHeaderLines) return std::string("l'intestazione è incompleta");
  return journal;
}

}  // namespace spiraletto
