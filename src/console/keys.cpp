#include "console/keys.h"

#include <algorithm>

namespace spiraletto::keys {

namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the UTF-8 character a lead byte starts; 1 for anything else.
std::size_t utf8_length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

std::size_t character_length(std::string_view input) {
  const std::size_t wanted = utf8_length(static_cast<unsigned char>(input[0]));
  for (std::size_t i = 1; i < wanted; ++i) {
    if (i == input.size()) return 0;  // the rest may still come
    if (!is_continuation(static_cast<unsigned char>(input[i]))) return 1;
  }
  return wanted;
}

// ESC [ parameters and intermediates (0x20-0x3F), then one final byte
// (0x40-0x7E).  A byte out of place ends a malformed sequence before it.
std::size_t csi_length(std::string_view input) {
  for (std::size_t i = 2; i < input.size(); ++i) {
    const auto byte = static_cast<unsigned char>(input[i]);
    if (byte >= 0x40 && byte <= 0x7E) return i + 1;
    if (byte < 0x20 || byte > 0x3F) return i;
  }
  return 0;
}

std::size_t escape_length(std::string_view input) {
  if (input.size() < 2) return 0;
  const char second = input[1];
  // A mouse report of the older form (ESC [ M and three bytes, from a
  // terminal without the SGR form) is one key, never text of the line.
  if (input.starts_with("\x1b[M")) return input.size() < 6 ? 0 : 6;
  if (second == '[') return csi_length(input);
  if (second == 'O') return input.size() < 3 ? 0 : 3;
  if (second == kEscape) return 1;  // a lone Esc, then another key
  const std::size_t rest = key_length(input.substr(1));
  return rest == 0 ? 0 : 1 + rest;
}

}  // namespace

std::size_t key_length(std::string_view input) {
  if (input.empty()) return 0;
  if (input[0] == kEscape) return escape_length(input);
  return character_length(input);
}

std::size_t cut_key_length(std::string_view input) {
  const std::size_t whole = key_length(input);
  if (whole != 0) return whole;
  return input[0] == kEscape ? input.size() : 1;
}

namespace {
constexpr std::string_view kMouseReportStart = "\x1b[<";
// Longer than any report (three numbers of a few digits each): what goes on
// past it is no report, so that a cut one is never waited for forever.
constexpr std::size_t kLongestMouseReport = 32;
}  // namespace

bool may_start_mouse_report(std::string_view cut) {
  return !cut.empty() && (kMouseReportStart.starts_with(cut) || cut.starts_with(kMouseReportStart));
}

MouseRest mouse_rest(std::string_view cut, std::string_view input) {
  if (!may_start_mouse_report(cut) || cut.size() > kLongestMouseReport) return {};
  const std::string_view lacking =
      kMouseReportStart.substr(std::min(cut.size(), kMouseReportStart.size()));
  if (!input.starts_with(lacking)) {
    // Its start may itself be cut again.
    if (!input.empty() && lacking.starts_with(input)) return {input.size(), input.size(), false};
    return {};
  }
  for (std::size_t i = lacking.size(); i < input.size(); ++i) {
    const char byte = input[i];
    if (byte == 'M' || byte == 'm') return {i + 1, lacking.size(), true};
    if ((byte < '0' || byte > '9') && byte != ';') return {};
  }
  return {input.size(), lacking.size(), false};
}

bool editor_binds(std::string_view sequence) {
  return std::any_of(std::begin(kEditorKeys), std::end(kEditorKeys),
                     [&](const EditorKey& key) { return key.sequence == sequence; });
}

std::string pasted_text(std::string_view piece, bool& after_cr) {
  std::string text;
  for (const char c : piece) {
    const bool was_cr = after_cr;
    after_cr = c == '\r';
    if (c == '\n' && was_cr) continue;  // "\r\n": one blank already
    if (c == '\r' || c == '\n') {
      text += ' ';
    } else if (c == kEscape) {
      text += kQuoteKey;
      text += c;
    } else if (c == '\t' || !(static_cast<unsigned char>(c) < 0x20 || c == 0x7F)) {
      text += c;
    }
  }
  return text;
}

std::size_t paste_end_prefix(std::string_view input) {
  const std::size_t longest = std::min(input.size(), kPasteEnd.size() - 1);
  for (std::size_t n = longest; n > 0; --n) {
    if (input.substr(input.size() - n) == kPasteEnd.substr(0, n)) return n;
  }
  return 0;
}

namespace {

constexpr std::string_view kMouseStart = "\x1b[<";

// The next number of a report and the byte after it; nullopt without one.
std::optional<int> report_number(std::string_view& rest) {
  int value = 0;
  std::size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') {
    if (digits == 5) return std::nullopt;  // no window is that large
    value = value * 10 + (rest[digits] - '0');
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  rest.remove_prefix(digits);
  return value;
}

}  // namespace

bool is_mouse_report(std::string_view key) {
  return key.size() > kMouseStart.size() && key.starts_with(kMouseStart) &&
         (key.back() == 'M' || key.back() == 'm');
}

std::optional<MouseClick> left_press(std::string_view key) {
  if (!is_mouse_report(key) || key.back() != 'M') return std::nullopt;
  std::string_view rest = key.substr(kMouseStart.size(), key.size() - kMouseStart.size() - 1);
  const std::optional<int> button = report_number(rest);
  if (!button || *button != 0 || !rest.starts_with(';')) return std::nullopt;
  rest.remove_prefix(1);
  const std::optional<int> column = report_number(rest);
  if (!column || !rest.starts_with(';')) return std::nullopt;
  rest.remove_prefix(1);
  const std::optional<int> row = report_number(rest);
  if (!row || !rest.empty() || *column < 1 || *row < 1) return std::nullopt;
  return MouseClick{*column, *row};
}

}  // namespace spiraletto::keys
