// The keeper of the game in progress.  A game is how it was dealt and then
// its events, so its file, the journal, holds a header (the Dealing, the
// level, the colours, the identity of the rules and words it was played
// under) and then one line per event, each on disk before the game acts
// on it.  A game cut short is rebuilt by the game loop from what the
// journal gives; the keeper reads and writes the file, and nothing else.
// Nothing here is written to when a signal comes: the file is always as
// complete as the game's last event.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "record/record.h"
#include "recovery/keeper.h"

namespace spiraletto {

// ---- The journal's text (pure) ------------------------------------------------

// The version of the file's layout; a file of any other is set aside.
inline constexpr int kJournalFormat = 4;

// The file's name in the record's folder.
inline constexpr std::string_view kRecoveryFile = "partita-in-corso";

// Bounds that follow from what a game can hold: sixteen turns, each at most
// a clear and a move of ten letters, one calibration, one end.  A file past
// any of them is refused before anything is rebuilt.
inline constexpr std::size_t kMaxJournalLine = 160;
inline constexpr std::size_t kMaxJournalEvents = 40;
inline constexpr std::size_t kMaxJournalBytes = 16384;

// An identity of the game's rules and words: a hash of the Dictionary, the
// words that count, the LetterBag and the level table.  A journal written
// under another one is not resumed; the program's version does not matter.
std::uint64_t rules_identity();

// A journal as read.
struct Journal {
  KeptGame game;
  std::uint64_t rules = 0;  // rules_identity() of the program that wrote it
  bool recorded = false;    // its record line is written: nothing to resume

  bool operator==(const Journal&) const = default;
};

// The header's lines, each ending with "\n".
std::string format_journal_header(const KeptGame& game, std::uint64_t rules);
// One event's line, "\n" included.
std::string format_event(const GameEvent& event);
// The line that says the game's record line is written.
std::string format_recorded();

// The journal in a file's bytes.  A last line without its "\n" (cut short
// by a power cut) is dropped.  Fails, saying why in Italian, on an empty
// file, a file, line or number of events past the bounds, another format,
// rules other than `rules`, a header cut short or unreadable (an identity
// of 0 among it, as the record refuses it), a way in that does not fit its
// day, seed, level or words, or an unreadable line.
std::variant<Journal, std::string> parse_journal(std::string_view bytes, std::uint64_t rules);

// ---- The keeper of the real program ---------------------------------------

// Clock for the time a game began and for the names of files set aside.
using Clock = std::function<std::int64_t()>;

// The game keeper of the program on a terminal: the file
// `folder`/partita-in-corso, locked for as long as this program owns it.
class Recovery final : public GameKeeper {
 public:
  // `record_path`: the record that settles a game (its identity there);
  // empty, no record is asked.
  Recovery(std::string folder, Clock clock, std::string record_path = {});
  ~Recovery() override;
  Recovery(const Recovery&) = delete;
  Recovery& operator=(const Recovery&) = delete;

  std::optional<KeptGame> kept_game() override;
  void refuse(const std::string& why) override;
  void began(const KeptGame& game) override;
  void event(const GameEvent& event) override;
  void ended() override;
  bool keeping() const override {
    return phase_ == Phase::Playing && fd_ >= 0 && !read_only_ && !unprotected_;
  }
  std::vector<std::string> notices() override;

  // The file's path.
  const std::string& path() const { return path_; }

 private:
  enum class Phase { Idle, Playing, Off };

  void tell(std::string line) { notices_.push_back(std::move(line)); }
  void set_aside(const std::string& why);
  // Whether the record holds the game of `identity`: then it is settled.
  bool in_record(std::uint64_t identity) const;
  // Whether the record holds a day's game of `day` other than `identity`.
  bool day_taken(std::uint32_t day, std::uint64_t identity) const;
  void mark_recorded_and_remove();
  void close_file();
  void remove_file();

  // ---- The file on disk (recovery_disk.cpp) ----
  enum class Opened { Locked, Missing, Busy, Failed };
  // Opens the file found at start and locks it without waiting; read only
  // where the folder cannot be written.  Failed: `why` says why.
  Opened open_existing(std::string& why);
  // Whether the state folder may be used; says why not (or warns).
  bool folder_usable();
  // Whether a file can be made in the folder (made when missing); says why
  // not, before any game is at stake.
  bool folder_writable();
  // Hidden temporaries that no copy holds locked: a cut left them.
  void remove_stale_temporaries();
  // Creates the file of a new game, whole and locked, from held_.
  int create_file();
  // Writes the whole file anew from held_ and puts it in place of ours.
  int rewrite_file();
  // Every line the file gains: held whole in memory, and appended and
  // synced.  When the write fails (or the file could not be made) the
  // player is told, the file stays whole up to the line before, and the
  // next line writes the whole file anew from memory; once that succeeds,
  // the player is told so.  In a folder that cannot be written the line is
  // only held.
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
  Clock clock_;
  std::vector<std::string> notices_;
  Phase phase_ = Phase::Idle;
  int fd_ = -1;                 // the file, locked, while this program owns it
  std::int64_t size_ = 0;       // its bytes known to be whole
  std::uint64_t identity_ = 0;  // the identity of the game of the file
  std::size_t events_ = 0;      // the events in the file
  std::string held_;            // the whole file as it should be on disk
  bool unprotected_ = false;    // held_ is not all on disk: the next line writes it anew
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
std::unique_ptr<Recovery> open_recovery(const RecordPlace& place);

}  // namespace spiraletto
