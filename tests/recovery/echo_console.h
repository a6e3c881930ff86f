// A console that shows what a terminal would: the answers echoed after their
// prompts, the key of a pause taken from the answers.  At every read it can
// look at the game (through `at_read`), so a test can compare the screen and
// the state at any answer.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "console/console.h"

namespace spiraletto::testing {

inline std::string without_bells(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c != '\a') out += c;
  }
  return out;
}

class EchoConsole final : public Console {
 public:
  using Reply = std::function<std::vector<std::string>(std::string_view screen)>;

  void answer(std::string line) { answers_.emplace_back(std::move(line)); }
  void answer(Reply reply) { answers_.emplace_back(std::move(reply)); }
  void answers(std::initializer_list<std::string_view> lines) {
    for (const std::string_view line : lines) answer(std::string(line));
  }

  // Runs before every read and pause, once the prompt stands.
  std::function<void()> at_read;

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

 private:
  std::string next() {
    while (!answers_.empty() && std::holds_alternative<Reply>(answers_.front())) {
      const Reply reply = std::get<Reply>(std::move(answers_.front()));
      answers_.pop_front();
      const std::vector<std::string> lines = reply(screen());
      for (auto line = lines.rbegin(); line != lines.rend(); ++line) answers_.emplace_front(*line);
    }
    if (answers_.empty()) throw EndOfInput{};
    if (at_read) at_read();
    ++reads_;
    std::string line = std::get<std::string>(std::move(answers_.front()));
    answers_.pop_front();
    return line;
  }

  std::deque<std::variant<std::string, Reply>> answers_;
  std::string transcript_;
  std::size_t last_clear_ = 0;
  std::string colours_;
  std::vector<std::string> notices_;
  int reads_ = 0;
};

}  // namespace spiraletto::testing
