// The keeper of the game in progress: the journal in the record's folder,
// its lock, what it gives at the start, and every event kept before the
// game acts on it.

#include "recovery/recovery.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>
#include <utility>

#include "clock/clock.h"
#include "storage/storage.h"
#include "today/today.h"

namespace spiraletto {

namespace {

// A file larger than any journal is not read whole.
constexpr off_t kMaxFileBytes = static_cast<off_t>(kMaxJournalBytes);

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
        storage::read_at(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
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

}  // namespace

std::string record_folder(const std::string& record_path) {
  const std::size_t slash = record_path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : record_path.substr(0, slash);
}

Recovery::Recovery(std::string folder, Clock clock, std::string record_path)
    : folder_(std::move(folder)),
      path_(folder_ + "/" + std::string(kRecoveryFile)),
      record_path_(std::move(record_path)),
      clock_(std::move(clock)) {}

Recovery::~Recovery() { close_file(); }

std::vector<std::string> Recovery::notices() { return std::exchange(notices_, {}); }

void Recovery::close_file() {
  if (fd_ >= 0) ::close(fd_);  // the lock goes with it; the file stays
  fd_ = -1;
}

// The file cannot be resumed: it is kept under a new name ending in the
// date, never overwriting anything, and the player is told in one line.
void Recovery::set_aside(const std::string& why) {
  phase_ = Phase::Idle;
  held_.clear();
  int error = 0;
  const std::string kept = read_only_ ? std::string() : keep_aside(compact_utc(clock_()), error);
  if (kept.empty()) {
    tell("La partita interrotta non si può riprendere (" + why +
         (error == ENOENT ? "), e il suo file non c'è più: l'ha tolto un altro programma"
                          : ") e il suo file è rimasto com'era: " + path_) +
         ". Finché resta lì, le partite non si potranno riprendere se si interrompono.");
    close_file();
    phase_ = Phase::Off;  // the file stays in the way: no recovery in this run
    return;
  }
  remove_file();
  prune_set_aside();
  tell("La partita interrotta non si può riprendere (" + why + "): il suo file è conservato come " +
       folder_ + "/" + kept);
}

// Only while the name is still this file: another copy's file put at its
// place meanwhile stays.
void Recovery::remove_file() {
  if (fd_ >= 0 && storage::remove_if_same(path_, fd_) == 0) storage::sync_folder(folder_);
  close_file();
}

bool Recovery::in_record(std::uint64_t identity) const {
  return !record_path_.empty() && record_holds(record_path_, identity).value_or(false);
}

bool Recovery::day_taken(std::uint32_t day, std::uint64_t identity) const {
  if (record_path_.empty()) return false;
  const std::optional<GameRecord> found = find_day_game(record_path_, day);
  return found && found->identity != identity;
}

std::optional<KeptGame> Recovery::kept_game() {
  if (!folder_usable()) return std::nullopt;
  remove_stale_temporaries();
  std::string why;
  switch (open_existing(why)) {
    case Opened::Missing:
      folder_writable();
      return std::nullopt;
    case Opened::Busy:
      phase_ = Phase::Off;
      tell(
          "Un'altra copia di Spiraletto sta giocando: in questa le partite interrotte non si "
          "potranno riprendere.");
      return std::nullopt;
    case Opened::Failed:
      phase_ = Phase::Off;
      tell("La partita interrotta non si può leggere (" + why + "): " + path_ +
           ". Finché resta lì, le partite non si potranno riprendere se si interrompono.");
      return std::nullopt;
    case Opened::Locked:
      break;
  }
  std::string bytes;
  int error = 0;
  if (!read_whole(fd_, bytes, error)) {
    set_aside(error == EFBIG ? "è più grande di qualunque partita" : failure_reason(error));
    return std::nullopt;
  }
  auto parsed = parse_journal(bytes, rules_identity());
  if (const auto* refused = std::get_if<std::string>(&parsed)) {
    set_aside(*refused);
    return std::nullopt;
  }
  Journal journal = std::get<Journal>(std::move(parsed));
  identity_ = journal.game.dealing.identity;
  // Settled already: its record line written (the file says so, or the
  // record holds its identity) and cut before its file went.  Where the
  // folder cannot be written the file stays, and the player is told why
  // at every start.
  if (journal.recorded || in_record(identity_)) {
    if (read_only_) {
      close_file();
      tell(
          "La partita interrotta è già nel registro, ma il suo file resta perché nella "
          "cartella " +
          folder_ + " non si può scrivere.");
      phase_ = Phase::Off;
    } else {
      remove_file();
    }
    return std::nullopt;
  }
  const Dealing& dealing = journal.game.dealing;
  if (dealing.way == WayIn::Day && dealing.day && day_taken(*dealing.day, identity_)) {
    set_aside("il registro ha già la partita del giorno " + std::to_string(*dealing.day));
    return std::nullopt;
  }
  // A last line cut short goes, so that the next line starts a line.
  const std::size_t whole = bytes.rfind('\n') + 1;
  if (whole < bytes.size() && !read_only_) {
    if (const int cut = storage::truncate_file(fd_, static_cast<off_t>(whole)); cut != 0) {
      set_aside(failure_reason_in(cut, folder_));
      return std::nullopt;
    }
  }
  held_ = bytes.substr(0, whole);
  size_ = static_cast<std::int64_t>(whole);
  events_ = journal.game.events.size();
  unprotected_ = false;
  phase_ = Phase::Playing;
  if (read_only_) {
    tell("La cartella " + folder_ +
         " non si può scrivere: la partita interrotta si può riprendere, ma da qui in poi non "
         "sarà conservata.");
  }
  return std::move(journal.game);
}

void Recovery::refuse(const std::string& why) { set_aside(why); }

void Recovery::began(const KeptGame& game) {
  if (phase_ == Phase::Off) return;
  identity_ = game.dealing.identity;
  held_ = format_journal_header(game, rules_identity());
  for (const GameEvent& event : game.events) held_ += format_event(event);
  events_ = game.events.size();
  phase_ = Phase::Playing;
  read_only_ = false;
  unprotected_ = false;
  // The last game's file that could not be removed is still ours: replaced.
  const int error = leftover_ ? rewrite_file() : create_file();
  leftover_ = leftover_ && error != 0;
  if (error == 0) return;
  if (error == EEXIST && fd_ < 0) {
    phase_ = Phase::Idle;
    tell(
        "Questa partita non si potrà riprendere se si interrompe: un'altra copia di Spiraletto "
        "ha una partita in corso.");
    return;
  }
  // The next event tries again, from what is held here.
  unprotected_ = true;
  tell("Questa partita per ora non si potrà riprendere se si interrompe: " +
       failure_reason_in(error, folder_) + ". Alla prossima mossa si riprova.");
}

void Recovery::event(const GameEvent& event) {
  if (phase_ != Phase::Playing) return;
  // No game has more events than the bound, and a move's line is bounded
  // by its word of ten letters: the room is there for any game.
  if (events_ + 1 > kMaxJournalEvents) return;
  write_lines(format_event(event));
  ++events_;
}

// The record line, where one was due, has gone to the record by now.  The
// mark spares the next start a look at the record when the file cannot be
// removed; a cut before it costs nothing either, since the record holds
// the game's identity and writes a line of it only once.  A file that
// cannot be removed now stays ours, for the next game to replace.
void Recovery::mark_recorded_and_remove() {
  if (read_only_) {
    // Said once, here; the next starts say it again, each with its reason.
    tell(in_record(identity_)
             ? "La partita è nel registro, ma il suo file resta perché nella cartella " + folder_ +
                   " non si può scrivere: non sarà più proposta."
             : "Il file della partita resta perché nella cartella " + folder_ +
                   " non si può scrivere: sarà proposta di nuovo al prossimo avvio.");
  } else if (fd_ >= 0) {
    const std::string mark = format_recorded();
    if (storage::write_whole(fd_, mark) == 0) storage::sync_file(fd_);
    if (storage::remove_if_same(path_, fd_) == 0) {
      storage::sync_folder(folder_);
    } else {
      leftover_ = true;
    }
  }
  if (!leftover_) close_file();
  held_.clear();
  unprotected_ = false;
  read_only_ = false;
}

void Recovery::ended() {
  if (phase_ == Phase::Playing) mark_recorded_and_remove();
  if (phase_ != Phase::Off) phase_ = Phase::Idle;
}

std::unique_ptr<Recovery> open_recovery(const RecordPlace& place) {
  if (!place.enabled || !place.path) return nullptr;
  if (::isatty(STDIN_FILENO) != 1 || ::isatty(STDOUT_FILENO) != 1) return nullptr;
  return std::make_unique<Recovery>(
      record_folder(*place.path), [] { return static_cast<std::int64_t>(std::time(nullptr)); },
      *place.path);
}

}  // namespace spiraletto
