// The keeper of the game in progress: the file in the record's folder, its
// lock, the offer of a game cut short, and the silent replay that checks it.

#include "recovery/recovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

#include "console/screens.h"
#include "game/game_state.h"

namespace spiraletto {

namespace {

constexpr mode_t kFolderMode = 0700;
// A file larger than any game's answers could make is not read whole.
constexpr off_t kMaxFileBytes = static_cast<off_t>(kMaxRecoveryBytes);

int retrying(const std::function<int()>& call) {
  int result = -1;
  do {
    result = call();
  } while (result < 0 && errno == EINTR);
  return result;
}

void sync_folder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Creates the missing folders of `folder`, each 0700.  Gives 0 or an errno.
int make_folders(const std::string& folder) {
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string prefix = folder.substr(0, end);
    if (::mkdir(prefix.c_str(), kFolderMode) != 0 && errno != EEXIST) return errno;
    if (end == std::string::npos) break;
  }
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) return errno;
  return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

// Writes all of `bytes` at the end of the file and makes them durable.
int append_durably(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return ::fsync(fd) == 0 ? 0 : errno;
}

enum class Opened { Locked, Missing, Busy, Failed };

// Opens the file at `path` and locks it without waiting.  The lock belongs
// to the file found: one removed or replaced meanwhile is looked for again.
Opened open_locked(const std::string& path, int& fd, int& error) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    fd = retrying([&] { return ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW); });
    if (fd < 0) {
      error = errno;
      return error == ENOENT || error == ENOTDIR ? Opened::Missing : Opened::Failed;
    }
    if (retrying([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) != 0) {
      error = errno;
      ::close(fd);
      fd = -1;
      return error == EWOULDBLOCK ? Opened::Busy : Opened::Failed;
    }
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      if (S_ISREG(held.st_mode)) return Opened::Locked;
      error = EISDIR;
      ::close(fd);
      fd = -1;
      return Opened::Failed;
    }
    ::close(fd);  // the file was removed or replaced under the lock: again
  }
  fd = -1;
  error = EAGAIN;
  return Opened::Failed;
}

// The whole file; false with `error` set when it cannot be read.
bool read_whole(int fd, std::string& bytes, int& error) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    error = errno;
    return false;
  }
  if (status.st_size > kMaxFileBytes) {
    error = EFBIG;
    return false;
  }
  bytes.resize(static_cast<std::size_t>(status.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      return false;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return true;
}

// "20240501T102030Z": the time in UTC, in a form fit for a file name.
std::string compact_utc(std::int64_t time) {
  std::string text = format_utc(time);
  std::string out;
  for (const char c : text) {
    if (c != '-' && c != ':') out += c;
  }
  return out;
}

// Thrown at the cut of a replay that settles a game given up.
struct Settled {};

}  // namespace

std::string record_folder(const std::string& record_path) {
  const std::size_t slash = record_path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : record_path.substr(0, slash);
}

Recovery::Recovery(std::string folder, Console& live, std::string program_version, Clock clock)
    : folder_(std::move(folder)),
      path_(folder_ + "/" + std::string(kRecoveryFile)),
      live_(live),
      version_(std::move(program_version)),
      clock_(std::move(clock)),
      console_(
          live, [this](const Answer& answer) { keep(answer); }, [this] { at_read(); }) {}

Recovery::~Recovery() { close_file(); }

void Recovery::close_file() {
  if (fd_ >= 0) ::close(fd_);  // the lock goes with it; the file stays
  fd_ = -1;
}

// The file cannot be replayed: it is kept under a new name ending in the
// date, never overwriting anything, and the player is told in one line.
void Recovery::set_aside(const std::string& why) {
  const std::string date = compact_utc(clock_());
  std::string kept;
  for (int n = 1; n < 100 && kept.empty(); ++n) {
    const std::string name = std::string(kRecoveryFile) +
                             (n == 1 ? std::string() : "-" + std::to_string(n)) + "." + date;
    const std::string candidate = folder_ + "/" + name;
    if (::link(path_.c_str(), candidate.c_str()) == 0) {
      kept = name;
    } else if (errno != EEXIST) {
      struct stat existing {};
      // A file system without hard links: a rename, where nothing stands.
      if (::lstat(candidate.c_str(), &existing) != 0 && errno == ENOENT &&
          ::rename(path_.c_str(), candidate.c_str()) == 0) {
        kept = name;
      } else {
        break;
      }
    }
  }
  if (kept.empty()) {
    console_.notice_on_next_screen("La partita interrotta non si può riprendere (" + why +
                                   ") e il suo file è rimasto com'era: " + path_);
    close_file();
    phase_ = Phase::Off;  // the file stays in the way: no recovery in this run
    return;
  }
  remove_file();
  console_.notice_on_next_screen("La partita interrotta non si può riprendere (" + why +
                                 "): il suo file è conservato come " + folder_ + "/" + kept);
}

void Recovery::remove_file() {
  ::unlink(path_.c_str());
  sync_folder(folder_);
  close_file();
}

bool Recovery::append(const std::string& bytes) {
  if (const int error = append_durably(fd_, bytes); error != 0) {
    // What is on disk stays a whole game up to the answer before: the game
    // can still be resumed from there, and nothing more is written.
    if (::ftruncate(fd_, static_cast<off_t>(size_)) == 0) ::fsync(fd_);
    phase_ = Phase::Idle;
    console_.notice("La partita non si potrà riprendere da qui in poi: " + failure_reason(error) +
                    ".");
    return false;
  }
  size_ += static_cast<std::int64_t>(bytes.size());
  return true;
}

std::optional<int> Recovery::resume(Random& rng, const SeedSource& seed_source,
                                    const RecordSink& record, const PlayOptions& play) {
  int error = 0;
  switch (open_locked(path_, fd_, error)) {
    case Opened::Missing:
      return std::nullopt;
    case Opened::Busy:
      phase_ = Phase::Off;
      console_.notice_on_next_screen(
          "Un'altra copia di Spiraletto sta giocando: in questa le partite interrotte non si "
          "potranno riprendere.");
      return std::nullopt;
    case Opened::Failed:
      phase_ = Phase::Off;
      console_.notice_on_next_screen("La partita interrotta non si può leggere (" +
                                     failure_reason(error) + "): " + path_);
      return std::nullopt;
    case Opened::Locked:
      break;
  }
  // Everything the offer shows comes from the file as it is read: nothing is
  // replayed before the player takes the game, and a file past the bounds
  // is refused before it is even read whole.
  std::string bytes;
  if (!read_whole(fd_, bytes, error)) {
    set_aside(error == EFBIG ? "è più grande di qualunque partita" : failure_reason(error));
    return std::nullopt;
  }
  auto parsed = parse_recovery(bytes, version_, rules_identity());
  if (const auto* why = std::get_if<std::string>(&parsed)) {
    set_aside(*why);
    return std::nullopt;
  }
  RecoveryLog log = std::get<RecoveryLog>(std::move(parsed));
  if (log.replaying) {
    set_aside("la sua ripresa aveva fermato il programma");
    return std::nullopt;
  }
  if (log.recorded) {  // the game is in the record already: cut before its file went
    remove_file();
    return std::nullopt;
  }
  // A last line cut short goes, so that the next line starts a line.
  const std::size_t whole = bytes.rfind('\n') + 1;
  if (whole < bytes.size() && ::ftruncate(fd_, static_cast<off_t>(whole)) != 0) {
    set_aside(failure_reason(errno));
    return std::nullopt;
  }
  size_ = static_cast<std::int64_t>(whole);
  bytes.clear();
  bytes.shrink_to_fit();

  bool take = false;
  if (!log.declined) {
    const RecoveryHeader& header = log.header;
    const Checkpoint last = log.checkpoints.empty() ? Checkpoint{} : log.checkpoints.back().second;
    try {
      take = offer_cut_game(
          live_, {header.level, last.turn, last.player_total, last.computer_total, header.began});
    } catch (const EndOfInput&) {
      close_file();  // the program ends as at any prompt; the file stays
      throw;
    }
    // The player's choice goes on disk before anything is replayed: a
    // replay that ends the program is never tried again, and a game given
    // up is settled at the next start if this one is cut.
    if (!append(format_mark(take ? RecoveryMark::Replaying : RecoveryMark::Declined))) {
      close_file();
      return std::nullopt;
    }
    if (take) {
      before_mark_ = size_ - static_cast<std::int64_t>(format_mark(RecoveryMark::Replaying).size());
    }
  }
  answers_ = log.answers.size();
  return replay(std::move(log), take, rng, seed_source, record, play);
}

std::optional<int> Recovery::replay(RecoveryLog log, bool take, Random& rng,
                                    const SeedSource& seed_source, const RecordSink& record,
                                    const PlayOptions& play) {
  const RecoveryHeader header = log.header;
  take_ = take;
  checkpoints_ = std::move(log.checkpoints);
  next_checkpoint_ = 0;
  last_checkpoint_.reset();
  std::optional<Game> settled;
  console_.measure_in(header.encoding);
  console_.replay(std::move(log.answers), [this, &settled] {
    if (fd_ < 0) {  // the game was over for good in the replay, and kept
      if (take_) return;
      throw Settled{};
    }
    if (game_ == nullptr) throw ReplayMismatch{};  // its answers end in the menus
    if (take_) {
      // Met every checkpoint: the mark of the replay goes, and the game is
      // the player's again.
      if (::ftruncate(fd_, static_cast<off_t>(before_mark_)) != 0 || ::fsync(fd_) != 0) {
        console_.notice_on_next_screen(
            "La partita non si potrà riprendere da qui in poi: " + failure_reason(errno) + ".");
        phase_ = Phase::Idle;
      } else {
        size_ = before_mark_;
      }
      return;
    }
    if (game_ != nullptr) settled = *game_;  // the game goes with the stack that unwinds now
    throw Settled{};
  });
  // The game reaching its end in the replay was cut after its last answer:
  // it is recorded now, once, as the live game would have been.
  const RecordSink record_once = [&record](const GameRecord& game) {
    return record ? record(game) : std::optional<std::string>();
  };
  bool first = true;
  const SeedSource seeds = [&] {
    if (!first) return seed_source();
    first = false;
    return header.seed;
  };
  // The resumed game is played as it was begun; the games after it as now.
  PlayOptions as_begun;
  as_begun.strict = header.strict;
  as_begun.today = header.day.has_value();
  as_begun.day = header.day;
  bool mismatch = false;
  try {
    const int status = run_games(console_, rng, seeds, record_once, this, play, &as_begun);
    if (!console_.replaying()) return status;
    mismatch = fd_ >= 0;  // ended early: unless the game was over for good, no cut
  } catch (const ReplayMismatch&) {
    mismatch = true;
  } catch (const Settled&) {
  }
  game_ = nullptr;
  phase_ = Phase::Idle;
  console_.abandon_replay();
  console_.measure_in(std::nullopt);
  if (mismatch) {
    set_aside("le sue risposte non riportano alla partita che il file descrive");
    return std::nullopt;
  }
  if (fd_ < 0) return std::nullopt;  // over for good in the replay: recorded, and the file gone
  // Given up at the offer: recorded once, as "nuovo" would have, then gone.
  if (settled && record && !settled->state.player.last_move.empty()) {
    GameRecord kept = record_of(settled->state, settled->seed, Outcome::GivenUp, clock_());
    kept.strict = settled->strict;
    kept.day = settled->day;
    if (const auto why = record(kept)) {
      console_.notice_on_next_screen("Partita non registrata: " + *why + ".");
    }
  }
  mark_recorded_and_remove();
  return std::nullopt;
}

void Recovery::at_read() {
  if (console_.replaying()) {
    const std::size_t at = console_.replayed();
    for (; next_checkpoint_ < checkpoints_.size() && checkpoints_[next_checkpoint_].first == at;
         ++next_checkpoint_) {
      const Checkpoint& point = checkpoints_[next_checkpoint_].second;
      if (game_ == nullptr || checkpoint_of(game_->state) != point) throw ReplayMismatch{};
      last_checkpoint_ = point;
    }
    return;
  }
  if (phase_ != Phase::Playing || game_ == nullptr || fd_ < 0) return;
  Checkpoint now = checkpoint_of(game_->state);
  if (now == last_checkpoint_) return;
  if (append(format_checkpoint(now))) last_checkpoint_ = std::move(now);
}

void Recovery::dealing() {
  dealt_.clear();
  if (phase_ != Phase::Off) phase_ = Phase::Dealing;
}

void Recovery::began(const Game& game) {
  game_ = &game;
  if (phase_ != Phase::Dealing) return;
  if (fd_ >= 0) {  // the game resumed: its file is this one
    phase_ = Phase::Playing;
    return;
  }
  const RecoveryHeader header{
      kRecoveryFormat, version_, rules_identity(), console_.typed_text().encoding,
      game.seed,       clock_(), game.state.level, game.strict,
      game.day};
  std::string bytes = format_recovery_header(header);
  for (const Answer& answer : dealt_) bytes += format_answer(answer);
  answers_ = dealt_.size();
  last_checkpoint_ = checkpoint_of(game.state);
  bytes += format_checkpoint(*last_checkpoint_);
  dealt_.clear();
  phase_ = Phase::Idle;
  const auto cannot = [this](const std::string& why) {
    console_.notice_on_next_screen(
        "Questa partita non si potrà riprendere se si interrompe: " + why + ".");
  };
  if (const int error = make_folders(folder_); error != 0) return cannot(failure_reason(error));
  // Written whole and locked under a name of its own, then given its name:
  // no other program ever sees it half made or unlocked.
  std::string temporary = folder_ + "/." + std::string(kRecoveryFile) + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_APPEND | O_CLOEXEC);
  if (fd < 0) return cannot(failure_reason(errno));
  int error = 0;
  if (retrying([&] { return ::flock(fd, LOCK_EX); }) != 0) error = errno;
  if (error == 0) error = append_durably(fd, bytes);
  if (error == 0 && ::link(temporary.c_str(), path_.c_str()) != 0) error = errno;
  ::unlink(temporary.c_str());
  if (error != 0) {
    ::close(fd);
    sync_folder(folder_);
    if (error == EEXIST) {
      return cannot("un'altra copia di Spiraletto ha una partita in corso");
    }
    return cannot(failure_reason(error));
  }
  sync_folder(folder_);
  fd_ = fd;
  size_ = static_cast<std::int64_t>(bytes.size());
  phase_ = Phase::Playing;
}

void Recovery::keep(const Answer& answer) {
  switch (phase_) {
    case Phase::Dealing:
      dealt_.push_back(answer);
      return;
    case Phase::Playing:
      break;
    default:
      return;
  }
  if (fd_ < 0) return;
  const std::string line = format_answer(answer);
  // Past the bounds a file is refused at the next start: the game stops
  // being kept here, at its last whole answer, rather than leave a file that
  // would be.  The room for a checkpoint and the marks stays.
  if (line.size() - 1 > kMaxRecoveryLine || answers_ + 1 > kMaxRecoveryAnswers ||
      static_cast<std::size_t>(size_) + line.size() + 256 > kMaxRecoveryBytes) {
    phase_ = Phase::Idle;
    console_.notice(
        "La partita non si potrà riprendere da qui in poi: è più lunga di "
        "qualunque partita.");
    return;
  }
  if (append(line)) ++answers_;
}

// The record line, where one was due, is written by now: the file says so
// before it goes, so that a cut between the two never records it twice.
void Recovery::mark_recorded_and_remove() {
  append_durably(fd_, format_mark(RecoveryMark::Recorded));
  remove_file();
}

void Recovery::ended() {
  // A replayed game that ends was cut after its last answer; answers after
  // its end are no game's.
  if (console_.replaying() && console_.answers_left()) throw ReplayMismatch{};
  game_ = nullptr;
  console_.measure_in(std::nullopt);
  if (fd_ >= 0) mark_recorded_and_remove();
  dealt_.clear();
  if (phase_ != Phase::Off) phase_ = Phase::Idle;
}

std::unique_ptr<Recovery> open_recovery(const RecordPlace& place, Console& live,
                                        std::string program_version) {
  if (!place.enabled || !place.path) return nullptr;
  if (::isatty(STDIN_FILENO) != 1 || ::isatty(STDOUT_FILENO) != 1) return nullptr;
  return std::make_unique<Recovery>(record_folder(*place.path), live, std::move(program_version),
                                    [] { return static_cast<std::int64_t>(std::time(nullptr)); });
}

}  // namespace spiraletto
