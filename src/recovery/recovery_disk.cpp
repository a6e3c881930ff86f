// The file of the game in progress on disk: opened and locked at start,
// created whole under a hidden name and then linked into place, every
// event appended and synced, written anew from memory after a failure, set
// aside when it cannot be replayed.  Every call goes through the durable
// layer; this file decides what each failure means to the player.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <tuple>
#include <vector>

#include "recovery/recovery.h"
#include "storage/storage.h"

namespace spiraletto {

namespace {

using storage::Descriptor;
using storage::LockMode;

// "partita-in-corso.DATE" or "partita-in-corso-N.DATE": a file set aside.
// Gives its order (the date, then N), or nullopt for any other name.
std::optional<std::pair<std::string, int>> aside_order(std::string_view name) {
  const std::string_view base = kRecoveryFile;
  if (!name.starts_with(base)) return std::nullopt;
  name.remove_prefix(base.size());
  int n = 1;
  if (name.starts_with('-')) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const auto number = parse_decimal(name.substr(1, dot - 1), 1000);
    if (!number) return std::nullopt;
    n = static_cast<int>(*number);
    name.remove_prefix(dot);
  }
  // ".20240501T102030Z"
  if (name.size() != 17 || name[0] != '.' || name[9] != 'T' || name[16] != 'Z') return std::nullopt;
  return std::pair{std::string(name.substr(1)), n};
}

}  // namespace

void Recovery::note_unlocked() {
  if (unlocked_told_) return;
  unlocked_told_ = true;
  tell("La cartella " + folder_ +
       " non permette di bloccare i file: si gioca lo stesso, ma due copie di Spiraletto aperte "
       "insieme potrebbero scrivere l'una sulla partita dell'altra.");
}

Recovery::Opened Recovery::open_existing(std::string& why) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    read_only_ = false;
    Descriptor fd(storage::open_file(path_, O_RDWR | O_APPEND | storage::kNoFollow));
    if (!fd.valid() && (errno == EROFS || errno == EACCES)) {
      // A folder that cannot be written: the game can still be read and resumed.
      fd = Descriptor(storage::open_file(path_, O_RDONLY | storage::kNoFollow));
      read_only_ = fd.valid();
    }
    // A file that can be written in a folder that cannot is no better: it
    // could not be replaced or removed when the game ends.
    if (fd.valid() && !read_only_ &&
        ::faccessat(AT_FDCWD, folder_.c_str(), W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EROFS)) {
      read_only_ = true;
    }
    if (!fd.valid()) {
      const int error = errno;
      if (error == ENOENT || error == ENOTDIR) return Opened::Missing;
      // A socket refuses to open (ENXIO): say what stands there instead.
      struct stat standing {};
      const bool odd = ::lstat(path_.c_str(), &standing) == 0 && !S_ISREG(standing.st_mode) &&
                       !S_ISLNK(standing.st_mode);
      why = odd ? std::string(not_a_file(standing.st_mode)) : failure_reason(error);
      return Opened::Failed;
    }
    if (const int refused = storage::lock_file(fd.get(), LockMode::NoWait); refused != 0) {
      if (refused == EWOULDBLOCK) return Opened::Busy;
      if (!storage::lock_unsupported(refused)) {
        why = failure_reason(refused);
        return Opened::Failed;
      }
      note_unlocked();
    }
    struct stat held {};
    struct stat named {};
    if (::fstat(fd.get(), &held) == 0 && ::lstat(path_.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      if (!S_ISREG(held.st_mode)) {
        why = not_a_file(held.st_mode);
        return Opened::Failed;
      }
      fd_ = fd.release();
      return Opened::Locked;
    }
    // The file was removed or replaced under the lock: again.
  }
  why = failure_reason(EAGAIN);
  return Opened::Failed;
}

bool Recovery::folder_usable() {
  const auto cannot = [this](const std::string& why) {
    tell("Le partite di questa sessione non si potranno riprendere se si interrompono: " + why +
         ".");
    phase_ = Phase::Off;
    return false;
  };
  if (const auto check = storage::check_state_folder(folder_)) {
    if (check->refused) return cannot(check->words);
    if (!check->words.empty()) tell("Attenzione: " + check->words + ".");
  }
  return true;
}

bool Recovery::folder_writable() {
  int error = storage::make_folders(folder_);
  if (error == 0) {
    std::string probe;
    const Descriptor fd(storage::create_temporary(folder_, kRecoveryFile, 0, probe));
    if (!fd.valid()) {
      error = errno;
    } else {
      storage::remove_if_same(probe, fd.get());
    }
  }
  if (error == 0) return true;
  tell(
      "Le partite di questa sessione non si potranno riprendere se si interrompono: nella "
      "cartella " +
      folder_ + " non si può scrivere (" + failure_reason_in(error, folder_) + ").");
  phase_ = Phase::Off;
  return false;
}

void Recovery::remove_stale_temporaries() {
  const std::string prefix = "." + std::string(kRecoveryFile) + ".";
  for (const std::string& name : storage::names_in(folder_)) {
    if (!name.starts_with(prefix) || name.size() != prefix.size() + 6) continue;
    const std::string path = folder_ + "/" + name;
    const Descriptor fd(storage::open_file(path, O_RDWR | storage::kNoFollow));
    // Locked: another copy is making its file right now.  Without locks no
    // one can tell, so it stays.
    if (fd.valid() && storage::lock_file(fd.get(), LockMode::NoWait) == 0) {
      storage::remove_if_same(path, fd.get());
    }
  }
}

int Recovery::create_file() {
  if (const int error = storage::make_folders(folder_); error != 0) return error;
  // Written whole and locked under a name of its own, then given its name:
  // no other program ever sees it half made or unlocked.
  std::string temporary;
  Descriptor fd(storage::create_temporary(folder_, kRecoveryFile, O_APPEND, temporary));
  if (!fd.valid()) return errno;
  int error = storage::lock_file(fd.get(), LockMode::Wait);
  if (storage::lock_unsupported(error)) {
    note_unlocked();
    error = 0;
  }
  if (error == 0) error = storage::write_whole(fd.get(), held_);
  if (error == 0) error = storage::sync_file(fd.get());
  if (error == 0) error = storage::link_name(temporary, path_);
  // A leftover, should this fail, goes at the next start.
  storage::remove_if_same(temporary, fd.get());
  if (storage::link_unsupported(error)) {
    // No hard links here (vfat, exFAT, some FUSE mounts): made under its
    // own name where nothing stands, and locked at once.
    fd = Descriptor(storage::create_new(path_, O_APPEND));
    if (!fd.valid()) return errno;
    error = storage::lock_file(fd.get(), LockMode::Wait);
    if (storage::lock_unsupported(error)) {
      note_unlocked();
      error = 0;
    }
    if (error == 0) error = storage::write_whole(fd.get(), held_);
    if (error == 0) error = storage::sync_file(fd.get());
    if (error != 0) {
      storage::remove_if_same(path_, fd.get());
      storage::sync_folder(folder_);
      return error;
    }
  } else if (error != 0) {
    storage::sync_folder(folder_);
    return error;
  }
  fd_ = fd.release();
  size_ = static_cast<std::int64_t>(held_.size());
  // The file is ours from here on, even when its name may not yet be safe.
  return storage::sync_folder(folder_);
}

int Recovery::rewrite_file() {
  std::string temporary;
  Descriptor fd(storage::create_temporary(folder_, kRecoveryFile, O_APPEND, temporary));
  if (!fd.valid()) return errno;
  int error = storage::lock_file(fd.get(), LockMode::Wait);
  if (storage::lock_unsupported(error)) error = 0;
  if (error == 0) error = storage::write_whole(fd.get(), held_);
  if (error == 0) error = storage::sync_file(fd.get());
  if (error == 0) error = storage::rename_name(temporary, path_);
  if (error != 0) {
    storage::remove_if_same(temporary, fd.get());
    return error;
  }
  close_file();
  fd_ = fd.release();
  size_ = static_cast<std::int64_t>(held_.size());
  return storage::sync_folder(folder_);
}

void Recovery::write_lines(std::string_view line) {
  held_ += line;
  if (read_only_) return;
  if (!unprotected_) {
    if (fd_ < 0) return;
    int error = storage::write_whole(fd_, line);
    if (error == 0) error = storage::sync_file(fd_);
    if (error == 0) {
      size_ = static_cast<std::int64_t>(held_.size());
      return;
    }
    // What is on disk stays a whole game up to the event before: a cut
    // resumes there.  The next event writes the whole game anew.
    if (storage::truncate_file(fd_, static_cast<off_t>(size_)) == 0) storage::sync_file(fd_);
    unprotected_ = true;
    tell("Questa mossa non si è potuta conservare (" + failure_reason_in(error, folder_) +
         "): se la partita si interrompe ora, riprenderà dalla mossa prima. Alla prossima "
         "mossa Spiraletto riprova a scrivere la partita.");
    return;
  }
  const int error = fd_ >= 0 ? rewrite_file() : create_file();
  if (error != 0) return;
  unprotected_ = false;
  leftover_ = false;
  tell("La partita è di nuovo al sicuro sul disco: se si interrompe, riprenderà da qui.");
}

std::string Recovery::keep_aside(const std::string& date, int& error) {
  for (int n = 1; n < 100; ++n) {
    std::string name = std::string(kRecoveryFile) +
                       (n == 1 ? std::string() : "-" + std::to_string(n)) + "." + date;
    const std::string candidate = folder_ + "/" + name;
    error = storage::link_name(path_, candidate);
    if (error == 0) return name;
    if (error == EEXIST) continue;
    struct stat existing {};
    // A file system without hard links: a rename, where nothing stands.
    if (::lstat(candidate.c_str(), &existing) != 0 && errno == ENOENT &&
        (error = storage::rename_name(path_, candidate)) == 0) {
      return name;
    }
    break;
  }
  return {};
}

void Recovery::prune_set_aside() {
  std::vector<std::tuple<std::string, int, std::string>> aside;
  for (std::string& name : storage::names_in(folder_)) {
    if (const auto order = aside_order(name)) {
      aside.emplace_back(order->first, order->second, std::move(name));
    }
  }
  if (aside.size() <= kKeptAside) return;
  std::sort(aside.begin(), aside.end());
  const auto oldest = aside.end() - static_cast<std::ptrdiff_t>(kKeptAside);
  for (auto it = aside.begin(); it != oldest; ++it) {
    storage::remove_name(folder_ + "/" + std::get<2>(*it));
  }
  storage::sync_folder(folder_);
}

}  // namespace spiraletto
