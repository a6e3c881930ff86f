#include <unistd.h>

#include <iostream>
#include <istream>
#include <ostream>

#include "console/console.h"

namespace spiraletto {

namespace {

// Reads one line, dropping "\n" and a "\r" right before it. Gives false when
// the stream had nothing left at all.
bool read_one_line(std::istream& in, std::string& line) {
  line.clear();
  if (!std::getline(in, line)) {
    if (line.empty()) return false;  // nothing read: end of input
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace

// A terminal on standard error gets the text in its visible form, as the
// game's own screen does; anything else gets it exactly.
void Console::notice(std::string_view text) {
  flush();
  const std::string shown =
      ::isatty(STDERR_FILENO) == 1 ? shown_from_outside(text) : std::string(text);
  std::cerr << kProgramName << ": " << shown << '\n' << std::flush;
}

void Console::notice_before_clear(std::string_view text) {
  notice(text);
  if (::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1) pause();
}

void StreamConsole::write(std::string_view text) {
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string StreamConsole::read_line() {
  out_.flush();
  std::string line;
  if (!read_one_line(in_, line)) throw EndOfInput{};
  return line;
}

void StreamConsole::flush() { out_.flush(); }

void StreamConsole::pause() {
  write(kPausePrompt);
  out_.flush();
  std::string line;
  if (!read_one_line(in_, line)) throw EndOfInput{};
  write("\n");
}

ScriptedConsole::ScriptedConsole(std::vector<std::string> answers)
    : answers_(std::make_move_iterator(answers.begin()), std::make_move_iterator(answers.end())) {}

std::string_view ScriptedConsole::since_last_clear() const {
  return std::string_view(transcript_).substr(last_clear_);
}

void ScriptedConsole::write(std::string_view text) { transcript_.append(text); }

std::string ScriptedConsole::read_line() {
  if (answers_.empty()) throw EndOfInput{};
  std::string line = std::move(answers_.front());
  answers_.pop_front();
  return line;
}

void ScriptedConsole::clear_screen() {
  controls_.emplace_back("<clear>");
  last_clear_ = transcript_.size();
}

void ScriptedConsole::set_colours(std::string_view code) {
  controls_.push_back("<colours " + std::string(code) + ">");
}

void ScriptedConsole::pause() {
  write(kPausePrompt);
  if (answers_.empty()) throw EndOfInput{};
  answers_.pop_front();
  write("\n");
}

}  // namespace spiraletto
