// Whole games in process: a console that answers from a script, where an
// answer may also be worked out from the screen on display (a word found on
// the drawn Board, with its Positions), so a test reads like the game.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "console/console.h"
#include "game/board.h"
#include "game/random.h"
#include "game/tables.h"

namespace spiraletto::testing {

// What a player reads off a game screen: the letters in play with the
// Positions printed after them, and the moves already in the word lists.
struct ScreenView {
  std::vector<std::pair<char, Position>> letters;
  std::set<std::string, std::less<>> played;
};

inline ScreenView read_screen(std::string_view screen) {
  ScreenView view;
  constexpr std::string_view kTitle = "SPIRALETTO\n\n";
  std::size_t at = screen.find(kTitle);
  if (at == std::string_view::npos) return view;
  at += kTitle.size();
  for (int row = 0; row < kBoardSide; ++row) {
    const std::size_t end = screen.find('\n', at);
    const std::string_view line = screen.substr(at, end - at);
    for (int column = 0; column < kBoardSide; ++column) {
      const std::string_view cell = line.substr(1 + 6 * static_cast<std::size_t>(column), 6);
      if (is_upper_letter(cell[0]))
        view.letters.emplace_back(cell[0], std::stoi(std::string(cell.substr(2))));
    }
    at = end + 1;
  }
  for (const std::string_view list : {"\n PAROLE DEL GIOCATORE: ", "\n PAROLE DEL COMPUTER: "}) {
    const std::size_t start = screen.find(list) + list.size();
    std::string_view words = screen.substr(start, screen.find('\n', start) - start);
    while (!words.empty()) {
      const std::size_t blank = std::min(words.find(' '), words.size());
      if (blank > 0) view.played.emplace(words.substr(0, blank));
      words.remove_prefix(std::min(blank + 1, words.size()));
    }
  }
  return view;
}

// The first Dictionary entry (so one of the shortest) that the letters in
// view spell and that nobody has played, as the two answers that play it:
// the word, then its Positions.  Empty when there is none.
inline std::vector<std::string> first_playable_word(const ScreenView& view) {
  for (int index = 0; index < kDictionarySize; ++index) {
    const std::string_view word = dictionary_entry(index);
    if (view.played.contains(word)) continue;
    std::vector<bool> used(view.letters.size());
    std::string positions;
    bool spelled = true;
    for (const char letter : word) {
      std::size_t i = 0;
      while (i < view.letters.size() && (used[i] || view.letters[i].first != letter)) ++i;
      if (i == view.letters.size()) {
        spelled = false;
        break;
      }
      used[i] = true;
      positions += (positions.empty() ? "" : " ") + std::to_string(view.letters[i].second);
    }
    if (spelled) return {std::string(word), positions};
  }
  return {};
}

// Answer lines for a test console, some of them worked out from the screen
// on display only when they are due.
class ScreenAnswers {
 public:
  using Reply = std::function<std::vector<std::string>(std::string_view screen)>;

  void answer(std::string line) { answers_.emplace_back(std::move(line)); }
  void answer(Reply reply) { answers_.emplace_back(std::move(reply)); }
  void answers(std::initializer_list<std::string_view> lines) {
    for (const std::string_view line : lines) answer(std::string(line));
  }
  std::size_t answers_left() const { return answers_.size(); }

 protected:
  // The next line, with `screen` the screen now on display; nullopt when
  // none is left.
  std::optional<std::string> next_answer(std::string_view screen) {
    while (!answers_.empty() && std::holds_alternative<Reply>(answers_.front())) {
      const Reply reply = std::get<Reply>(std::move(answers_.front()));
      answers_.pop_front();
      const std::vector<std::string> lines = reply(screen);
      for (auto line = lines.rbegin(); line != lines.rend(); ++line) answers_.emplace_front(*line);
    }
    if (answers_.empty()) return std::nullopt;
    std::string line = std::get<std::string>(std::move(answers_.front()));
    answers_.pop_front();
    return line;
  }

 private:
  std::deque<std::variant<std::string, Reply>> answers_;
};

class GameConsole final : public Console, public ScreenAnswers {
 public:
  // The answers that take a new game through the colour menu (option 3) and
  // the main menu to `level`.
  void choose(int level) { answers({"3", "s", "", std::to_string(level)}); }
  // The intro's key, then `choose`.
  void start(int level) {
    answer("");
    choose(level);
  }
  // Plays the first playable word of the Board on display.
  void play_a_word() {
    answer([](std::string_view screen) { return first_playable_word(read_screen(screen)); });
  }

  const std::string& transcript() const { return transcript_; }
  // What had been written at each flush.
  const std::vector<std::string>& flushed() const { return flushed_; }
  void flush() override { flushed_.push_back(transcript_); }
  std::string_view screen() const { return std::string_view(transcript_).substr(last_clear_); }
  // The notices, kept out of the transcript as plain mode keeps them off stdout.
  const std::vector<std::string>& notices() const { return notices_; }
  void notice(std::string_view text) override { notices_.emplace_back(text); }
  void notice_before_clear(std::string_view text) override { notice(text); }
  // The last line handed over to stand on the shell's screen after the program.
  const std::string& exit_line() const { return exit_line_; }
  void leave_on_exit(std::string_view line) override { exit_line_ = line; }
  // Takes the extras of terminal mode (off by default, as in plain mode).
  void set_shows_extras(bool shows) { shows_extras_ = shows; }
  bool shows_extras() const override { return shows_extras_; }
  int count(std::string_view text) const {
    int n = 0;
    for (std::size_t at = transcript_.find(text); at != std::string::npos;
         at = transcript_.find(text, at + 1))
      ++n;
    return n;
  }

  void write(std::string_view text) override { transcript_.append(text); }
  std::string read_line() override {
    std::optional<std::string> line = next_answer(screen());
    if (!line) throw EndOfInput{};
    return std::move(*line);
  }
  void clear_screen() override { last_clear_ = transcript_.size(); }
  void set_colours(std::string_view) override {}
  void pause() override {
    write(kPausePrompt);
    read_line();
    write("\n");
  }

 private:
  std::string exit_line_;
  std::vector<std::string> flushed_;
  std::vector<std::string> notices_;
  std::string transcript_;
  std::size_t last_clear_ = 0;
  bool shows_extras_ = false;
};

// The game's generator for the Board fill (every draw of a row or column),
// but a dead end for the computer's search (every other draw gives n - 1), so
// that the computer finds nothing and passes.
class StarvedRandom final : public Random {
 public:
  void seed(unsigned seed) override { fill_.seed(seed); }
  int draw(int n) override { return n == kBoardSide ? fill_.draw(n) : n - 1; }

 private:
  GlibcRandom fill_;
};

inline constexpr unsigned kSeed = 20240501;

}  // namespace spiraletto::testing
