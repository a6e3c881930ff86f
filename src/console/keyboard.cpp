#include "console/keyboard.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <utility>

#include "console/screen_copy.h"
#include "console/terminal.h"
#include "console/typed_text.h"

namespace spiraletto {

namespace {

using Wake = TerminalInput::Wake;
using Route = KeyRouter::Route;

// Keys typed for the player, as the line editor takes them: to the end of
// the line, and one character back.
constexpr std::string_view kLineEnd = "\x05";
constexpr char kBackspace = '\x08';

// The Positions a line may hold at most, as typed (three digits and a
// blank each).
constexpr int kLongestTypedLine = 40;

// Free rows under the prompt, for the line as it wraps and the line shown
// under it: the screen scrolls now, if it must, rather than under the marks
// later.
std::string rows_under_prompt(int rows) {
  return std::string(static_cast<std::size_t>(rows), '\n') + "\x1b[" + std::to_string(rows) + "A";
}

// What a player reads where the line editor could not take bytes typed: the
// locale's encoding has no character for them.  In a UTF-8 locale they are
// no UTF-8 (a terminal set to another encoding); in any other, most likely
// an accented letter that the encoding lacks, which the Board lacks too.
std::string refused_bytes_notice(std::string_view refused) {
  const std::string bytes = visible_controls(refused, TextEncoding::Bytes);
  const char* codeset = ::nl_langinfo(CODESET);
  if (codeset != nullptr && std::string_view(codeset) == "UTF-8") {
    return "Caratteri non accettati (" + bytes +
           "): non sono testo UTF-8 valido; il terminale scrive in un'altra codifica?";
  }
  return "Caratteri non accettati (" + bytes +
         "): la codifica dei caratteri in uso (LC_CTYPE) non li ammette. Il tabellone non "
         "ha lettere accentate: scrivi la parola senza accento (per esempio CITTA); per "
         "vederle, avvia il gioco con un locale UTF-8, per esempio LANG=C.UTF-8.";
}

// Back to where the line the cursor stands on starts, also where it wrapped
// over several rows of the window: the editor writes it again from there,
// not a second copy under the first.
std::string to_line_start(std::string_view line) {
  const int columns = ScreenOutput::window().columns;
  const int width = columns_of(line);
  const int rows_up = columns > 0 && width > 0 ? (width - 1) / columns : 0;
  return rows_up > 0 ? "\r\x1b[" + std::to_string(rows_up) + "A" : "\r";
}

}  // namespace

Keyboard::Keyboard(TerminalModes& modes, ScreenOutput& output,
                   std::function<void()> editing_changed, bool mouse)
    : modes_(modes),
      output_(output),
      editing_changed_(std::move(editing_changed)),
      input_(STDIN_FILENO),
      mouse_(mouse) {
  // The editor writes its echo to standard output: only a terminal there.
  if (::isatty(STDOUT_FILENO) == 1) {
    std::setlocale(LC_CTYPE, "");  // else non-ASCII bytes are dropped
    editor_ = open_line_editor([this](wchar_t& c) { return next_editor_char(c); });
  }
}

Keyboard::~Keyboard() = default;

std::optional<std::string> Keyboard::read_line(const BoardPointer* pointer) {
  return editor_ ? read_edited_line(pointer) : read_typed_line();
}

// The editor assumes its line starts at column 0: go back there and let it
// write the text already on this line again, as its prompt.  The bell has
// rung already and must not ring again at every redraw.  While the line is
// read, a paste is marked, so that it stays text of this one line.
std::optional<std::string> Keyboard::read_edited_line(const BoardPointer* pointer) {
  const std::string prompt = without_bells(output_.last_line());
  if (pointer != nullptr && modes_.escapes()) start_pointing(*pointer);
  output_.emit(to_line_start(prompt));
  if (modes_.escapes()) output_.emit(terminal::kPasteOn);
  if (mouse_on_) output_.emit(terminal::kMouseOn);
  editing_ = true;
  editing_changed_();
  output_.flush();
  std::optional<std::string> line = editor_->read(prompt);
  editing_ = false;
  if (pointer_ != nullptr) stop_pointing();
  const std::string refused = keys_.line_done();
  if (modes_.escapes()) output_.emit(terminal::kPasteOff);
  editing_changed_();
  output_.flush();
  modes_.quiet();
  if (line && !refused.empty()) refused_notice_ = refused_bytes_notice(refused);
  return line;
}

// Gives the line editor its next character.  Between keys it draws the
// screen again when a signal or Ctrl-L asks for it.
bool Keyboard::next_editor_char(wchar_t& c) {
  for (;;) {
    if (keys_.take_char(c)) return true;
    if (!input_.bytes().empty()) {
      const Route route = keys_.sort(output_.size_notice_up());
      if (route == Route::GoOn) output_.accept_size();
      if (route == Route::GoOn || route == Route::Redraw) redraw_prompt();
      if (route == Route::Tab) tab();
      if (route == Route::Click) click(keys_.last_click());
      if (route != Route::More) continue;
    }
    // Every key typed so far has been taken: the marks follow the line.
    if (pointer_ != nullptr) repaint();
    switch (input_.wait_for_more()) {
      case Wake::Bytes:
        break;
      case Wake::Redraw:
        redraw_prompt();
        break;
      case Wake::Ended:
        return false;
    }
  }
}

// Without the line editor: the terminal's own line mode and echo while the
// line is typed.
std::optional<std::string> Keyboard::read_typed_line() {
  output_.flush();
  modes_.as_found();
  for (;;) {
    if (std::optional<std::string> line = terminal::take_line(input_.bytes())) {
      modes_.quiet();
      return line;
    }
    if (!wait_drawing()) {
      modes_.quiet();
      std::string last = std::exchange(input_.bytes(), {});
      if (last.empty()) return std::nullopt;
      return last;  // a last line without its end
    }
  }
}

void Keyboard::redraw_prompt() {
  if (!output_.redraw(true)) {
    if (pointer_ != nullptr) lay_out();  // the size notice stands: no mark on it
    return;
  }
  if (pointer_ != nullptr) {
    lay_out();
    output_.emit(rows_under_prompt(reserved_rows_));
    output_.flush();
  }
  editor_->redraw();
}

// ---- a prompt about the Board ------------------------------------------

// The clicks of the prompt before may start the line (the word spelt by
// clicks gives its Positions).
void Keyboard::start_pointing(const BoardPointer& pointer) {
  pointer_ = &pointer;
  mouse_on_ = mouse_;
  keys_.set_pointing(true);
  lay_out();
  output_.emit(rows_under_prompt(reserved_rows_));
  keys_.type(pointer.prefill(earlier_clicks_));
}

// The marks and the line under the prompt go with the prompt.
void Keyboard::stop_pointing() {
  std::fflush(stdout);
  std::string out;
  marks_.update({}, layout_, out);
  if (!preview_.empty()) out += line_under_prompt(preview_row_, "", columns_);
  if (mouse_on_) out += terminal::kMouseOff;
  output_.emit(out);
  output_.flush();
  mouse_on_ = false;
  pointer_ = nullptr;
  keys_.set_pointing(false);
  earlier_clicks_ = std::exchange(clicks_, {});
  tab_lines_.clear();
  preview_.clear();
  painted_line_.reset();
}

// Where the screen's text stands now, with rows kept under the prompt for
// the longest line and the line under it; nothing is marked on a screen
// just drawn.
void Keyboard::lay_out() {
  const terminal::WindowSize size = ScreenOutput::window();
  columns_ = size.columns;
  const int longest = columns_of(output_.last_line()) + kLongestTypedLine;
  reserved_rows_ = 1 + (columns_ > 0 ? longest / columns_ : 0);
  layout_ = ScreenLayout(output_.screen_text(), size.columns, size.rows, reserved_rows_,
                         output_.pinned_lines());
  // The line under the prompt stands under the longest line, as it wraps.
  preview_row_ = layout_.last_row() + reserved_rows_;
  marks_.forget();
  preview_.clear();
  painted_line_.reset();
}

// The marks and the line under the prompt for the line as it stands.  The
// line editor's own output goes first, so that its cursor is where the
// marks put it back.
void Keyboard::repaint() {
  if (output_.size_notice_up()) return;
  const std::string line = editor_->line();
  if (painted_line_ == line) return;
  painted_line_ = line;
  std::fflush(stdout);
  std::string out;
  marks_.update(shown_marks(pointer_->marks(line)), layout_, out);
  std::string preview = pointer_->preview(line);
  if (preview != preview_) {
    out += line_under_prompt(preview_row_, preview, columns_);
    preview_ = std::move(preview);
  }
  if (out.empty()) return;
  output_.emit(out);
  output_.flush();
}

// Tab: the first line the prompt offers, or, right after a Tab, the next.
void Keyboard::tab() {
  const std::string line = editor_->line();
  if (!tab_lines_.empty() && line == tab_lines_[tab_index_]) {
    tab_index_ = (tab_index_ + 1) % tab_lines_.size();
  } else {
    tab_lines_ = pointer_->tab_lines(line);
    tab_index_ = 0;
    if (tab_lines_.empty()) {
      ring();
      return;
    }
  }
  replace_line(tab_lines_[tab_index_]);
}

// A click types what the prompt makes of it at the end of the line; one
// that means nothing there rings the bell.
void Keyboard::click(const keys::MouseClick& at) {
  const std::optional<ScreenSpot> spot = pointer_spot(layout_.spot_at(at.row - 1, at.column - 1));
  const std::string line = editor_->line();
  const std::optional<std::string> text = spot ? pointer_->click(line, *spot) : std::nullopt;
  if (!text) {
    ring();
    return;
  }
  clicks_.push_back({*spot, editor_->line_characters()});
  keys_.type(kLineEnd);
  keys_.type(*text);
}

// The whole line replaced, as keys the editor takes: to its end, back over
// every character, then the new text.
void Keyboard::replace_line(std::string_view line) {
  keys_.type(kLineEnd);
  keys_.type(std::string(editor_->line_characters(), kBackspace));
  keys_.type(line);
}

// The Board may stand in another form than the full one, or lower down
// under a notice: the pointer speaks of the full form's spots, counted from
// the screen's first line, and the terminal shows the form standing.
std::optional<ScreenSpot> Keyboard::pointer_spot(std::optional<ScreenSpot> shown) const {
  const std::optional<BoardGrid> grid = output_.shown_grid();
  const std::optional<BoardGrid> full = output_.full_grid();
  if (!shown || !grid || !full) return shown;
  const std::optional<int> cell = grid_cell_at(*grid, *shown);
  if (!cell) return std::nullopt;
  return grid_cell_stretch(*full, *cell).at;
}

std::vector<ScreenMark> Keyboard::shown_marks(std::vector<ScreenMark> marks) const {
  const std::optional<BoardGrid> grid = output_.shown_grid();
  const std::optional<BoardGrid> full = output_.full_grid();
  if (!grid || !full) return marks;
  std::vector<ScreenMark> shown;
  shown.reserve(marks.size());
  for (const ScreenMark& mark : marks) {
    const std::optional<int> cell = grid_cell_at(*full, mark.at);
    if (!cell) continue;
    ScreenMark stretch = grid_cell_stretch(*grid, *cell);
    stretch.kind = mark.kind;
    shown.push_back(stretch);
  }
  return shown;
}

void Keyboard::ring() {
  output_.emit("\a");
  output_.flush();
}

// A key while the size notice stands goes on at that size and is not the
// pause's key.
bool Keyboard::wait_for_key() {
  output_.flush();
  for (;;) {
    if (!input_.bytes().empty()) {
      input_.take_key();
      if (!output_.size_notice_up()) return true;
      output_.accept_size();
      output_.redraw(false);
      continue;
    }
    if (!wait_drawing()) return false;
  }
}

// Waits for more input, drawing the screen again whenever a signal asks for
// it meanwhile.  False when input has ended.
bool Keyboard::wait_drawing() {
  for (;;) {
    switch (input_.wait_for_more()) {
      case Wake::Bytes:
        return true;
      case Wake::Redraw:
        output_.redraw(false);
        break;
      case Wake::Ended:
        return false;
    }
  }
}

// The notice stands, drawn again whenever the window's size changes or the
// program goes on after a suspend, until the window is large enough or a
// key is pressed.  The key's window size is remembered, so that the player
// is not asked again at every turn.
bool Keyboard::make_room(terminal::WindowSize needed) {
  for (;;) {
    if (!output_.too_small_for(needed)) return true;
    output_.show_size_notice(needed);
    const Wake wake = input_.bytes().empty() ? input_.wait_for_more() : Wake::Bytes;
    if (wake == Wake::Ended) return false;
    if (wake == Wake::Bytes) {
      input_.take_key();
      output_.accept_size();
      return true;
    }
  }
}

}  // namespace spiraletto
