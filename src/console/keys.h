// What the player's keys are, byte by byte: where one key ends (a pause
// takes exactly one), which escape sequences the line editor has a use for,
// and how a pasted block becomes text of the line.  Pure: no terminal needed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace spiraletto::keys {

// The markers a terminal puts around pasted text while bracketed paste is on.
inline constexpr std::string_view kPasteStart = "\x1b[200~";
inline constexpr std::string_view kPasteEnd = "\x1b[201~";
// Ctrl-L: draw the whole screen again.
inline constexpr char kRedrawKey = '\x0c';
inline constexpr char kEscape = '\x1b';
// The line editor's quoted insert (Ctrl-V): the byte after it is text.
inline constexpr char kQuoteKey = '\x16';

// How many bytes the first key of `input` takes: one byte, one UTF-8
// character, ESC and one key (Alt), or a whole CSI (ESC [ ... final byte) or
// SS3 (ESC O x) sequence.  0 while the key may still be incomplete (ESC
// alone, a cut sequence or character): more bytes may follow.
std::size_t key_length(std::string_view input);

// The first key once no more bytes are coming: a cut sequence is one key as
// it stands, a cut UTF-8 character's first byte is one.  `input` not empty.
std::size_t cut_key_length(std::string_view input);

// Whether a key cut short may be the start of a mouse report (ESC, ESC [,
// or ESC [ < and part of its numbers), whose rest may still come.
bool may_start_mouse_report(std::string_view cut);

// What of the front of `input` goes on the mouse report that `cut` began:
// what its start still lacks, then digits and ";" up to an M or an m, so
// that the whole report is dropped.  `length` 0: `input` does not go on so.
// `numbers`: where the numbers begin in it.  `ended` false: all of `input`
// goes on the report, whose end is still to come (a report cut in more
// than two pieces).
struct MouseRest {
  std::size_t length = 0;
  std::size_t numbers = 0;
  bool ended = false;
};
MouseRest mouse_rest(std::string_view cut, std::string_view input);

// One escape sequence the line editor moves or deletes with, and the name of
// the editor's command for it.
struct EditorKey {
  std::string_view sequence;
  const char* command;
};
// Every escape sequence the line editor is given; any other is dropped.
inline constexpr EditorKey kEditorKeys[] = {
    {"\x1b[D", "ed-prev-char"},
    {"\x1bOD", "ed-prev-char"},
    {"\x1b[C", "ed-next-char"},
    {"\x1bOC", "ed-next-char"},
    {"\x1b[H", "ed-move-to-beg"},
    {"\x1bOH", "ed-move-to-beg"},
    {"\x1b[1~", "ed-move-to-beg"},
    {"\x1b[7~", "ed-move-to-beg"},
    {"\x1b[F", "ed-move-to-end"},
    {"\x1bOF", "ed-move-to-end"},
    {"\x1b[4~", "ed-move-to-end"},
    {"\x1b[8~", "ed-move-to-end"},
    {"\x1b[3~", "ed-delete-next-char"},
    {"\x1b[1;5D", "ed-prev-word"},
    {"\x1b[1;5C", "em-next-word"},
    {"\x1b"
     "b",
     "ed-prev-word"},
    {"\x1b"
     "f",
     "em-next-word"},
};
bool editor_binds(std::string_view sequence);

// Tab: at a prompt about the Board, the next letter's cell.
inline constexpr char kTabKey = '\t';

// Where a mouse button was pressed: the window's column and row, from 1.
struct MouseClick {
  int column = 0;
  int row = 0;
};
// A key that is a mouse report in the SGR form: ESC [ < button ; column ;
// row, then M (pressed) or m (released).
bool is_mouse_report(std::string_view key);
// The press of the first button, without Shift, Alt or Ctrl and without
// motion; nullopt for every other report and every other key.
std::optional<MouseClick> left_press(std::string_view key);

// Pasted bytes as text of the line being edited: every line break ("\r\n",
// "\r" or "\n") one blank, a Tab kept, an Esc quoted (kQuoteKey before it)
// so that the editor takes it as text and shows it as ^[, as when it is
// typed after Ctrl-V, every other control byte dropped.
// `after_cr` carries a "\r" at the end of one piece over to the next, so a
// "\r\n" split between two reads is still one blank.
std::string pasted_text(std::string_view piece, bool& after_cr);

// How many bytes at the end of `input` could be the start of kPasteEnd: those
// wait for the next read before the paste is taken as text.
std::size_t paste_end_prefix(std::string_view input);

}  // namespace spiraletto::keys
