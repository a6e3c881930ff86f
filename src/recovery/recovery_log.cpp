// The recovery file's text: a header of four lines, then one line per answer.
//   spiraletto partita-in-corso 1
//   versione 1.1.0
//   seme 1700000000
//   inizio 2024-05-01T10:20:30Z
//   riga CASA          an answer line (a backslash and control bytes escaped)
//   tasto              the key of a pause

#include <charconv>
#include <cstdio>

#include "recovery/recovery.h"

namespace spiraletto {

namespace {

constexpr std::string_view kMagic = "spiraletto partita-in-corso ";
constexpr std::string_view kVersion = "versione ";
constexpr std::string_view kSeed = "seme ";
constexpr std::string_view kBegan = "inizio ";
constexpr std::string_view kLine = "riga ";
constexpr std::string_view kKey = "tasto";
constexpr int kHeaderLines = 4;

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
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The value after `key` on `line`, or nullopt when the line is another's.
std::optional<std::string_view> field(std::string_view line, std::string_view key) {
  if (!line.starts_with(key)) return std::nullopt;
  return line.substr(key.size());
}

}  // namespace

std::string format_recovery_header(const RecoveryHeader& header) {
  return std::string(kMagic) + std::to_string(header.format) + "\n" + std::string(kVersion) +
         header.program_version + "\n" + std::string(kSeed) + std::to_string(header.seed) + "\n" +
         std::string(kBegan) + format_utc(header.began) + "\n";
}

std::string format_answer(const Answer& answer) {
  if (answer.kind == Answer::Kind::Key) return std::string(kKey) + "\n";
  return std::string(kLine) + escape(answer.text) + "\n";
}

std::variant<RecoveryLog, std::string> parse_recovery(std::string_view bytes,
                                                      std::string_view program_version) {
  if (bytes.empty()) return std::string("il file è vuoto");
  std::vector<std::string_view> lines;
  for (std::size_t end = bytes.find('\n'); end != std::string_view::npos; end = bytes.find('\n')) {
    lines.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
  }
  // What is left after the last "\n" was cut short: it is dropped.
  if (lines.size() < kHeaderLines) return std::string("l'intestazione è incompleta");
  RecoveryLog log;
  const auto magic = field(lines[0], kMagic);
  const auto version = field(lines[1], kVersion);
  const auto seed_text = field(lines[2], kSeed);
  const auto began_text = field(lines[3], kBegan);
  const auto format = magic ? parse_number<int>(*magic) : std::nullopt;
  const auto seed = seed_text ? parse_number<unsigned>(*seed_text) : std::nullopt;
  const auto began = began_text ? parse_utc(*began_text) : std::nullopt;
  if (!format || !version || !seed || !began) return std::string("l'intestazione è illeggibile");
  if (*format != kRecoveryFormat) return std::string("è scritto in un altro formato");
  if (*version != program_version) {
    return "viene dalla versione " + std::string(*version) + " del programma";
  }
  log.header = {*format, std::string(*version), *seed, *began};
  for (std::size_t i = kHeaderLines; i < lines.size(); ++i) {
    if (lines[i] == kKey) {
      log.answers.push_back({Answer::Kind::Key, {}});
      continue;
    }
    const auto escaped = field(lines[i], kLine);
    const auto text = escaped ? unescape(*escaped) : std::nullopt;
    if (!text) return "la riga " + std::to_string(i + 1) + " è illeggibile";
    log.answers.push_back({Answer::Kind::Line, *text});
  }
  return log;
}

}  // namespace spiraletto
