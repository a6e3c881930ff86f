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

#include "game/tables.h"
#include "storage/storage.h"

namespace spiraletto {

namespace {

// A file larger than any game's answers could make is not read whole.
constexpr off_t kMaxFileBytes = off_t{16} << 20;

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

// "01/05/2024 alle 12:20": the time on the player's clock.
std::string local_time_text(std::int64_t time) {
  const auto t = static_cast<std::time_t>(time);
  std::tm local{};
  if (::localtime_r(&t, &local) == nullptr) return format_utc(time);
  char text[64];
  if (std::strftime(text, sizeof text, "%d/%m/%Y alle %H:%M", &local) == 0) return format_utc(time);
  return text;
}

// A console that shows nothing: the live side of a replay that stops at its cut.
class NullConsole final : public Console {
 public:
  void write(std::string_view) override {}
  std::string read_line() override { throw EndOfInput{}; }
  void clear_screen() override {}
  void set_colours(std::string_view) override {}
  void pause() override { throw EndOfInput{}; }
  void notice(std::string_view) override {}
};

struct ReplayCut {};
// Thrown at the cut when the player does not resume the game.
struct Declined {};

// Follows the replayed game; the replay must not reach a game's end.
class WatchingKeeper final : public GameKeeper {
 public:
  std::optional<int> resume(Console&, Random&, const SeedSource&, const RecordSink&) override {
    return std::nullopt;
  }
  void dealing() override {}
  void began(const Game& game) override { game_ = &game; }
  void ended() override { throw ReplayMismatch{}; }
  const Game* game() const { return game_; }

 private:
  const Game* game_ = nullptr;
};

}  // namespace

std::optional<Game> replay_to_cut(const RecoveryLog& log, Random& rng) {
  WatchingKeeper keeper;
  std::optional<Game> at_cut;
  NullConsole nothing;
  RecoveryConsole console(nothing, {});
  console.replay(log.answers, [&] {
    if (keeper.game() != nullptr) at_cut = *keeper.game();
    throw ReplayCut{};
  });
  const unsigned seed = log.header.seed;
  try {
    run_games(
        console, rng, [seed] { return seed; }, {}, &keeper);
  } catch (const ReplayCut&) {
    return at_cut;
  } catch (const ReplayMismatch&) {
  }
  return std::nullopt;
}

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
      console_(live, [this](const Answer& answer) { keep(answer); }) {}

Recovery::~Recovery() { close_file(); }

void Recovery::close_file() {
  if (fd_ >= 0) ::close(fd_);  // the lock goes with it; the file stays
  fd_ = -1;
}

// The file cannot be replayed: it is kept under a new name ending in the
// date, never overwriting anything, and the player is told in one line.
void Recovery::set_aside(const std::string& why) {
  const std::string kept = keep_aside(compact_utc(clock_()));
  if (kept.empty()) {
    console_.notice_on_next_screen("La partita interrotta non si può riprendere (" + why +
                                   ") e il suo file è rimasto com'era: " + path_);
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

void Recovery::offer(std::int64_t began) {
  if (game_ == nullptr) throw ReplayMismatch{};  // the answers end in the menus
  const GameState& state = game_->state;
  for (;;) {
    live_.clear_screen();
    live_.set_colours("0B");
    live_.write("\n\n UNA PARTITA È RIMASTA A METÀ\n\n La partita iniziata il " +
                local_time_text(began) + " si è interrotta prima della fine.\n\n Livello: " +
                std::to_string(state.level) + " " + std::string(state.level_record().name) +
                "\n Turno di gioco: " + std::to_string(state.screen_turn()) +
                "\n Punti del giocatore: " + std::to_string(state.player.total) +
                "\n Punti del computer: " + std::to_string(state.computer.total) +
                "\n\n Vuoi riprenderla da dove si era fermata? (S/n) ");
    std::string answer;
    try {
      answer = live_.read_line();
    } catch (const EndOfInput&) {
      console_.abandon_replay();  // the program ends as at any prompt; the file stays
      throw;
    }
    if (answer.empty() || answer == "s" || answer == "S") return;
    if (answer == "n" || answer == "N") {
      declined_ = *game_;  // the game goes with the stack that unwinds now
      throw Declined{};
    }
  }
}

std::optional<int> Recovery::resume(Console& console, Random& rng, const SeedSource& seed_source,
                                    const RecordSink& record) {
  if (!folder_usable()) return std::nullopt;
  remove_stale_temporaries();
  int error = 0;
  switch (open_existing(error)) {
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
          "La partita interrotta non si può leggere (" + failure_reason(error) + "): " + path_ +
          ". Finché resta lì, le partite non si potranno riprendere se si interrompono.");
      return std::nullopt;
    case Opened::Locked:
      break;
  }
  std::string bytes;
  if (!read_whole(fd_, bytes, error)) {
    set_aside(failure_reason(error));
    return std::nullopt;
  }
  auto parsed = parse_recovery(bytes, version_);
  if (const auto* why = std::get_if<std::string>(&parsed)) {
    set_aside(*why);
    return std::nullopt;
  }
  RecoveryLog log = std::get<RecoveryLog>(std::move(parsed));
  // A last line cut short goes, so that the next answer starts a line.
  const std::size_t whole = bytes.rfind('\n') + 1;
  if (whole < bytes.size() && !read_only_) {
    if (const int cut = storage::truncate_file(fd_, static_cast<off_t>(whole)); cut != 0) {
      set_aside(failure_reason(cut));
      return std::nullopt;
    }
  }
  held_ = bytes.substr(0, whole);
  size_ = static_cast<std::int64_t>(whole);

  // The same games again from the same seed: the answers replayed with
  // nothing drawn, the offer at the first read past them.  Until the player
  // takes the game nothing is recorded, and a game that ends is no game to
  // resume.
  const unsigned seed = log.header.seed;
  const std::int64_t began = log.header.began;
  console_.replay(std::move(log.answers), [this, began] {
    offer(began);
    if (read_only_) {
      live_.notice_before_clear("La cartella " + folder_ +
                                " non si può scrivere: la partita riprende, ma da qui in poi non "
                                "sarà conservata.");
    }
  });
  const RecordSink record_once_resumed = [this, &record](const GameRecord& game) {
    if (console_.replaying() || !record) return std::optional<std::string>();
    return record(game);
  };
  bool first = true;
  const SeedSource seeds = [&] {
    if (!first) return seed_source();
    first = false;
    return seed;
  };
  std::optional<Game> declined;
  try {
    const int status = run_games(console, rng, seeds, record_once_resumed, this);
    if (!console_.replaying()) return status;
  } catch (const ReplayMismatch&) {
  } catch (const Declined&) {
    declined = std::move(declined_);
  }
  game_ = nullptr;
  phase_ = Phase::Idle;
  console_.abandon_replay();
  if (!declined) {
    set_aside("le sue risposte non riportano a una domanda della partita");
    return std::nullopt;
  }
  // Declined: given up, as "nuovo" would have given it up.
  if (record && !declined->state.player.last_move.empty()) {
    if (const auto why = record(record_of(declined->state, seed, Outcome::GivenUp, clock_()))) {
      console_.notice_on_next_screen("Partita non registrata: " + *why + ".");
    }
  }
  remove_file();
  return std::nullopt;
}

void Recovery::dealing() {
  dealt_.clear();
  if (phase_ != Phase::Off) phase_ = Phase::Dealing;
}

void Recovery::began(const Game& game) {
  game_ = &game;
  if (phase_ != Phase::Dealing) return;
  if (fd_ >= 0 && !leftover_) {  // the game resumed: its file is this one
    phase_ = Phase::Playing;
    return;
  }
  const RecoveryHeader header{kRecoveryFormat, version_, game.seed, clock_()};
  held_ = format_recovery_header(header);
  for (const Answer& answer : dealt_) held_ += format_answer(answer);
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
      "Questa partita per ora non si potrà riprendere se si interrompe: " + failure_reason(error) +
      ". Alla prossima risposta si riprova.");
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
  write_answer(format_answer(answer));
}

void Recovery::ended() {
  if (console_.replaying()) throw ReplayMismatch{};
  game_ = nullptr;
  if (fd_ >= 0 && !read_only_) {
    // A file that cannot be removed now stays ours, for the next game to replace.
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
