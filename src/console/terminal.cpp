/*
 * Builds the control sequences and notices meant for the terminal, interprets its replies and cuts
 * input into lines. The functions for colours, screen changes and window size work only on their
 * arguments and return text or a verdict, leaving the writing to the caller. FdLineReader alone
 * touches a descriptor and keeps state between calls: the bytes read but not yet returned, and
 * whether input has ended.
 */
#include "console/terminal.h"

#include <errno.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>

namespace spiraletto::terminal {

namespace {

// Anything that is not a hexadecimal digit counts as 0, so the result stays within 0 to 15 and can
// index kPalette unchecked.
int palette_index(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return 0;
}

constexpr std::array<std::string_view, 16> kPalette = {
    "#000000", "#000080", "#008000", "#008080", "#800000", "#800080", "#808000", "#C0C0C0",
    "#808080", "#0000FF", "#00FF00", "#00FFFF", "#FF0000", "#FF00FF", "#FFFF00", "#FFFFFF"};

// The ANSI colour number (0-7) and brightness of each palette digit: the
// palette counts blue as 1 and red as 4, ANSI the other way round.
constexpr std::array<int, 8> kAnsiOf = {0, 4, 2, 6, 1, 5, 3, 7};

// `base` is 30 for text, 40 for background; bright colours lie 60 higher. 'B' with base 30: index
// 11, bright, kAnsiOf[3] = 6, so 30 + 60 + 6 = 96.
std::string sgr_number(char digit, int base) {
  const int index = palette_index(digit);
  const int bright = index >= 8 ? 60 : 0;
  return std::to_string(base + bright + kAnsiOf[static_cast<std::size_t>(index % 8)]);
}

char background(std::string_view code) { return code.empty() ? '0' : code[0]; }
char foreground(std::string_view code) { return code.size() < 2 ? '0' : code[1]; }

}  // namespace

std::string_view palette_rgb(char digit) {
  return kPalette[static_cast<std::size_t>(palette_index(digit))];
}

// Changes the terminal's default background (11) and text (10); the closing reset makes the text
// that follows use those defaults.
std::string dynamic_colours(std::string_view code) {
  std::string out = "\x1b]11;";
  out += palette_rgb(background(code));
  out += "\x1b\\\x1b]10;";
  out += palette_rgb(foreground(code));
  out += "\x1b\\\x1b[0m";
  return out;
}

std::string sgr_colours(std::string_view code) {
  return "\x1b[0;" + sgr_number(background(code), 40) + ";" + sgr_number(foreground(code), 30) +
         "m";
}

// Redefines entries 0 and 7, the Linux console's default background and text, so plain text after
// the reset shows the pair.
std::string linux_palette_colours(std::string_view code) {
  // ESC ] P n rrggbb: n the palette entry, then its colour without '#'.
  std::string out = "\x1b]P0";
  out += palette_rgb(background(code)).substr(1);
  out += "\x1b]P7";
  out += palette_rgb(foreground(code)).substr(1);
  out += "\x1b[0m";
  return out;
}

bool escapes_wanted(bool stdout_is_terminal, const char* term) {
  return stdout_is_terminal && term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

ProbeReply classify_probe_reply(std::string_view replies) {
  // The device attributes answer: ESC [ ? parameters c.
  const std::size_t start = replies.find("\x1b[?");
  if (start == std::string_view::npos) return ProbeReply::Incomplete;
  // Searched only after the introducer: a colour reply standing before it may contain a
  // hexadecimal 'c', which would be taken for the end.
  const std::size_t end = replies.find('c', start + 3);
  if (end == std::string_view::npos) return ProbeReply::Incomplete;
  return replies.substr(0, start).find("\x1b]11;") != std::string_view::npos
             ? ProbeReply::DynamicColours
             : ProbeReply::NoDynamicColours;
}

bool size_notice_due(WindowSize present, WindowSize needed, std::optional<WindowSize> accepted) {
  if (present.columns <= 0 || present.rows <= 0) return false;  // unknown: never block
  if (present.columns >= needed.columns && present.rows >= needed.rows) return false;
  // Acceptance holds for that exact size: after accepting 90 x 30, a change to 91 x 30 that is
  // still too small brings the notice back.
  return present != accepted;
}

std::string size_notice(WindowSize present, WindowSize needed) {
  const auto size = [](WindowSize s) {
    return std::to_string(s.columns) + " colonne x " + std::to_string(s.rows) + " righe";
  };
  // The sizes first: a window too small for the rest still shows them.
  return "\n Dimensioni della finestra:  " + size(present) +
         "\n Dimensioni necessarie:      " + size(needed) +
         "\n\n LA FINESTRA È TROPPO PICCOLA PER IL TABELLONE DEL GIOCO."
         "\n\n Ingrandisci la finestra (o massimizzala), oppure rimpicciolisci"
         "\n il carattere: in molti terminali con Ctrl e il tasto meno (Ctrl+-)."
         "\n Il tabellone comparirà appena la finestra sarà abbastanza grande."
         "\n\n Premi un tasto per giocare comunque. ";
}

std::string leaving_text(std::string_view colour_reset) {
  std::string out(colour_reset);
  out += kPasteOff;
  out += kMouseOff;
  // Sent before the alternate screen is left, as this sequence also moves the cursor to the top
  // corner.
  out += "\x1b[r";  // the whole window scrolls again
  out += kAltScreenOff;
  return out;
}

std::string resuming_text(std::string_view colours, bool reading_line, bool pointing) {
  std::string out(kAltScreenOn);
  out += colours;
  if (reading_line) out += kPasteOn;
  if (pointing) out += kMouseOn;
  return out;
}

// The first `searched` bytes are known to hold no '\n'. "ab\r\ncd" gives "ab" and leaves "cd";
// without a '\n' the buffer is untouched.
std::optional<std::string> take_line(std::string& buffer, std::size_t searched) {
  const std::size_t end = buffer.find('\n', searched);
  if (end == std::string::npos) return std::nullopt;
  std::string line = buffer.substr(0, end);
  buffer.erase(0, end + 1);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::optional<std::string> FdLineReader::next() {
  std::size_t searched = 0;
  for (;;) {
    // Buffered lines go first, since one read may bring several.
    if (std::optional<std::string> line = take_line(buffer_, searched)) return line;
    searched = buffer_.size();
    if (!ended_) {
      char chunk[4096];
      const ssize_t got = ::read(fd_, chunk, sizeof chunk);
      if (got > 0) {
        buffer_.append(chunk, static_cast<std::size_t>(got));
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      ended_ = true;  // end of input, or an error that ends it as well
    }
    // Text after the last '\n' still counts as a line, once; later calls end here without reading
    // again.
    if (buffer_.empty()) return std::nullopt;
    std::string line = std::move(buffer_);
    buffer_.clear();
    if (line.back() == '\r') line.pop_back();
    return line;
  }
}

}  // namespace spiraletto::terminal
