// Recovery of a game cut short.  A game is a function of its Board's seed
// and the player's answers, so the file of the game in progress holds a
// header (the seed among it) and then every answer, each on disk before the
// game acts on it.  Resuming plays the same code again over those answers
// with nothing drawn, then shows the screen as it stood and lets the player
// go on.  Nothing here is written to when a signal comes: the file is always
// as complete as the game's last answer.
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
#include "flow/flow.h"
#include "record/record.h"

namespace spiraletto {

// ---- The file's text (pure) ---------------------------------------------------

// The version of the file's layout; a file of any other is set aside.
inline constexpr int kRecoveryFormat = 1;

// The file's name in the record's folder.
inline constexpr std::string_view kRecoveryFile = "partita-in-corso";

// One answer the game read: a line, or the key of a pause.
struct Answer {
  enum class Kind { Line, Key };
  Kind kind = Kind::Line;
  std::string text;  // the line as read (any bytes but "\n"); empty for a key

  bool operator==(const Answer&) const = default;
};

struct RecoveryHeader {
  int format = kRecoveryFormat;
  std::string program_version;
  unsigned seed = 0;       // the Board's seed
  std::int64_t began = 0;  // when the level was chosen: seconds since 1970 UTC

  bool operator==(const RecoveryHeader&) const = default;
};

struct RecoveryLog {
  RecoveryHeader header;
  std::vector<Answer> answers;
};

// The header's lines, each ending with "\n".
std::string format_recovery_header(const RecoveryHeader& header);
// One answer's line, "\n" included.  Every byte of the answer comes back
// exactly from parse_recovery.
std::string format_answer(const Answer& answer);

// The log in a file's bytes.  A last line without its "\n" (cut short by a
// power cut) is dropped.  Fails, saying why in Italian, on an empty file, a
// header that is cut short or unreadable, another format or program
// version, or an unreadable answer line.
std::variant<RecoveryLog, std::string> parse_recovery(std::string_view bytes,
                                                      std::string_view program_version);

// ---- The console of a game that can be recovered ----------------------------

// Thrown while answers are replayed when they do not fit the game: a line
// where a key was awaited or the other way round, a game that ends.
struct ReplayMismatch {};

// Wraps the live console.  While answers are left to replay it feeds them to
// the game and draws nothing, keeping the text written since the last clear,
// the last colour pair and the last window size asked for; at the first read
// past them it draws that screen on the live console (without bells: they
// rang already) and hands over.  Every answer read live goes to `keep`
// before the game sees it.
class RecoveryConsole final : public Console {
 public:
  using Keep = std::function<void(const Answer&)>;

  RecoveryConsole(Console& live, Keep keep) : live_(live), keep_(std::move(keep)) {}

  // The answers to feed before the live console takes over; `at_cut` runs
  // at the first read past them, before the screen is drawn (it may throw to
  // leave the game unseen).
  void replay(std::vector<Answer> answers, std::function<void()> at_cut = {});
  bool replaying() const { return replaying_; }
  // Drops what is left to replay; the live console is used from now on.
  void abandon_replay();
  // One line about the program, written on the live console right after its
  // next clear, so that it heads a screen and is not cleared at once.
  void notice_on_next_screen(std::string text) { pending_notice_ = std::move(text); }

  // Every operation of the Console: each is either replayed or forwarded.
  void write(std::string_view text) override;
  std::string read_line() override;
  void clear_screen() override;
  void set_colours(std::string_view code) override;
  void pause() override;
  void flush() override;
  void make_room(int columns, int rows) override;
  void notice(std::string_view text) override;
  void set_chosen_colours(std::string_view code) override;
  void leave_on_exit(std::string_view line) override;
  TypedText typed_text() const override { return live_.typed_text(); }
  bool offers_review() const override { return live_.offers_review(); }

 private:
  void hand_over();

  Console& live_;
  Keep keep_;
  std::deque<Answer> pending_;
  std::function<void()> at_cut_;
  bool replaying_ = false;
  // The screen as the replayed game left it.
  ScreenCopy copy_;
  std::string colours_;
  bool colours_chosen_ = false;  // the last pair was the player's own pick
  std::optional<std::pair<int, int>> room_;
  std::optional<std::string> pending_notice_;
};

// Plays the log's answers silently through the game loop from the header's
// seed and gives the game as it stood at the first read past them; nullopt
// when they do not lead there (the game ends, a menu waits, a line meets a
// pause).
std::optional<Game> replay_to_cut(const RecoveryLog& log, Random& rng);

// ---- The keeper of the real program ---------------------------------------

// Clock for the time a game began and for the names of files set aside.
using Clock = std::function<std::int64_t()>;

// The game keeper of the program on a terminal: the file
// `folder`/partita-in-corso, locked for as long as this program owns it.
class Recovery final : public GameKeeper {
 public:
  Recovery(std::string folder, Console& live, std::string program_version, Clock clock);
  ~Recovery() override;
  Recovery(const Recovery&) = delete;
  Recovery& operator=(const Recovery&) = delete;

  // The console the games are played through.
  Console& console() { return console_; }

  std::optional<int> resume(Console& console, Random& rng, const SeedSource& seed_source,
                            const RecordSink& record) override;
  void dealing() override;
  void began(const Game& game) override;
  void ended() override;

  // The file's path.
  const std::string& path() const { return path_; }

 private:
  enum class Phase { Idle, Dealing, Playing, Off };

  void keep(const Answer& answer);
  void set_aside(const std::string& why);
  void close_file();
  void remove_file();
  // Shows the game cut short and asks whether to resume it; throws Declined
  // when the player does not.
  void offer(std::int64_t began);

  std::string folder_;
  std::string path_;
  Console& live_;
  std::string version_;
  Clock clock_;
  RecoveryConsole console_;
  Phase phase_ = Phase::Idle;
  int fd_ = -1;                   // the file, locked, while this program owns it
  std::int64_t size_ = 0;         // its bytes known to be whole
  std::vector<Answer> dealt_;     // the answers since the Board was dealt
  const Game* game_ = nullptr;    // the game in progress
  std::optional<Game> declined_;  // the game cut short that the player gave up
};

// The folder of the record whose file is at `record_path`.
std::string record_folder(const std::string& record_path);

// The keeper of the real program, beside the record of `place`; null (no
// recovery, nothing written or asked) unless standard input and standard
// output are both terminals and the record is on and has a place.
std::unique_ptr<Recovery> open_recovery(const RecordPlace& place, Console& live,
                                        std::string program_version);

}  // namespace spiraletto
