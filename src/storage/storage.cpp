// The durable-file layer: every system call of the game's files, each behind
// the seam that lets tests fail it, and the words for each failure.

#include "storage/storage.h"

#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace spiraletto {

// Puts the file system calls listed in Call behind one wrapper and turns errno values into Italian
// phrases for the player. through_seam first asks the hook kept by fault_hook and, if that lets
// the call run, repeats it while a signal interrupts it; status_of turns the outcome into 0 or an
// errno. Functions that give a descriptor or a count leave the error in errno instead, so it must
// be read before another system call replaces it. Descriptor owns what the opening functions
// return as plain numbers.
std::string failure_reason(int error) {
  switch (error) {
    case ENOSPC:
      return "disco pieno";
    case EDQUOT:
      return "quota del disco esaurita";
    case EFBIG:
      return "file troppo grande";
    case EACCES:
      return "permesso negato";
    case EPERM:
      return "operazione non permessa";
    case EROFS:
      return "file system in sola lettura";
    case ENOTDIR:
      return "una parte del percorso non è una cartella";
    case ELOOP:
      return "al suo posto c'è un collegamento simbolico, che per sicurezza non viene seguito";
    case EISDIR:
      return "al suo posto c'è una cartella";
    case ENOENT:
      return "la cartella non esiste";
    case ENAMETOOLONG:
      return "percorso troppo lungo";
    case EIO:
      return "errore di lettura o scrittura sul disco";
    case ENOLCK:
      return "il file system non permette di bloccare i file";
    case EOPNOTSUPP:
      return "operazione non consentita da questo file system";
    case EEXIST:
      return "al suo posto c'è già un altro file";
    case EMFILE:
    case ENFILE:
      return "troppi file aperti";
    case ENOMEM:
      return "memoria esaurita";
    case EBUSY:
    case ETXTBSY:
      return "il file è in uso";
    case EWOULDBLOCK:
      return "il file è bloccato da un altro programma";
    case ESTALE:
      return "il file è stato sostituito da un altro";
    default:
      return "errore di sistema " + std::to_string(error);
  }
}

std::string failure_reason_in(int error, const std::string& folder) {
  struct stat status {};
  // ENOENT does not tell which part of the path was missing, so the folder is looked up now; if it
  // stands, the file in it was what was gone.
  if (error == ENOENT && ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    return "il file non c'è più: l'ha tolto un altro programma";
  }
  return failure_reason(error);
}

std::string_view not_a_file(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "al suo posto c'è una cartella";
  if (S_ISFIFO(mode)) return "al suo posto c'è una pipe con nome";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "al suo posto c'è un dispositivo";
  if (S_ISSOCK(mode)) return "al suo posto c'è un socket";
  return "al suo posto c'è qualcosa che non è un file";
}

namespace storage {

namespace {

FaultHook& fault_hook() {
  static FaultHook hook;
  return hook;
}

// The errno a test asks `call` to fail with, else 0.
int injected(Call call) {
  const FaultHook& hook = fault_hook();
  if (!hook) return 0;
  const int error = hook(call);
  if (error != 0) errno = error;
  return error;
}

// Runs `system` until it is not interrupted; -1 with errno when the seam
// fails it.
template <typename Result, typename Function>
Result through_seam(Call call, Function system) {
  // The hook is asked once, outside the loop: a retry is not a new call to a test that counts
  // them, and an injected EINTR reaches the caller.
  if (injected(call) != 0) return Result(-1);
  Result result{};
  do {
    result = system();
  } while (result < 0 && errno == EINTR);
  return result;
}

// 0 or the errno of a call that gives -1 on failure.
template <typename Function>
int status_of(Call call, Function system) {
  return through_seam<int>(call, system) == 0 ? 0 : errno;
}

}  // namespace

std::string_view call_name(Call call) {
  switch (call) {
    case Call::Open:
      return "open";
    case Call::Mkdir:
      return "mkdir";
    case Call::Read:
      return "read";
    case Call::Write:
      return "write";
    case Call::Fsync:
      return "fsync";
    case Call::Lock:
      return "flock";
    case Call::Truncate:
      return "ftruncate";
    case Call::Temporary:
      return "mkostemp";
    case Call::Link:
      return "link";
    case Call::Rename:
      return "rename";
    case Call::Unlink:
      return "unlink";
  }
  return "?";
}

void set_fault_hook(FaultHook hook) { fault_hook() = std::move(hook); }

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  // Without this test a self-move would close the descriptor it has to keep.
  if (this != &other) {
    reset();
    fd_ = other.release();
  }
  return *this;
}

int Descriptor::release() { return std::exchange(fd_, -1); }

int Descriptor::reset() {
  // fd_ becomes -1 before close runs, so a failed close is not tried again by the destructor, when
  // the number may already belong to another file.
  const int fd = release();
  if (fd < 0) return 0;
  return ::close(fd) == 0 ? 0 : errno;
}

int open_file(const std::string& path, int flags, mode_t mode) {
  return through_seam<int>(Call::Open,
                           [&] { return ::open(path.c_str(), flags | kOpenFlags, mode); });
}

// Cuts at the last slash: "a/b" gives "a", "/a" gives "/" and "a/b/" gives "a/b".
std::string parent_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

int sync_folder(const std::string& folder) {
  const Descriptor fd(open_file(folder, O_RDONLY | O_DIRECTORY));
  if (!fd.valid()) return errno;
  return status_of(Call::Fsync, [&] { return ::fsync(fd.get()); });
}

int make_folders(const std::string& folder) {
  // The search starts at 1 so that a leading slash makes no empty prefix: "/a/b" tries "/a", then,
  // with end at npos, the whole "/a/b".
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string prefix = folder.substr(0, end);
    const int error = status_of(Call::Mkdir, [&] { return ::mkdir(prefix.c_str(), kFolderMode); });
    if (error == 0) {
      // The new folder's name lives in its parent: without this a power cut
      // may forget the folder and the file made in it.
      if (const int unsynced = sync_folder(parent_of(prefix)); unsynced != 0) return unsynced;
    } else {
      // Whatever mkdir's error was, a folder already standing there is enough, even one behind a
      // symbolic link, since stat follows it. If stat fails, mkdir's error is the one given.
      struct stat existing {};
      if (::stat(prefix.c_str(), &existing) != 0) return error;
      if (!S_ISDIR(existing.st_mode)) return ENOTDIR;
    }
    if (end == std::string::npos) return 0;
  }
}

int write_whole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n =
        through_seam<ssize_t>(Call::Write, [&] { return ::write(fd, bytes.data(), bytes.size()); });
    if (n < 0) return errno;
    // A write of 0 bytes sets no errno, and going on could loop for ever.
    if (n == 0) return ENOSPC;
    // A write may take only a part: 4 of 10 bytes leave 6 for the next round. After an error, the
    // part already taken stays in the file.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int sync_file(int fd) {
  return status_of(Call::Fsync, [&] { return ::fsync(fd); });
}

int truncate_file(int fd, off_t size) {
  return status_of(Call::Truncate, [&] { return ::ftruncate(fd, size); });
}

// pread leaves the file offset alone, so these reads do not disturb read_some on the same
// descriptor. 0 means the end of the file.
ssize_t read_at(int fd, char* into, std::size_t size, off_t offset) {
  return through_seam<ssize_t>(Call::Read, [&] { return ::pread(fd, into, size, offset); });
}

ssize_t read_some(int fd, char* into, std::size_t size) {
  return through_seam<ssize_t>(Call::Read, [&] { return ::read(fd, into, size); });
}

int create_temporary(const std::string& folder, std::string_view name, int flags,
                     std::string& path) {
  std::string pattern = folder + "/." + std::string(name) + ".XXXXXX";
  const int fd = through_seam<int>(Call::Temporary,
                                   [&] { return ::mkostemp(pattern.data(), flags | O_CLOEXEC); });
  // mkostemp has written the real name over the X's; on failure `path` keeps its old value.
  if (fd >= 0) path = std::move(pattern);
  return fd;
}

int create_new(const std::string& path, int flags) {
  return open_file(path, flags | O_RDWR | O_CREAT | O_EXCL | kNoFollow, kFileMode);
}

// A wait that a signal interrupts starts again in through_seam, so with Wait a handled signal does
// not end it.
int lock_file(int fd, LockMode mode) {
  const int how = mode == LockMode::Wait ? LOCK_EX : LOCK_EX | LOCK_NB;
  return status_of(Call::Lock, [&] { return ::flock(fd, how); });
}

bool lock_unsupported(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL || error == ENOSYS;
}

// Unlike rename, link never replaces: a `to` that exists gives EEXIST.
int link_name(const std::string& from, const std::string& to) {
  return status_of(Call::Link, [&] { return ::link(from.c_str(), to.c_str()); });
}

bool link_unsupported(int error) {
  return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EXDEV;
}

// A file already at `to` is replaced in one step; sync_folder is still needed for the new name to
// survive a power cut.
int rename_name(const std::string& from, const std::string& to) {
  return status_of(Call::Rename, [&] { return ::rename(from.c_str(), to.c_str()); });
}

// `fd` must stay open: while it is, its inode number cannot pass to a new file and make the
// comparison match by chance.
int remove_if_same(const std::string& path, int fd) {
  struct stat held {};
  struct stat named {};
  if (::fstat(fd, &held) != 0) return errno;
  // lstat, not stat: a link put at the name must be compared itself, not the file it leads to.
  if (::lstat(path.c_str(), &named) != 0) return errno;
  if (held.st_dev != named.st_dev || held.st_ino != named.st_ino) return ESTALE;
  return remove_name(path);
}

int remove_name(const std::string& path) {
  return status_of(Call::Unlink, [&] { return ::unlink(path.c_str()); });
}

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  return names;
}

std::optional<FolderCheck> check_state_folder(const std::string& folder) {
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) return std::nullopt;
  // Ownership comes first: another user's folder is refused even when its mode alone would only
  // earn a warning.
  if (status.st_uid != ::geteuid()) {
    return FolderCheck{.refused = true,
                       .words = "la cartella " + folder +
                                " appartiene a un altro utente e per sicurezza non viene usata"};
  }
  // Mode 0775 has the group's write bit and gives the warning; 0755 has neither bit and passes.
  if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return FolderCheck{.refused = false,
                       .words = "altri utenti possono scrivere nella cartella " + folder +
                                ": la si usa lo stesso, ma conviene renderla privata (chmod 700)"};
  }
  return FolderCheck{};
}

}  // namespace storage
}  // namespace spiraletto
