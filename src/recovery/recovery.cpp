// The keeper of the game in progress: the file in the record's folder, its
// lock, the offer of a game cut short, and the silent replay that checks it.

#include "recovery/recovery.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

#include "clock/clock.h"
#include "console/screens.h"
#include "game/game_state.h"
#include "game/tables.h"
#include "storage/storage.h"

namespace spiraletto {

namespace {

// A file larger than any game's answers could make is not read whole.
constexpr off_t kMaxFileBytes = static_cast<off_t>(kMaxRecoveryBytes);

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

// Thrown at the cut of a replay that settles a game given up.
struct Settled {};

}  // namespace

std::string record_folder(const std::string& record_path) {
  const std::size_t slash = record_path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : record_path.substr(0, slash);
}

Recovery::Recovery(std::string folder, Console& live, std::string program_version, Clock clock,
                   std::string record_path)
    : folder_(std::move(folder)),
      path_(folder_ + "/" + std::string(kRecoveryFile)),
      record_path_(std::move(record_path)),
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
  int error = 0;
  const std::string kept = keep_aside(compact_utc(clock_()), error);
  if (kept.empty()) {
    console_.notice_on_next_screen(
        "La partita interrotta non si può riprendere (" + why +
        (error == ENOENT ? "), e il suo file non c'è più: l'ha tolto un altro programma"
                         : ") e il suo file è rimasto com'era: " + path_));
    close_file();
    phase_ = Phase::Off;  // the file stays in the way: no recovery in this run
    return;
  }
  remove_file();
  prune_set_aside();
  console_.notice_on_next_screen("La partita interrotta non si può riprendere (" + why +
                                 "): il suo file è conservato come " + folder_ + "/" + kept);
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

std::optional<int> Recovery::resume(Random& rng, const SeedSource& seed_source,
                                    const RecordSink& record, const PlayOptions& play,
                                    const GameDependencies& needs) {
  if (!folder_usable()) return std::nullopt;
  remove_stale_temporaries();
  std::string why;
  switch (open_existing(why)) {
    case Opened::Missing:
      folder_writable();
      return std::nullopt;
    case Opened::Busy:
      phase_ = Phase::Off;
      console_.notice_on_next_screen(
          "Un'altra copia di Spiraletto sta giocando: in questa le partite interrotte non si "
          "potranno riprendere.");
      return std::nullopt;
    case Opened::Failed:
      phase_ = Phase::Off;
      console_.notice_on_next_screen(
          "La partita interrotta non si può leggere (" + why + "): " + path_ +
          ". Finché resta lì, le partite non si potranno riprendere se si interrompono.");
      return std::nullopt;
    case Opened::Locked:
      break;
  }
  // Everything the offer shows comes from the file as it is read: nothing is
  // replayed before the player takes the game, and a file past the bounds
  // is refused before it is even read whole.
  std::string bytes;
  int error = 0;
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
  identity_ = log.header.identity;
  // Settled already: its record line written (the file says so, or the
  // record holds its identity) and cut before its file went.  Where the
  // folder cannot be written the file stays; the player was told so when
  // the game was settled, and it is not offered again.
  if (log.recorded || in_record(identity_)) {
    if (read_only_) {
      close_file();
      folder_writable();
    } else {
      remove_file();
    }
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
  bytes.clear();
  bytes.shrink_to_fit();

  bool take = false;
  if (!log.declined) {
    const RecoveryHeader& header = log.header;
    const Checkpoint last = log.checkpoints.empty() ? Checkpoint{} : log.checkpoints.back().second;
    try {
      take = offer_cut_game(live_, {header.level, level_info(header.level).name, last.turn,
                                    last.player_total, last.computer_total, header.began});
    } catch (const EndOfInput&) {
      close_file();  // the program ends as at any prompt; the file stays
      throw;
    }
    if (take && read_only_) {
      live_.notice_before_clear("La cartella " + folder_ +
                                " non si può scrivere: la partita riprende, ma da qui in poi "
                                "non sarà conservata.");
    }
  }
  // The player's choice goes on disk before anything is replayed, and the
  // replay, whether it resumes the game or settles one given up, runs under
  // its mark: a replay that ends the program is never tried again, and a
  // game given up is settled at the next start if this one is cut.
  std::string marks = take || log.declined ? "" : format_mark(RecoveryMark::Declined);
  before_mark_ = static_cast<std::int64_t>(held_.size() + marks.size());
  marks += format_mark(RecoveryMark::Replaying);
  write_lines(marks);
  answers_ = log.answers.size();
  return replay(std::move(log), take, rng, seed_source, record, play, needs);
}

std::optional<int> Recovery::replay(RecoveryLog log, bool take, Random& rng,
                                    const SeedSource& seed_source, const RecordSink& record,
                                    const PlayOptions& play, const GameDependencies& needs) {
  const RecoveryHeader header = log.header;
  take_ = take;
  replayed_header_ = header;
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
    // Met every checkpoint: the mark of the replay goes, and a game resumed
    // is the player's again.
    drop_replay_mark();
    if (take_) return;
    settled = *game_;  // the game goes with the stack that unwinds now
    throw Settled{};
  });
  // The resumed game is dealt as it was begun; the games after it as now.
  // A game that reaches its end in the replay was cut after its last
  // answer: it is recorded now, as the live game would have been, and the
  // record writes a line of its identity only once.
  Dealing as_begun;
  as_begun.way = header.way;
  as_begun.seed = header.seed;
  as_begun.identity = header.identity;
  as_begun.strict = header.strict;
  as_begun.day = header.day;
  as_begun.challenge = header.challenge;
  std::string why;
  bool mismatch = false;
  try {
    const int status = run_games(console_, rng, seed_source, record, this, play, &as_begun, needs);
    if (!console_.replaying()) return status;
    // Ended before the cut: the game's last answer was "u" (it ended for
    // good in the replay, and its file went), or the answers are no game's.
    mismatch = fd_ >= 0;
    if (!mismatch && take_) {
      console_.abandon_replay();
      console_.measure_in(std::nullopt);
      return status;  // the player had quit: the program ends, as asked
    }
  } catch (const ReplayMismatch& mismatched) {
    mismatch = true;
    why = mismatched.why;
  } catch (const Settled&) {
  }
  game_ = nullptr;
  replayed_header_.reset();
  phase_ = Phase::Idle;
  console_.abandon_replay();
  console_.measure_in(std::nullopt);
  if (mismatch) {
    set_aside(why.empty() ? "le sue risposte non riportano alla partita che il file descrive"
                          : why);
    return std::nullopt;
  }
  if (fd_ < 0) return std::nullopt;  // over for good in the replay: recorded, and the file gone
  // Given up at the offer: recorded, as "nuovo" would have, then gone.
  if (settled && record && kept_when_given_up(*settled)) {
    if (const auto notice = record(game_record(*settled, Outcome::GivenUp, clock_()))) {
      console_.notice_on_next_screen(*notice);  // it says itself that the game was not recorded
    }
  }
  mark_recorded_and_remove();
  return std::nullopt;
}

void Recovery::drop_replay_mark() {
  if (before_mark_ < 0) return;
  const std::int64_t at = before_mark_;
  before_mark_ = -1;
  // Held without it too, for a file written anew after a failure.
  held_.resize(static_cast<std::size_t>(at));
  if (read_only_ || unprotected_ || fd_ < 0) return;
  int error = storage::truncate_file(fd_, static_cast<off_t>(at));
  if (error == 0) error = storage::sync_file(fd_);
  if (error == 0) {
    size_ = at;
    return;
  }
  if (take_) {
    console_.notice_on_next_screen("La partita non si potrà riprendere da qui in poi: " +
                                   failure_reason_in(error, folder_) + ".");
    phase_ = Phase::Idle;
  }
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
  write_lines(format_checkpoint(now));
  last_checkpoint_ = std::move(now);
}

void Recovery::dealing() {
  dealt_.clear();
  if (phase_ != Phase::Off) phase_ = Phase::Dealing;
}

void Recovery::began(const Game& game) {
  game_ = &game;
  identity_ = game.identity;
  if (replayed_header_) {
    const RecoveryHeader header = *std::exchange(replayed_header_, std::nullopt);
    // The level is the one field that the replay takes from the answers
    // (the main menu's) rather than from the header.
    if (game.state.level != header.level) {
      throw ReplayMismatch{"il livello dell'intestazione non è quello scelto nella partita"};
    }
    const Dealing dealt = dealing_of(game);
    if (dealt.way != header.way || dealt.seed != header.seed || dealt.strict != header.strict ||
        dealt.day != header.day || dealt.identity != header.identity ||
        dealt.challenge != header.challenge) {
      throw ReplayMismatch{"l'intestazione non descrive la partita che le sue risposte giocano"};
    }
  }
  if (phase_ != Phase::Dealing) return;
  if (fd_ >= 0 && !leftover_) {  // the game resumed: its file is this one
    phase_ = Phase::Playing;
    return;
  }
  const Dealing dealt = dealing_of(game);
  const RecoveryHeader header{
      kRecoveryFormat, version_,  rules_identity(), console_.typed_text().encoding,
      game.seed,       clock_(),  game.state.level, game.strict,
      dealt.day,       dealt.way, game.identity,    dealt.challenge};
  held_ = format_recovery_header(header);
  for (const Answer& answer : dealt_) held_ += format_answer(answer);
  answers_ = dealt_.size();
  last_checkpoint_ = checkpoint_of(game.state);
  held_ += format_checkpoint(*last_checkpoint_);
  dealt_.clear();
  phase_ = Phase::Playing;
  // The last game's file that could not be removed is still ours: replaced.
  const int error = leftover_ ? rewrite_file() : create_file();
  leftover_ = leftover_ && error != 0;
  if (error == 0) return;
  if (error == EEXIST && fd_ < 0) {
    phase_ = Phase::Idle;
    console_.notice_on_next_screen(
        "Questa partita non si potrà riprendere se si interrompe: un'altra copia di Spiraletto "
        "ha una partita in corso.");
    return;
  }
  // The next answer tries again, from what is held here.
  unprotected_ = true;
  console_.notice_on_next_screen(
      "Questa partita per ora non si potrà riprendere se si interrompe: " +
      failure_reason_in(error, folder_) + ". Alla prossima risposta si riprova.");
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
      held_.size() + line.size() + 256 > kMaxRecoveryBytes) {
    phase_ = Phase::Idle;
    console_.notice(
        "La partita non si potrà riprendere da qui in poi: è più lunga di "
        "qualunque partita.");
    return;
  }
  write_lines(line);
  ++answers_;
}

// The record line, where one was due, has gone to the record by now.  The
// mark spares the next start a replay when the file cannot be removed; a
// cut before it costs nothing either, since the record holds the game's
// identity and writes a line of it only once.  A file that cannot be
// removed now stays ours, for the next game to replace.
void Recovery::mark_recorded_and_remove() {
  drop_replay_mark();
  if (read_only_) {
    // The record's identity settles the game at the next start.  Said here,
    // under the result or the offer, once: the next starts pass it over.
    if (in_record(identity_)) {
      live_.notice_before_clear(
          "La partita è nel registro, ma il suo file resta perché nella cartella " + folder_ +
          " non si può scrivere: non sarà più proposta.");
    }
  } else {
    const std::string mark = format_mark(RecoveryMark::Recorded);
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
  return std::make_unique<Recovery>(
      record_folder(*place.path), live, std::move(program_version),
      [] { return static_cast<std::int64_t>(std::time(nullptr)); }, *place.path);
}

}  // namespace spiraletto
