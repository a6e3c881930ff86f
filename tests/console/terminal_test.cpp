/*
 * Pins down the exact bytes that set, reset and restore a terminal's colours and modes, and the
 * decisions around them. The sequence builders, the probe classifier and the window-size rules
 * take plain values and return results, so they are compared directly, with no terminal needed.
 * Only the line reader needs a real descriptor, which a helper supplies from a temporary file.
 */
#include "console/terminal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace spiraletto::terminal {
namespace {

TEST(TerminalSequences, DynamicColoursSetBackgroundThenTextThenReset) {
  // The first digit is the background (OSC 11), the second the text (OSC 10): 0 gives #000000, B
  // gives #00FFFF.
  EXPECT_EQ(dynamic_colours("0B"), "\x1b]11;#000000\x1b\\\x1b]10;#00FFFF\x1b\\\x1b[0m");
  EXPECT_EQ(dynamic_colours("F0"), "\x1b]11;#FFFFFF\x1b\\\x1b]10;#000000\x1b\\\x1b[0m");
  EXPECT_EQ(dynamic_colours("1E"), "\x1b]11;#000080\x1b\\\x1b]10;#FFFF00\x1b\\\x1b[0m");
}

TEST(TerminalSequences, PaletteDigitsHaveTheirRgb) {
  const std::string digits = "0123456789ABCDEF";
  const std::vector<std::string> rgb = {
      "#000000", "#000080", "#008000", "#008080", "#800000", "#800080", "#808000", "#C0C0C0",
      "#808080", "#0000FF", "#00FF00", "#00FFFF", "#FF0000", "#FF00FF", "#FFFF00", "#FFFFFF"};
  // The digit's value is the index into rgb, so the order of that list matters.
  for (std::size_t i = 0; i < digits.size(); ++i) EXPECT_EQ(palette_rgb(digits[i]), rgb[i]);
  EXPECT_EQ(palette_rgb('c'), "#FF0000");
}

TEST(TerminalSequences, SgrFallbackMapsThePaletteOntoAnsiColours) {
  // Palette blue (1) is ANSI 4, palette red (4) ANSI 1; digits 8-F are bright.
  EXPECT_EQ(sgr_colours("1E"), "\x1b[0;44;93m");
  // ANSI swaps the red and blue bits of the palette. B is 8 + 3, and 3 (blue and green) becomes 6,
  // so bright text is 90 + 6 = 96.
  EXPECT_EQ(sgr_colours("0B"), "\x1b[0;40;96m");
  EXPECT_EQ(sgr_colours("F0"), "\x1b[0;107;30m");
  EXPECT_EQ(sgr_colours("4C"), "\x1b[0;41;91m");
  EXPECT_EQ(sgr_colours("67"), "\x1b[0;43;37m");
  EXPECT_EQ(sgr_colours("38"), "\x1b[0;46;90m");
}

TEST(TerminalSequences, LinuxConsoleRedefinesDefaultPaletteEntries) {
  // The console's own form is P, one entry digit and six RGB digits, with no terminator. Entries 0
  // and 7 are the default background and text, so the closing reset brings up the new colours.
  EXPECT_EQ(linux_palette_colours("1F"), "\x1b]P0000080\x1b]P7FFFFFF\x1b[0m");
}

TEST(TerminalSequences, EscapesNeedATerminalAndAUsefulTerm) {
  EXPECT_TRUE(escapes_wanted(true, "xterm-256color"));
  EXPECT_TRUE(escapes_wanted(true, "linux"));
  EXPECT_FALSE(escapes_wanted(true, "dumb"));
  EXPECT_FALSE(escapes_wanted(true, ""));
  EXPECT_FALSE(escapes_wanted(true, nullptr));
  EXPECT_FALSE(escapes_wanted(false, "xterm"));
}

TEST(TerminalSequences, ProbeWaitsForDeviceAttributes) {
  const std::string colour = "\x1b]11;rgb:0000/0000/0000\x1b\\";
  const std::string attributes = "\x1b[?1;2c";
  EXPECT_EQ(classify_probe_reply(""), ProbeReply::Incomplete);
  // A colour reply alone does not settle it: the device attributes, up to their final c, mark the
  // end of the answers.
  EXPECT_EQ(classify_probe_reply(colour), ProbeReply::Incomplete);
  EXPECT_EQ(classify_probe_reply(colour + "\x1b[?1;2"), ProbeReply::Incomplete);
  EXPECT_EQ(classify_probe_reply(colour + attributes), ProbeReply::DynamicColours);
  // BEL may end the colour reply instead of ESC and a backslash.
  EXPECT_EQ(classify_probe_reply("\x1b]11;rgb:0000/0000/0000\a" + attributes),
            ProbeReply::DynamicColours);
  EXPECT_EQ(classify_probe_reply(attributes), ProbeReply::NoDynamicColours);
  EXPECT_EQ(classify_probe_reply("\x1b[?6c"), ProbeReply::NoDynamicColours);
}

TEST(WindowSizeGuard, NoticeIsDueOnlyForAKnownTooSmallWindowNotAccepted) {
  const WindowSize needed{151, 43};
  struct Case {
    WindowSize present;
    std::optional<WindowSize> accepted;
    bool due;
  };
  // Either side too short is enough, as 150 columns against 151. A zero means an unknown size and
  // silences the notice. Accepting 120 x 30 covers that size, but not 100 x 30.
  const std::vector<Case> cases = {
      {{120, 30}, std::nullopt, true},  {{150, 50}, std::nullopt, true},
      {{200, 42}, std::nullopt, true},  {{151, 43}, std::nullopt, false},
      {{160, 50}, std::nullopt, false}, {{0, 0}, std::nullopt, false},
      {{80, 0}, std::nullopt, false},   {{0, 24}, std::nullopt, false},
      {{120, 30}, {{120, 30}}, false},  {{100, 30}, {{120, 30}}, true},
      {{160, 50}, {{120, 30}}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(size_notice_due(c.present, needed, c.accepted), c.due)
        << c.present.columns << " x " << c.present.rows;
  }
}

TEST(WindowSizeGuard, NoticeNamesBothSizesInLinesAnyWindowShowsWhole) {
  const std::string notice = size_notice({120, 30}, {151, 43});
  EXPECT_NE(notice.find("120 colonne x 30 righe"), std::string::npos);
  EXPECT_NE(notice.find("151 colonne x 43 righe"), std::string::npos);
  std::size_t start = 0;
  int lines = 0;
  for (std::size_t end = 0; end != std::string::npos; start = end + 1, ++lines) {
    end = notice.find('\n', start);
    // On the last line end is npos, and substr clamps the huge length to what is left. Sizes are
    // bytes, so an accented UTF-8 letter counts more than once.
    EXPECT_LE(std::string_view(notice).substr(start, end - start).size(), 72U);
  }
  EXPECT_LE(lines, 20) << "it fits a window of 80 x 24";
}

TEST(TerminalSequences, EveryWayOutGivesTheShellsScreenBackWithPasteOff) {
  // Paste and mouse modes go off and the scroll region is reset before the alternate screen is
  // left.
  EXPECT_EQ(leaving_text(""), "\x1b[?2004l\x1b[?1006l\x1b[?1000l\x1b[r\x1b[?1049l");
  EXPECT_EQ(leaving_text(kRestoreColours),
            std::string(kRestoreColours) + "\x1b[?2004l\x1b[?1006l\x1b[?1000l\x1b[r\x1b[?1049l");
  EXPECT_EQ(resuming_text("C", false), "\x1b[?1049hC");
  EXPECT_EQ(resuming_text("C", true), "\x1b[?1049hC\x1b[?2004h") << "a line is being read";
  EXPECT_EQ(resuming_text("C", true, true), "\x1b[?1049hC\x1b[?2004h\x1b[?1000h\x1b[?1006h")
      << "a prompt that takes clicks waits";
}

// Lines read from a file holding `input`, until the end of input.
std::vector<std::string> lines_of(const std::string& input) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  const int fd = ::fileno(file);
  // Writing through the descriptor bypasses stdio's buffer, so the bytes are there once the offset
  // is rewound.
  EXPECT_EQ(::write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::lseek(fd, 0, SEEK_SET);
  FdLineReader reader(fd);
  std::vector<std::string> lines;
  while (auto line = reader.next()) lines.push_back(*line);
  EXPECT_FALSE(reader.next().has_value()) << "the end stays the end";
  std::fclose(file);
  return lines;
}

TEST(FdLineReader, FollowsThePlainLineRules) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(lines_of(""), Lines{});
  EXPECT_EQ(lines_of("\n"), Lines{""});
  // An unterminated last line still counts, while a final newline adds no empty line.
  EXPECT_EQ(lines_of("a\nb"), (Lines{"a", "b"}));
  EXPECT_EQ(lines_of("a\r\n\r\n"), (Lines{"a", ""}));
  EXPECT_EQ(lines_of("a\rb\n"), Lines{"a\rb"}) << "a lone \\r is part of the line";
  EXPECT_EQ(lines_of("   \n\t x \n"), (Lines{"   ", "\t x "}));
  // The explicit lengths keep the NUL byte, where a plain literal would stop.
  EXPECT_EQ(lines_of(std::string("\xe8\x00\xff\n", 4)), Lines{std::string("\xe8\x00\xff", 3)});
  const std::string long_line(100000, 'Q');
  EXPECT_EQ(lines_of(long_line + "\nZ\n"), (Lines{long_line, "Z"}));
}

}  // namespace
}  // namespace spiraletto::terminal
