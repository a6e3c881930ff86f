// Recovery of a game cut short.  A game is a function of its Board's seed
// and the player's answers, so the file of the game in progress holds a
// header (the seed among it) and then every answer, each on disk before the
// game acts on it, with a checkpoint of where the game stood at the first
// read of every turn.  Resuming offers the game as its header and last
// checkpoint say it stood, and only once the player takes it plays the same
// code again over the answers with nothing drawn, checking every
// checkpoint, then shows the screen as it stood and lets the player go on.
// Nothing here is written to when a signal comes: the file is always as
// complete as the game's last answer.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/console.h"
#include "console/screen_copy.h"
#include "console/typed_text.h"
#include "flow/flow.h"
#include "record/record.h"

namespace spiraletto {

// ---- The file's text (pure) ---------------------------------------------------

// The version of the file's layout; a file of any other is set aside.
inline constexpr int kRecoveryFormat = 3;

// The file's name in the record's folder.
inline constexpr std::string_view kRecoveryFile = "partita-in-corso";

// Bounds that no real game reaches (sixteen turns of a few answers each,
// words of at most ten letters): a file past any of them is refused before
// anything is replayed, so that the work of a start stays small whatever
// the file holds.
inline constexpr std::size_t kMaxRecoveryBytes = std::size_t{1} << 20;  // the whole file
inline constexpr std::size_t kMaxRecoveryLine = 16384;                  // one line, as stored
inline constexpr std::size_t kMaxRecoveryAnswers = 4000;

// One answer the game read: a line, or the key of a pause.
struct Answer {
  enum class Kind { Line, Key };
  Kind kind = Kind::Line;
  std::string text;  // the line as read (any bytes but "\n"); empty for a key

  bool operator==(const Answer&) const = default;
};

// Where a game stood at the first read of a turn.
struct Checkpoint {
  int turn = 0;  // the turn its screen shows
  int player_total = 0;
  int computer_total = 0;
  std::string computer_word;  // the computer's last move; empty before it has one

  bool operator==(const Checkpoint&) const = default;
};

// Where a game stands now, as a checkpoint says it.
Checkpoint checkpoint_of(const GameState& state);

// What the game depended on besides its answers: the program, the rules, the
// way typed text was measured, and how the game was dealt and played.  Every
// field that deals the game is checked against what the replay deals.
struct RecoveryHeader {
  int format = kRecoveryFormat;
  std::string program_version;
  std::uint64_t rules = 0;  // rules_identity() of the program that wrote it
  TextEncoding encoding = TextEncoding::Bytes;
  unsigned seed = 0;                 // the Board's seed
  std::int64_t began = 0;            // when the level was chosen: seconds since 1970 UTC
  int level = 1;                     // 1 to 8
  bool strict = false;               // known words only
  std::optional<std::uint32_t> day;  // the day of the Board (the day's game, practice), YYYYMMDD
  WayIn way = WayIn::Ordinary;       // how the game was entered
  std::uint64_t identity = 0;        // the game's identity, as the record keeps it
  std::string challenge;             // a challenge's code, which deals it

  bool operator==(const RecoveryHeader&) const = default;
};

// An identity of the game's rules: a hash of the Dictionary, the LetterBag
// and the level table, which a replay depends on beyond the program's version.
std::uint64_t rules_identity();

struct RecoveryLog {
  RecoveryHeader header;
  std::vector<Answer> answers;
  // Each checkpoint with the number of answers before it.
  std::vector<std::pair<std::size_t, Checkpoint>> checkpoints;
  bool replaying = false;  // a replay began and never finished
  bool declined = false;   // the player gave the game up at the offer
  bool recorded = false;   // the game's record line is written

  bool operator==(const RecoveryLog&) const = default;
};

// The marks that follow the answers.
enum class RecoveryMark { Replaying, Declined, Recorded };

// The header's lines, each ending with "\n".
std::string format_recovery_header(const RecoveryHeader& header);
// One answer's line, "\n" included.  Every byte of the answer comes back
// exactly from parse_recovery.
std::string format_answer(const Answer& answer);
std::string format_checkpoint(const Checkpoint& checkpoint);
std::string format_mark(RecoveryMark mark);

// The log in a file's bytes.  A last line without its "\n" (cut short by a
// power cut) is dropped.  Fails, saying why in Italian, on an empty file, a
// file, line or number of answers past the bounds, a header that is cut
// short or unreadable, another format, program version or rules, a header
// whose way in does not fit its day, seed, level or words, or an unreadable
// line.
std::variant<RecoveryLog, std::string> parse_recovery(std::string_view bytes,
                                                      std::string_view program_version,
                                                      std::uint64_t rules);

// ---- The console of a game that can be recovered ----------------------------

// Thrown while answers are replayed when they do not fit the game: a line
// where a key was awaited or the other way round, a game that ends with
// answers left, a checkpoint the game does not meet, a game that the header
// does not describe (`why` says so; empty for the others).
struct ReplayMismatch {
  std::string why;
};

// Wraps the live console.  While answers are left to replay it feeds them to
// the game and draws nothing, keeping the text written since the last clear,
// the last colour pair and the last window size asked for; at the first read
// past them it draws that screen on the live console (without bells: they
// rang already) and hands over.  Every answer read live goes to `keep`
// before the game sees it.  `at_read` runs before every read, replayed or
// live, and once more at the cut once the live console has taken over.
class RecoveryConsole final : public Console {
 public:
  using Keep = std::function<void(const Answer&)>;

  RecoveryConsole(Console& live, Keep keep, std::function<void()> at_read = {})
      : live_(live), keep_(std::move(keep)), at_read_(std::move(at_read)) {}

  // The answers to feed before the live console takes over; `at_cut` runs
  // at the first read past them, before the screen is drawn (it may throw to
  // leave the game unseen).
  void replay(std::vector<Answer> answers, std::function<void()> at_cut = {});
  bool replaying() const { return replaying_; }
  // How many answers were fed so far; whether any is left.
  std::size_t replayed() const { return fed_; }
  bool answers_left() const { return !pending_.empty(); }
  // The encoding that typed text is measured in, in place of the live
  // console's (a resumed game's own); nullopt: the live console's.
  void measure_in(std::optional<TextEncoding> encoding) { encoding_ = encoding; }
  // Drops what is left to replay; the live console is used from now on.
  void abandon_replay();
  // One line about the program, written on the live console right after its
  // next clear, so that it heads a screen and is not cleared at once.
  // Several before one clear stand on lines of their own, in order.
  void notice_on_next_screen(std::string text) {
    pending_notice_ = pending_notice_ ? *pending_notice_ + "\n " + text : std::move(text);
  }

  // Every operation of the Console: each is either replayed or forwarded.
  void write(std::string_view text) override;
  void write_board_screen(const BoardScreen& screen) override;
  void write_fitted(std::string_view text) override;
  std::string read_line() override;
  std::string read_pointed_line(const BoardPointer& pointer) override;
  void clear_screen() override;
  void set_colours(std::string_view code) override;
  void pause() override;
  void flush() override;
  void make_room(int columns, int rows) override;
  void notice(std::string_view text) override;
  // Forwarded whole: the key that reads it is no answer of the game's.
  void notice_before_clear(std::string_view text) override;
  void set_chosen_colours(std::string_view code) override;
  void leave_on_exit(std::string_view line) override;
  TypedText typed_text() const override;
  bool shows_extras() const override { return live_.shows_extras(); }
  bool offers_review() const override { return live_.offers_review(); }
  void write_menu_hint() override {
    if (!replaying_) live_.write_menu_hint();
  }

 private:
  void hand_over();
  void before_read();
  std::string read_answer_line(const BoardPointer* pointer);

  Console& live_;
  Keep keep_;
  std::function<void()> at_read_;
  std::optional<TextEncoding> encoding_;
  std::deque<Answer> pending_;
  std::size_t fed_ = 0;
  std::function<void()> at_cut_;
  bool replaying_ = false;
  // The screen as the replayed game left it, and the screen with the Board
  // on it with where it stands in that copy.
  ScreenCopy copy_;
  std::optional<BoardScreen> board_;
  std::size_t board_begin_ = 0;
  std::string colours_;
  bool colours_chosen_ = false;  // the last pair was the player's own pick
  std::optional<std::pair<int, int>> room_;
  std::optional<std::string> pending_notice_;
};

// ---- The keeper of the real program ---------------------------------------

// Clock for the time a game began and for the names of files set aside.
using Clock = std::function<std::int64_t()>;

// The game keeper of the program on a terminal: the file
// `folder`/partita-in-corso, locked for as long as this program owns it.
class Recovery final : public GameKeeper {
 public:
  // `record_path`: the record that settles a game (its identity there);
  // empty, no record is asked.
  Recovery(std::string folder, Console& live, std::string program_version, Clock clock,
           std::string record_path = {});
  ~Recovery() override;
  Recovery(const Recovery&) = delete;
  Recovery& operator=(const Recovery&) = delete;

  Console& console() override { return console_; }
  std::optional<int> resume(Random& rng, const SeedSource& seed_source, const RecordSink& record,
                            const PlayOptions& play, const GameDependencies& needs) override;
  void dealing() override;
  void began(const Game& game) override;
  void ended() override;

  // The file's path.
  const std::string& path() const { return path_; }

 private:
  enum class Phase { Idle, Dealing, Playing, Off };

  void keep(const Answer& answer);
  // Before every read: checks the file's checkpoints while they are
  // replayed, and keeps one for every new turn after.
  void at_read();
  void set_aside(const std::string& why);
  // Whether the record holds the game of `identity`: then it is settled.
  bool in_record(std::uint64_t identity) const;
  // The replay met its cut or ended the game: its mark goes.
  void drop_replay_mark();
  void mark_recorded_and_remove();
  void close_file();
  void remove_file();
  // Plays the file's answers again through the game loop: `take` to resume
  // the game at its cut, else to settle a game given up (recorded once and
  // removed).  Gives run_games' status when the game was resumed.
  std::optional<int> replay(RecoveryLog log, bool take, Random& rng, const SeedSource& seed_source,
                            const RecordSink& record, const PlayOptions& play,
                            const GameDependencies& needs);

  // ---- The file on disk (recovery_disk.cpp) ----
  enum class Opened { Locked, Missing, Busy, Failed };
  // Opens the file found at start and locks it without waiting; read only
  // where the folder cannot be written.  Failed: `why` says why.
  Opened open_existing(std::string& why);
  // Whether the state folder may be used, and a file written in it; says
  // why not (or warns) on the first screen.
  bool folder_usable();
  // Whether a file can be made in the folder (made when missing); says why
  // not on the first screen, before any game is at stake.
  bool folder_writable();
  // Hidden temporaries that no copy holds locked: a cut left them.
  void remove_stale_temporaries();
  // Creates the file of a new game, whole and locked, from held_.
  int create_file();
  // Writes the whole file anew from held_ and puts it in place of ours.
  int rewrite_file();
  // Every line the file gains (answers, checkpoints, marks): held whole in
  // memory, and appended and synced.  When the write fails the player is
  // told, the file stays whole up to the line before, and the next line
  // writes the whole file anew from memory; a later success is told too.
  // In a folder that cannot be written the line is only held.
  void write_lines(std::string_view lines);
  // Keeps the file under a name ending in `date`; gives that name, or empty
  // with `error` set.
  std::string keep_aside(const std::string& date, int& error);
  // At most kKeptAside files set aside: the oldest go.
  void prune_set_aside();
  // Says once that the folder has no locks.
  void note_unlocked();

  std::string folder_;
  std::string path_;
  std::string record_path_;
  Console& live_;
  std::string version_;
  Clock clock_;
  RecoveryConsole console_;
  Phase phase_ = Phase::Idle;
  int fd_ = -1;                 // the file, locked, while this program owns it
  std::int64_t size_ = 0;       // its bytes known to be whole
  std::vector<Answer> dealt_;   // the answers since the Board was dealt
  const Game* game_ = nullptr;  // the game in progress
  std::uint64_t identity_ = 0;  // the identity of the game of the file
  // The checkpoints of the file being replayed, the next one to meet, and
  // the last one met or written.
  std::vector<std::pair<std::size_t, Checkpoint>> checkpoints_;
  std::size_t next_checkpoint_ = 0;
  std::optional<Checkpoint> last_checkpoint_;
  std::int64_t before_mark_ = -1;  // the file's size before the replay's mark, while it is there
  // The header of the game being replayed, until the replay deals it.
  std::optional<RecoveryHeader> replayed_header_;
  bool take_ = false;           // the replay resumes the game, else settles it
  std::size_t answers_ = 0;     // the answers in the file
  std::string held_;            // the whole file as it should be on disk
  bool unprotected_ = false;    // held_ is not all on disk: the next answer writes it anew
  bool read_only_ = false;      // a game resumed from a folder that cannot be written
  bool unlocked_told_ = false;  // the player knows the folder has no locks
  bool leftover_ = false;       // fd_ is an ended game's file that could not be removed
};

// The most set-aside files kept; older ones are removed.
inline constexpr std::size_t kKeptAside = 10;

// The folder of the record whose file is at `record_path`.
std::string record_folder(const std::string& record_path);

// The keeper of the real program, beside the record of `place`; null (no
// recovery, nothing written or asked) unless standard input and standard
// output are both terminals and the record is on and has a place.
std::unique_ptr<Recovery> open_recovery(const RecordPlace& place, Console& live,
                                        std::string program_version);

}  // namespace spiraletto
