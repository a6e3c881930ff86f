// The pieces of terminal mode that need no terminal to be checked: the
// control sequences, the plain line reader over a file descriptor, and the
// process-wide restore that signal handlers perform.
#pragma once

#include <termios.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace spiraletto::terminal {

// Clears the window and homes the cursor.
inline constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";
// Puts back the terminal's own default colours and plain attributes.
inline constexpr std::string_view kRestoreColours = "\x1b[0m\x1b]110\x1b\\\x1b]111\x1b\\";
// The same on the Linux console, whose palette was changed instead.
inline constexpr std::string_view kRestoreLinuxPalette = "\x1b[0m\x1b]R";
// Asks for the window's background, then for the device attributes that
// every terminal answers, so that the end of the replies is known.
inline constexpr std::string_view kColourQuery = "\x1b]11;?\x1b\\\x1b[c";
// The program's own screen (the alternate screen), and the shell's back.
inline constexpr std::string_view kAltScreenOn = "\x1b[?1049h";
inline constexpr std::string_view kAltScreenOff = "\x1b[?1049l";
// Pasted text marked as such (bracketed paste), only while a line is read.
inline constexpr std::string_view kPasteOn = "\x1b[?2004h";
inline constexpr std::string_view kPasteOff = "\x1b[?2004l";
// Mouse clicks reported (1000) in the SGR form (1006), only while a prompt
// that takes them waits; off again in the reverse order.
inline constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1006h";
inline constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1000l";

// What every way out writes: `colour_reset` (empty when the colours were
// never changed), bracketed paste and mouse reporting off, then the shell's
// screen back.
std::string leaving_text(std::string_view colour_reset);
// What going on after a suspend writes: the program's screen again, its
// `colours`, bracketed paste on again while a line is being read, and mouse
// reporting on again while a prompt that takes clicks waits.
std::string resuming_text(std::string_view colours, bool reading_line, bool pointing = false);

// "#RRGGBB" of a palette digit 0-9, A-F (lower case accepted); black for
// anything else.
std::string_view palette_rgb(char digit);

// The window's default background and text colour for a code such as "0B":
// OSC 11, OSC 10, then ESC[0m.
std::string dynamic_colours(std::string_view code);
// The fallback where dynamic colours are ignored: SGR for the text written
// from now on, e.g. "\x1b[0;44;93m" for "1E".
std::string sgr_colours(std::string_view code);
// The Linux console: palette entries 0 (default background) and 7 (default
// text) redefined, which recolours the whole screen at once.
std::string linux_palette_colours(std::string_view code);

// Whether control sequences may be written: standard output is a terminal
// and TERM is set, not empty and not "dumb".
bool escapes_wanted(bool stdout_is_terminal, const char* term);

// What the replies to kColourQuery say, once the device attributes have come.
enum class ProbeReply { Incomplete, DynamicColours, NoDynamicColours };
ProbeReply classify_probe_reply(std::string_view replies);

// ---- the window's size ------------------------------------------------------

struct WindowSize {
  int columns = 0;
  int rows = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// Whether the notice about a small window is due: the present size is known
// (neither side 0), smaller than `needed` in either direction, and not the
// size at which the player chose to go on anyway (`accepted`).
bool size_notice_due(WindowSize present, WindowSize needed, std::optional<WindowSize> accepted);

// The notice shown instead of a screen that does not fit: both sizes, how to
// get the one needed, and the key that goes on anyway.  Lines stay short, so
// that a small window shows them whole.
std::string size_notice(WindowSize present, WindowSize needed);

// Takes the first whole line out of `buffer`: up to "\n", a "\r" right
// before it belonging to the line end.  nullopt while no "\n" is there.
// The first `searched` bytes are known to hold no "\n".
std::optional<std::string> take_line(std::string& buffer, std::size_t searched = 0);

// Reads lines from a file descriptor: a line ends at "\n", a "\r" right
// before it belongs to the line end, a last line without "\n" still counts,
// bytes pass unchanged.  Reads no further than it must to find a line end.
class FdLineReader {
 public:
  explicit FdLineReader(int fd) : fd_(fd) {}
  // The next line, or nullopt once the input has ended.
  std::optional<std::string> next();

 private:
  int fd_;
  std::string buffer_;
  bool ended_ = false;
};

// ---- restoring the terminal on every way out -------------------------------
// One process-wide record, because signal handlers can reach nothing else.
// The handlers use only write, tcgetattr and tcsetattr on it, then re-raise.

// Installs handlers for SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGTSTP, for the
// crashes SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT (on a stack of their
// own; after restoring, each goes on as it would have, a core dump included),
// and for an exception nobody catches (a signal ignored at start-up stays
// ignored).  `saved` is the termios of standard
// input to put back, or null when standard input is not a terminal.
void install_restore_handlers(const termios* saved);
// Puts the previous handlers back.
void remove_restore_handlers();
// What restoring writes to standard output (empty: nothing), and what a
// resume after Ctrl-Z writes to put the game's screen mode and colours back
// (leaving_text and resuming_text).
void set_restore_text(std::string_view restore, std::string_view resume_colours);
// The text written after restoring when a signal or a crash ends the program (the last
// game's result, or the day's share text of several lines), so that it
// stands on the shell's screen; empty: none.  It is kept in a buffer fixed
// beforehand, of kFarewellCapacity bytes: the longest share text fits (a
// test builds it), and a longer text is cut there.
inline constexpr std::size_t kFarewellCapacity = 1024;
void set_farewell_text(std::string_view farewell);
// Restores now, as a handler would (used on the normal way out).
void restore_terminal();

}  // namespace spiraletto::terminal
