#include "console/screen_copy.h"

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

}  // namespace spiraletto
