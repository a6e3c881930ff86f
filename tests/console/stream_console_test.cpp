/*
 * Feeds StreamConsole from a string stream and compares the lines it returns and the text it
 * writes. The helper calls read_line until EndOfInput is thrown, so an empty result means that not
 * even one line was there. The pause test checks output and end of input on one console.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"

namespace spiraletto {
namespace {

// Every line that read_line gives for `input`, until end of input.
std::vector<std::string> lines_of(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  StreamConsole console(in, out);
  std::vector<std::string> lines;
  for (;;) {
    try {
      lines.push_back(console.read_line());
    } catch (const EndOfInput&) {
      return lines;
    }
  }
}

TEST(StreamConsole, ReadsWholeLinesUnchanged) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(lines_of(""), Lines{});
  EXPECT_EQ(lines_of("\n"), Lines{""});
  EXPECT_EQ(lines_of("   \n"), Lines{"   "}) << "a line of blanks keeps its blanks";
  EXPECT_EQ(lines_of("a\nb"), (Lines{"a", "b"})) << "a last line without a line end counts";
  EXPECT_EQ(lines_of("07\r\n\r\n"), (Lines{"07", ""}));
  EXPECT_EQ(lines_of("a\rb\n"), Lines{"a\rb"}) << "a lone \\r is part of the line";
  // The explicit lengths keep the zero byte inside the strings; without them the text would end
  // there.
  EXPECT_EQ(lines_of(std::string("\xe8\x00\t c \n", 7)), Lines{std::string("\xe8\x00\t c ", 6)});
}

TEST(StreamConsole, PauseWritesItsPromptTakesALineThenEndsTheLine) {
  std::istringstream in("any answer\n");
  std::ostringstream out;
  StreamConsole console(in, out);
  console.write("\n ");
  console.clear_screen();
  console.set_colours("1F");
  console.pause();
  // Clearing and colouring add no bytes to the stream.
  EXPECT_EQ(out.str(), "\n " + std::string(kPausePrompt) + "\n");
  EXPECT_THROW(console.pause(), EndOfInput);
  EXPECT_THROW(console.read_line(), EndOfInput);
}

}  // namespace
}  // namespace spiraletto
