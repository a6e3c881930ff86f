// The record's file: where it lives, appending one line safely, reading the
// lines back.  Paths from the environment are used as paths only: they reach
// the system calls below and nothing else.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "record/record.h"

namespace spiraletto {

namespace {

constexpr std::string_view kFolder = "spiraletto";
constexpr std::string_view kFile = "partite";
constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now; gives the errno of a failed close, else 0.
  int close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

int open_retrying(const char* path, int flags, mode_t mode = 0) {
  int fd = -1;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

std::string parent_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a new directory entry survive a power cut: syncs the folder holding it.
void sync_folder(const std::string& folder) {
  const Descriptor fd(open_retrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

// Creates every missing folder of `folder`, each with mode 0700.  Gives 0 or
// the errno of the first folder that could not be made.
int make_folders(const std::string& folder) {
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string prefix = folder.substr(0, end);
    if (::mkdir(prefix.c_str(), kFolderMode) == 0) {
      sync_folder(parent_of(prefix));
    } else if (errno != EEXIST) {
      const int error = errno;
      struct stat existing {};
      if (::stat(prefix.c_str(), &existing) != 0 || !S_ISDIR(existing.st_mode)) return error;
    }
    if (end == std::string::npos) return 0;
  }
}

// Opens the file for appending, creating it (and its folders) when missing.
// Gives the descriptor, or -1 with errno set.
int open_for_append(const std::string& path) {
  // Read as well as write: the last byte tells whether the last line is whole.
  constexpr int kAppend = O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW;
  int fd = open_retrying(path.c_str(), kAppend);
  if (fd >= 0 || errno != ENOENT) return fd;
  const std::string folder = parent_of(path);
  if (const int error = make_folders(folder); error != 0) {
    errno = error;
    return -1;
  }
  fd = open_retrying(path.c_str(), kAppend | O_CREAT | O_EXCL, kFileMode);
  if (fd >= 0) {
    sync_folder(folder);
  } else if (errno == EEXIST) {  // another game created it meanwhile
    fd = open_retrying(path.c_str(), kAppend);
  }
  return fd;
}

// Whether the file is non-empty and does not end with a line break.
bool last_line_cut_short(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size == 0) return false;
  char last = '\n';
  return ::pread(fd, &last, 1, status.st_size - 1) == 1 && last != '\n';
}

std::string reason_at(int error, const std::string& path) {
  return failure_reason(error) + " (" + path + ")";
}

}  // namespace

std::string failure_reason(int error) {
  switch (error) {
    case ENOSPC:
      return "disco pieno";
    case EDQUOT:
      return "quota del disco esaurita";
    case EACCES:
    case EPERM:
      return "permesso negato";
    case EROFS:
      return "file system in sola lettura";
    case ENOTDIR:
      return "una parte del percorso non e' una cartella";
    case EISDIR:
      return "al suo posto c'e' una cartella";
    case ELOOP:
      return "e' un collegamento simbolico, che non viene seguito";
    case ENOENT:
      return "la cartella non esiste";
    case ENAMETOOLONG:
      return "percorso troppo lungo";
    case EIO:
      return "errore di lettura o scrittura sul disco";
    default:
      return "errore di sistema " + std::to_string(error);
  }
}

RecordPlace record_place(const char* registro, const char* xdg_state_home, const char* home) {
  RecordPlace place;
  place.enabled = registro == nullptr || std::string_view(registro) != "0";
  std::string base;
  if (xdg_state_home != nullptr && xdg_state_home[0] == '/') {
    base = xdg_state_home;
  } else if (home != nullptr && home[0] == '/') {
    base = std::string(home) + "/.local/state";
  } else {
    return place;
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (base == "/") base.clear();
  place.path = base + "/" + std::string(kFolder) + "/" + std::string(kFile);
  return place;
}

RecordPlace record_place_from_environment() {
  return record_place(std::getenv("SPIRALETTO_REGISTRO"), std::getenv("XDG_STATE_HOME"),
                      std::getenv("HOME"));
}

std::optional<std::string> append_line(const std::string& path, std::string_view line) {
  Descriptor fd(open_for_append(path));
  if (fd.get() < 0) return reason_at(errno, path);
  // Another game's write may be under way: a file seen in the middle of it
  // would look cut short.  The lock makes the look and the write one step;
  // where the file system has no locks, the write still goes in whole.
  while (::flock(fd.get(), LOCK_EX) != 0 && errno == EINTR) {
  }
  std::string text;
  if (last_line_cut_short(fd.get())) text += '\n';
  text += line;
  // One write of the whole line: appends from several programs never mix.
  ssize_t written = 0;
  do {
    written = ::write(fd.get(), text.data(), text.size());
  } while (written < 0 && errno == EINTR);
  if (written < 0) return reason_at(errno, path);
  if (static_cast<std::size_t>(written) != text.size()) return reason_at(ENOSPC, path);
  if (::fsync(fd.get()) != 0) return reason_at(errno, path);
  if (const int error = fd.close(); error != 0) return reason_at(error, path);
  return std::nullopt;
}

ReadStatus read_lines(const std::string& path, const std::function<void(std::string_view)>& on_line,
                      std::string& why) {
  const Descriptor fd(open_retrying(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::Missing;
    why = failure_reason(errno);
    return ReadStatus::Failed;
  }
  std::array<char, std::size_t{1} << 16> buffer{};
  std::string partial;  // the start of a line that runs past the buffer
  partial.reserve(kMaxLineBytes + 1);
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      why = failure_reason(errno);
      return ReadStatus::Failed;
    }
    if (got == 0) break;
    std::string_view chunk(buffer.data(), static_cast<std::size_t>(got));
    for (std::size_t end = chunk.find('\n'); end != std::string_view::npos;
         end = chunk.find('\n')) {
      if (partial.empty() && end <= kMaxLineBytes) {
        on_line(chunk.substr(0, end));
      } else {
        partial.append(chunk.substr(0, std::min(end, kMaxLineBytes + 1 - partial.size())));
        on_line(partial);
        partial.clear();
      }
      chunk.remove_prefix(end + 1);
    }
    if (partial.size() <= kMaxLineBytes) {
      partial.append(chunk.substr(0, std::min(chunk.size(), kMaxLineBytes + 1 - partial.size())));
    }
  }
  if (!partial.empty()) on_line(partial);
  return ReadStatus::Read;
}

RecordSink file_record_sink(const RecordPlace& place) {
  if (!place.enabled) return {};
  if (!place.path) {
    return [](const GameRecord&) -> std::optional<std::string> { return std::string(kNoHome); };
  }
  return [path = *place.path](const GameRecord& record) {
    return append_line(path, format_record(record));
  };
}

}  // namespace spiraletto
