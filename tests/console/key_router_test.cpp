#include "console/key_router.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "console/terminal_input.h"

namespace spiraletto {
namespace {

using Route = KeyRouter::Route;

struct Routed {
  std::string text;  // what the editor is given, character by character
  std::vector<Route> routes;
  std::string refused;
};

// Each piece arrives as one read; every key in it is sorted, then the editor
// takes all it was given.  The locale is the C locale: only ASCII is a
// character there.
Routed route(const std::vector<std::string>& pieces, bool size_notice_up = false,
             bool pointing = false) {
  int pipe_fds[2];
  EXPECT_EQ(::pipe(pipe_fds), 0);
  Routed routed;
  {
    TerminalInput input(pipe_fds[0]);
    KeyRouter router(input);
    router.set_pointing(pointing);
    for (const std::string& piece : pieces) {
      EXPECT_EQ(::write(pipe_fds[1], piece.data(), piece.size()),
                static_cast<ssize_t>(piece.size()));
      EXPECT_EQ(input.wait_for_more(), TerminalInput::Wake::Bytes);
      while (!input.bytes().empty()) {
        const Route r = router.sort(size_notice_up);
        routed.routes.push_back(r);
        if (r == Route::More) break;
      }
    }
    for (wchar_t c = 0; router.take_char(c);) routed.text += static_cast<char>(c);
    routed.refused = router.line_done();
  }
  ::close(pipe_fds[0]);
  ::close(pipe_fds[1]);
  return routed;
}

TEST(KeyRouter, SortsTextKeysPastesAndQuotesForTheEditor) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"keys the editor has no use for are dropped", {"AB\x1b[5~\x1b[15~C\x1b[D"}, "ABC\x1b[D"},
      {"a paste is text, an Esc in it quoted",
       {"\x1b[200~A\x1b[31mB\r\nC\x1b[201~D"},
       "A\x16\x1b[31mB CD"},
      {"a paste's end marker cut between reads", {"\x1b[200~AB\x1b[20", "1~C"}, "ABC"},
      {"a Ctrl-L inside a paste is not a key", {"\x1b[200~A\x0c\x1b[201~"}, "A"},
      {"after Ctrl-V the next byte is text", {"\x16\x0c\x16", "\x1b"}, "\x16\x0c\x16\x1b"},
      {"a mouse report cut by a pause is dropped whole", {"\x1b[<0;", "20;3MA"}, "A"},
      {"a mouse report cut after its ESC [", {"\x1b[", "<0;20;3MA"}, "A"},
      {"a mouse report cut after its ESC", {"\x1b", "[<0;20;3MA"}, "A"},
      {"a mouse report cut in three", {"\x1b[<0;", "20;3", "MA"}, "A"},
      {"text after a lone Esc is text", {"\x1b", "[AB"}, "[AB"},
      {"a paste's last line break adds no blank", {"\x1b[200~CANE\r\n\x1b[201~"}, "CANE"},
      {"digits after another cut key are text", {"\x1b[1;", "20;3M"}, "20;3M"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(route(c.pieces).text, c.text);
  }
}

TEST(KeyRouter, CtrlLRedrawsAndAnyKeyGoesOnPastTheSizeNotice) {
  EXPECT_EQ(route({"A\x0c"}).routes, (std::vector<Route>{Route::Sorted, Route::Redraw}));
  const Routed past_notice = route({"x"}, true);
  EXPECT_EQ(past_notice.routes, std::vector<Route>{Route::GoOn});
  EXPECT_EQ(route({"\x1b[<0;20;3M"}, true, true).routes, std::vector<Route>{Route::Sorted})
      << "a click is not the key that plays on";
  EXPECT_EQ(past_notice.text, "");
}

// At a prompt about the Board, Tab and a press of the first button are the
// prompt's; a release, another button or a modified click does nothing.
// Elsewhere Tab is text and every mouse report is dropped.
TEST(KeyRouter, TabAndClicksGoToAPromptAboutTheBoard) {
  const std::string reports = "\x1b[<0;12;5M\x1b[<0;12;5m\x1b[<2;3;4M\x1b[<4;3;4M\x1b[<64;3;4M";
  const Routed pointing = route({"A\t" + reports}, false, true);
  EXPECT_EQ(pointing.routes,
            (std::vector<Route>{Route::Sorted, Route::Tab, Route::Click, Route::Sorted,
                                Route::Sorted, Route::Sorted, Route::Sorted}));
  EXPECT_EQ(pointing.text, "A");
  const Routed elsewhere = route({"A\t" + reports});
  EXPECT_EQ(elsewhere.text, "A\t");
  EXPECT_EQ(keys::left_press("\x1b[<0;12;5M")->column, 12);
  EXPECT_EQ(keys::left_press("\x1b[<0;12;5M")->row, 5);
  for (const char* bad : {"\x1b[<0;0;5M", "\x1b[<0;12M", "\x1b[<0;1;2;3M", "\x1b[<0;999999;1M",
                          "\x1b[M !!", "\x1b[<;1;1M"}) {
    EXPECT_EQ(keys::left_press(bad), std::nullopt) << bad;
  }
}

// A character that the locale refuses leaves a '?' in its place: the word
// is never cut into another (CITT).
TEST(KeyRouter, BytesTheLocaleRefusesAreKeptToBeToldOf) {
  const Routed routed = route({"CITT\xc3\x80"});
  EXPECT_EQ(routed.text, "CITT?");
  EXPECT_EQ(routed.refused, "\xc3\x80");
  const Routed between = route({"PER\xc3\x92 NO"});
  EXPECT_EQ(between.text, "PER? NO");
}

}  // namespace
}  // namespace spiraletto
