#include "console/screen_copy.h"

#include <algorithm>

namespace spiraletto {

// A Tab stands as the editor drew it, as blanks up to the next tab stop,
// which the terminal does again when it is written as it is.
void ScreenCopy::add_answer(std::string_view line, TextEncoding encoding) {
  for (std::size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t')) {
    text_ += visible_controls(line.substr(0, tab), encoding);
    text_ += '\t';
    line.remove_prefix(tab + 1);
  }
  text_ += visible_controls(line, encoding);
  text_ += '\n';
}

std::string_view ScreenCopy::last_line() const {
  const std::size_t line_break = text_.rfind('\n');
  if (line_break == std::string::npos) return text_;
  return std::string_view(text_).substr(line_break + 1);
}

std::string_view ScreenCopy::above_last_line() const {
  const std::size_t line_break = text_.rfind('\n');
  if (line_break == std::string::npos) return {};
  return std::string_view(text_).substr(0, line_break + 1);
}

std::string without_bells(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c != '\a') out += c;
  }
  return out;
}

int columns_of(std::string_view text) {
  int width = 0;
  for (const char byte : text) {
    const auto b = static_cast<unsigned char>(byte);
    if ((b & 0xC0) != 0x80 && b >= 0x20) ++width;
  }
  return width;
}

namespace {

// One line broken at blanks; the line's own first blanks are kept.
void append_wrapped_line(std::string& out, std::string_view line, int columns) {
  bool broken = false;
  while (columns_of(line) > columns) {
    // The last blank that leaves the part before it within the line.
    std::size_t cut = std::string_view::npos;
    for (std::size_t i = 1; i < line.size(); ++i) {
      if (line[i] == ' ' && line[i - 1] != ' ' && columns_of(line.substr(0, i)) <= columns) cut = i;
    }
    if (cut == std::string_view::npos) {  // a word wider than a line: whole on its own
      for (std::size_t i = 1; i < line.size() && cut == std::string_view::npos; ++i) {
        if (line[i] == ' ' && line[i - 1] != ' ') cut = i;
      }
    }
    if (cut == std::string_view::npos) break;
    out.append(line.substr(0, cut));
    out += "\n ";
    line.remove_prefix(cut + 1);
    const std::size_t word = line.find_first_not_of(' ');
    if (word == std::string_view::npos) {
      out.append(line);  // the blank that ends a prompt
      return;
    }
    line.remove_prefix(word);
    if (!broken) columns = std::max(1, columns - 1);  // after the blank it goes on from
    broken = true;
  }
  out.append(line);
}

}  // namespace

std::string wrapped_at_words(std::string_view text, int columns) {
  if (columns <= 1) return std::string(text);
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    append_wrapped_line(out, text.substr(start, end == std::string_view::npos ? end : end - start),
                        columns - 1);
    if (end == std::string_view::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace spiraletto
