// The player's record: one line per game, appended to a file of the player's
// own and never rewritten, read back for the statistics.  The line format and
// the record built from a game are pure; the file operations say in Italian
// why they failed and never throw.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.h"
#include "storage/storage.h"

namespace spiraletto {

// How a recorded game ended for the player.
enum class Outcome { Won, Lost, Drawn, GivenUp };

// One game as the record keeps it.
struct GameRecord {
  std::int64_t time = 0;  // when it ended: seconds since 1970-01-01 UTC
  int level = 1;          // 1 to 8
  bool calibration = false;
  int player_total = 0;
  int computer_total = 0;
  Outcome outcome = Outcome::GivenUp;
  int turns = 0;          // the turn shown on the last screen, 0 to 16
  std::string best_word;  // the player's best word; empty when none was played
  int best_word_points = 0;
  unsigned seed = 0;  // the Board's seed: the same seed deals the same Board
  // Fields that later releases added at the end of the line; a line written
  // before them lacks them and reads as their defaults.
  bool strict = false;  // played on known words only (--rigoroso, or the board of the day)
  // What share of the best moves the player took, turn by turn, in per cent;
  // nullopt when no review was made.
  std::optional<int> review_percent;
  // The board of the day's date as YYYYMMDD when this was that day's game;
  // nullopt for any other game (a practice game on the day's Board included).
  std::optional<std::uint32_t> day;
  // Kept for the board of the day's game only, for its share text: one mark
  // per turn (see today/today.h), and whether the Italian dictionary counted
  // for the known words besides the game's own.
  std::string turn_marks;
  bool italian_dictionary = false;
  bool lexicon = false;  // the lexicon of singular nouns counted too (then not italian_dictionary)
  // The words that counted, as words/words.h names the set
  // (word_set_identity()); empty in a line written before the lexicon.
  std::string word_set;
  // The game's identity, drawn when it was dealt: a line whose identity the
  // record already holds is not written again.  0 in a line written before it.
  std::uint64_t identity = 0;
  // The challenge code (challenge/challenge.h) that this game answered: its
  // Board was dealt from it; empty for any other game.
  std::string challenge;
  // The game's own challenge code, to send to a friend; empty for a game
  // given up, for practice and in a line written before codes.
  std::string code;
  // Not in the record's line: the player's moves, which the review's own
  // file keeps for a finished game.
  std::vector<PlayedMove> moves;

  bool operator==(const GameRecord&) const = default;
};

// The version written in every line; a line of any other version is skipped.
inline constexpr int kRecordVersion = 1;

// The won, lost or drawn outcome of a game over, by the totals.
Outcome outcome_by_totals(const GameState& game);

// The record of a game that ended with `outcome` at `time`.
GameRecord record_of(const GameState& game, unsigned seed, Outcome outcome, std::int64_t time);

// Whether a line can say that a game ended at `time`: from 1970 to the end
// of 9999.  The clock gives -1 when it cannot tell the time, which a clock
// of 32 bits cannot past 2038.
bool is_recordable_time(std::int64_t time);

// One whole line, "\n" included: tab-separated fields, the version first,
// every field of this release written.
// REQUIRES: is_recordable_time(record.time); the best word is empty or
// capital letters, as the game's words are.
std::string format_record(const GameRecord& record);

// The record of one line (without its line end); nullopt for a line that
// cannot be read: fewer fields than the first release wrote or more than
// this one writes, a malformed or out-of-range field, an
// unknown result, another version, a best word that is not 2 to 10 capital
// letters, an empty line.
std::optional<GameRecord> parse_record(std::string_view line);

// A number in decimal digits only: no sign, no blank, leading zeros allowed.
// nullopt when empty, when anything else is there or when it is over `max`.
// The record's numbers and the command line's seed are read by it alike.
std::optional<unsigned> parse_decimal(std::string_view text,
                                      unsigned max = std::numeric_limits<unsigned>::max());

// The name of an outcome in the file: vinta, persa, pari, abbandonata.
std::string_view outcome_name(Outcome outcome);

// ---- Where the record lives -----------------------------------------------

// The record's place as the environment sets it.
struct RecordPlace {
  bool enabled = true;              // false when SPIRALETTO_REGISTRO is "0"
  std::optional<std::string> path;  // nullopt when there is no home to put it in
};

// $XDG_STATE_HOME/spiraletto/partite, or $HOME/.local/state/spiraletto/partite
// when XDG_STATE_HOME is unset, empty or not absolute.  Each argument is an
// environment value or null when the variable is unset.  The values are used
// as paths only.
RecordPlace record_place(const char* registro, const char* xdg_state_home, const char* home);

// The same, from this process's environment.
RecordPlace record_place_from_environment();

// Why `path` is nullopt, in Italian.
inline constexpr std::string_view kNoHome = "né XDG_STATE_HOME né HOME indicano una cartella";

// ---- The file ---------------------------------------------------------------
//
// The record is a regular file.  A symbolic link at its place is followed,
// for reading and for writing alike (a player may keep the file elsewhere, in
// a synchronised folder for instance).  Anything else at its place, or at the
// end of the link (a folder, a named pipe, a device, a socket), is refused at
// once in the same words both ways, and opening it never waits.

// Why a line was not kept, or not kept safely.
struct AppendFailure {
  bool written = false;  // the line is in the file, but maybe not yet safe on disk
  std::string why;       // Italian, the path in brackets at the end

  bool operator==(const AppendFailure&) const = default;
};

// The notice of a failure, one line: the game was not recorded, or it was
// written but may not be safe on disk yet.
std::string failure_notice(const AppendFailure& failure);

// Where a record line has the game's identity: its field number (the
// fields after it came later); and the count for a file whose lines vary in
// length, where the identity is last.
inline constexpr std::size_t kIdentityField = 17;
inline constexpr std::size_t kAnyFieldCount = 0;
// How many tab-separated fields a record line of this release has.
inline constexpr std::size_t kRecordFieldCount = 19;

// Appends one whole line to the file at `path`: missing folders are created
// with mode 0700, a missing file with 0600; the line goes in one write to the
// file opened for appending, then fsync.  A file whose last line was cut
// short (a power cut) gets a line break before the new line, so that only the
// cut line is unreadable.  Gives nullopt when the line is safely on disk.
// With an `identity` (not 0), a line of that game already in the file's last
// kIdentityTail bytes, looked for under the file's lock, makes it write
// nothing and give nullopt: a game written again is recorded once.  `fields`
// is the identity's field number in a line of the file, or kAnyFieldCount
// where lines vary and the identity is last (the review's file).
// REQUIRES: `line` ends with "\n" and holds no other.
std::optional<AppendFailure> append_line(const std::string& path, std::string_view line,
                                         std::uint64_t identity = 0,
                                         std::size_t fields = kIdentityField);

// How much of the record's end is searched for a game's identity: far more
// than the lines of all the games that a game cut short and resumed can
// have been played beside (a line is under 200 bytes).
inline constexpr std::size_t kIdentityTail = std::size_t{1} << 16;

// Whether the last kIdentityTail bytes of the file at `fd` hold a line of the
// game of `identity`, of `fields` fields as append_line counts them; nullopt
// when the file cannot be read.
std::optional<bool> holds_identity(int fd, std::uint64_t identity,
                                   std::size_t fields = kIdentityField);

// The same for the record at `path`: false when there is no file, nullopt
// when it cannot be read.
std::optional<bool> record_holds(const std::string& path, std::uint64_t identity);

// The identity's form in a line: 16 lower-case hexadecimal digits.
std::string format_identity(std::uint64_t identity);

// The identity of that form; nullopt for anything else, and for 0.
std::optional<std::uint64_t> parse_identity(std::string_view text);

// The longest line handed on whole; a longer one is handed on cut to one
// byte more than this, which no valid line is.
inline constexpr std::size_t kMaxLineBytes = 1024;

enum class ReadStatus { Read, Missing, Failed };

// Hands every line of the file at `path` to `on_line`, in file order, without
// its line end ("\n", or "\r\n" as another system may write it; a last line
// without one included), in a fixed amount of memory.
// Missing: there is no file (nothing handed on).  Failed: it could not be
// read; `why` says why, in Italian.
ReadStatus read_lines(const std::string& path, const std::function<void(std::string_view)>& on_line,
                      std::string& why);

// Keeps one game's record; gives nullopt, or the notice that tells the player
// what became of it (Italian, one line).
using RecordSink = std::function<std::optional<std::string>(const GameRecord&)>;

// The sink of the real program: appends to the file of `place`, or nothing
// at all when recording is off.  A record whose time no line can hold is not
// written, and its notice says so.
RecordSink file_record_sink(const RecordPlace& place);

// Whether this copy of the program holds the day's game: Held (from now
// until the program ends), Elsewhere (another copy is playing one), or
// Unknown (the state folder cannot be used or has no locks: the record
// alone decides).
enum class DayHold { Held, Elsewhere, Unknown };
DayHold hold_day(const std::string& record_path);

}  // namespace spiraletto
