// The console of a game that can be recovered: answers replayed with nothing
// drawn, then the live console, with every answer kept before it is used.

#include <utility>

#include "recovery/recovery.h"

namespace spiraletto {

void RecoveryConsole::replay(std::vector<Answer> answers, std::function<void()> at_cut) {
  pending_.assign(std::make_move_iterator(answers.begin()), std::make_move_iterator(answers.end()));
  at_cut_ = std::move(at_cut);
  replaying_ = true;
  fed_ = 0;
  copy_.clear();
  board_.reset();
  colours_.clear();
  colours_chosen_ = false;
  room_.reset();
}

void RecoveryConsole::abandon_replay() {
  pending_.clear();
  at_cut_ = nullptr;
  replaying_ = false;
  copy_.clear();
  board_.reset();
}

// The screen as it stood at the cut, then the live console from here on.
void RecoveryConsole::hand_over() {
  if (at_cut_) at_cut_();
  replaying_ = false;
  if (room_) live_.make_room(room_->first, room_->second);
  live_.clear_screen();
  if (colours_chosen_) {
    live_.set_chosen_colours(colours_);
  } else if (!colours_.empty()) {
    live_.set_colours(colours_);
  }
  const std::string& text = copy_.text();
  if (board_) {
    live_.write(without_bells(std::string_view(text).substr(0, board_begin_)));
    live_.write_board_screen(*board_);
    live_.write(
        without_bells(std::string_view(text).substr(board_begin_ + board_->full.text.size())));
  } else {
    live_.write(without_bells(text));
  }
  copy_.clear();
  board_.reset();
}

void RecoveryConsole::write_fitted(std::string_view text) {
  if (replaying_) {
    copy_.add(text);
  } else {
    live_.write_fitted(text);
  }
}

void RecoveryConsole::write_board_screen(const BoardScreen& screen) {
  if (!replaying_) {
    live_.write_board_screen(screen);
    return;
  }
  board_ = screen;
  board_begin_ = copy_.text().size();
  copy_.add(screen.full.text);
}

void RecoveryConsole::write(std::string_view text) {
  if (replaying_) {
    copy_.add(text);
  } else {
    live_.write(text);
  }
}

// The hook before a read, and at the cut the live console taking over, with
// the hook once more for the live side.
void RecoveryConsole::before_read() {
  if (at_read_) at_read_();
  if (replaying_ && pending_.empty()) {
    hand_over();
    if (at_read_) at_read_();
  }
}

TypedText RecoveryConsole::typed_text() const {
  TypedText form = live_.typed_text();
  if (encoding_) form.encoding = *encoding_;
  return form;
}

std::string RecoveryConsole::read_line() { return read_answer_line(nullptr); }

std::string RecoveryConsole::read_pointed_line(const BoardPointer& pointer) {
  return read_answer_line(&pointer);
}

// A line replayed, or read live (with `pointer` when the prompt is about the
// Board) and kept.
std::string RecoveryConsole::read_answer_line(const BoardPointer* pointer) {
  before_read();
  if (replaying_) {
    if (pending_.front().kind != Answer::Kind::Line) throw ReplayMismatch{};
    std::string line = std::move(pending_.front().text);
    pending_.pop_front();
    ++fed_;
    copy_.add_answer(line);
    return line;
  }
  std::string line = pointer != nullptr ? live_.read_pointed_line(*pointer) : live_.read_line();
  if (keep_) keep_({Answer::Kind::Line, line});
  return line;
}

void RecoveryConsole::pause() {
  before_read();
  if (replaying_) {
    if (pending_.front().kind != Answer::Kind::Key) throw ReplayMismatch{};
    pending_.pop_front();
    ++fed_;
    copy_.add(kPausePrompt);
    copy_.add("\n");
    return;
  }
  live_.pause();
  if (keep_) keep_({Answer::Kind::Key, {}});
}

void RecoveryConsole::clear_screen() {
  if (replaying_) {
    copy_.clear();
    board_.reset();
    return;
  }
  live_.clear_screen();
  if (pending_notice_) {
    live_.notice(*pending_notice_);
    pending_notice_.reset();
  }
}

void RecoveryConsole::set_colours(std::string_view code) {
  if (replaying_) {
    colours_ = code;
    colours_chosen_ = false;
  } else {
    live_.set_colours(code);
  }
}

void RecoveryConsole::set_chosen_colours(std::string_view code) {
  if (replaying_) {
    colours_ = code;
    colours_chosen_ = true;
  } else {
    live_.set_chosen_colours(code);
  }
}

// A replayed game never reaches its result: only the live game leaves a line.
void RecoveryConsole::leave_on_exit(std::string_view line) {
  if (!replaying_) live_.leave_on_exit(line);
}

void RecoveryConsole::flush() {
  if (!replaying_) live_.flush();
}

void RecoveryConsole::make_room(int columns, int rows) {
  if (replaying_) {
    room_ = {columns, rows};
  } else {
    live_.make_room(columns, rows);
  }
}

// A notice while replaying is one the game gave before it was cut short.
void RecoveryConsole::notice(std::string_view text) {
  if (!replaying_) live_.notice(text);
}

void RecoveryConsole::notice_before_clear(std::string_view text) {
  if (!replaying_) live_.notice_before_clear(text);
}

}  // namespace spiraletto
