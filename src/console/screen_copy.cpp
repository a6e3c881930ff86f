#include "console/screen_copy.h"

namespace spiraletto {

void ScreenCopy::add_answer(std::string_view line) {
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && c != '\t') {
      text_ += '^';
      text_ += static_cast<char>(byte + 0x40);
    } else if (byte == 0x7F) {
      text_ += "^?";
    } else {
      text_ += c;
    }
  }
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
