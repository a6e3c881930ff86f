// A console that shows what a terminal would: the answers echoed after their
// prompts, the key of a pause taken from the answers.  At every read it can
// look at the game (through `at_read`), so a test can compare the screen and
// the state at any answer.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../flow/game_fixture.h"
#include "console/console.h"
#include "console/screen_copy.h"

namespace spiraletto::testing {

class EchoConsole final : public Console, public ScreenAnswers {
 public:
  // Runs before every read and pause, once the prompt stands.
  std::function<void()> at_read;
  // How typed text is measured here, as a terminal in some locale would.
  TypedText form;

  const std::string& transcript() const { return transcript_; }
  std::string_view screen() const { return std::string_view(transcript_).substr(last_clear_); }
  std::size_t last_clear() const { return last_clear_; }
  const std::string& colours() const { return colours_; }
  const std::vector<std::string>& notices() const { return notices_; }
  int reads() const { return reads_; }

  void write(std::string_view text) override { transcript_.append(text); }
  std::string read_line() override {
    std::string line = next();
    transcript_ += line;
    transcript_ += '\n';
    return line;
  }
  void clear_screen() override { last_clear_ = transcript_.size(); }
  void set_colours(std::string_view code) override { colours_ = code; }
  void pause() override {
    write(kPausePrompt);
    next();
    write("\n");
  }
  void notice(std::string_view text) override { notices_.emplace_back(text); }
  TypedText typed_text() const override { return form; }
  void notice_before_clear(std::string_view text) override { notice(text); }

 private:
  std::string next() {
    // The reply is worked out before the test looks at the game, as it was.
    std::optional<std::string> line = next_answer(screen());
    if (!line) throw EndOfInput{};
    if (at_read) at_read();
    ++reads_;
    return std::move(*line);
  }

  std::string transcript_;
  std::size_t last_clear_ = 0;
  std::string colours_;
  std::vector<std::string> notices_;
  int reads_ = 0;
};

}  // namespace spiraletto::testing
