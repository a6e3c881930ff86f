// The record's file: where it lives, appending one line safely, reading the
// lines back.  Paths from the environment are used as paths only: they reach
// the system calls below and nothing else.

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "record/record.h"
#include "storage/storage.h"

namespace spiraletto {

namespace {

using storage::Descriptor;

constexpr std::string_view kFolder = "spiraletto";
constexpr std::string_view kFile = "partite";

// Symbolic links at the record's place are followed (see record.h), so the
// openings here leave out storage::kNoFollow.

// Why the open file `fd` is not the record; empty when it is a regular file.
std::string_view not_a_file_at(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return "impossibile sapere che cosa c'è al suo posto";
  return not_a_file(status.st_mode);
}

// Why `path` could not be opened (`error` is the errno): what stands there
// when it is not a regular file (a folder gives EISDIR, a socket ENXIO),
// else the error's own words.
std::string why_not_opened(const std::string& path, int error) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    return std::string(not_a_file(status.st_mode));
  }
  // The record follows links: here ELOOP means links in a circle.
  if (error == ELOOP) return "troppi collegamenti simbolici, forse in un ciclo";
  return failure_reason(error);
}

// Opens the file for appending, creating it (and its folders) when missing.
// Gives the descriptor, or -1 with errno set.
int open_for_append(const std::string& path) {
  // Read as well as write: the last byte tells whether the last line is whole.
  constexpr int kAppend = O_RDWR | O_APPEND;
  const int fd = storage::open_file(path, kAppend);
  if (fd >= 0 || errno != ENOENT) return fd;
  const std::string folder = storage::parent_of(path);
  if (const int error = storage::make_folders(folder); error != 0) {
    errno = error;
    return -1;
  }
  // Without O_EXCL: another game may create it meanwhile, and a link to a
  // file still to come makes that file.
  Descriptor created(storage::open_file(path, kAppend | O_CREAT));
  if (!created.valid()) return -1;
  if (const int error = storage::sync_folder(folder); error != 0) {
    errno = error;
    return -1;
  }
  return created.release();
}

// Whether the file is non-empty and does not end with a line break.
bool last_line_cut_short(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0 || status.st_size == 0) return false;
  char last = '\n';
  return storage::read_at(fd, &last, 1, status.st_size - 1) == 1 && last != '\n';
}

AppendFailure not_written(std::string_view why, const std::string& path) {
  return {.written = false, .why = std::string(why) + " (" + path + ")"};
}

AppendFailure not_safe(int error, const std::string& path) {
  return {.written = true, .why = failure_reason(error) + " (" + path + ")"};
}

// The bytes kept of a line longer than the reading buffer: enough to cut it,
// and to drop its "\r" when that is the one byte too many.
constexpr std::size_t kKeptBytes = kMaxLineBytes + 2;

// Hands on one line of which `kept` is the start, all of it when `length`
// (its length in the file) equals kept.size().  A "\r" that ends a whole
// line belongs to its line end; a line still too long is cut to one byte
// more than kMaxLineBytes.
void hand_on(std::string_view kept, std::size_t length,
             const std::function<void(std::string_view)>& on_line) {
  if (length == kept.size() && kept.ends_with('\r')) kept.remove_suffix(1);
  on_line(kept.substr(0, kMaxLineBytes + 1));
}

// Whether `tail`, the end of a file, holds a line whose field number
// `fields` is `key` (the identity after its tab), or, where `fields` is
// kAnyFieldCount, whose last field is.  The tail's first line may be cut: it counts only when
// it is whole, which a cut start never is unless `whole`.
bool tail_holds(std::string_view tail, std::string_view key, bool whole, std::size_t fields) {
  for (std::size_t at = tail.find(key); at != std::string_view::npos; at = tail.find(key, at + 1)) {
    const std::size_t end = at + key.size();
    // Fields that came after the identity follow it in a record line.
    if (end != tail.size() && tail[end] != '\n' && tail[end] != '\r' &&
        (fields == kAnyFieldCount || tail[end] != '\t')) {
      continue;
    }
    const std::size_t start = tail.rfind('\n', at);
    if (start == std::string_view::npos && !whole) continue;
    const std::size_t from = start == std::string_view::npos ? 0 : start + 1;
    if (fields == kAnyFieldCount ||
        static_cast<std::size_t>(std::count(tail.begin() + static_cast<std::ptrdiff_t>(from),
                                            tail.begin() + static_cast<std::ptrdiff_t>(at),
                                            '\t')) == fields - 2) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<bool> holds_identity(int fd, std::uint64_t identity, std::size_t fields) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return std::nullopt;
  const auto size = static_cast<std::size_t>(status.st_size);
  // One byte more before the window, when there is one: a line that starts
  // right at the window's start is whole when that byte ends a line.
  const std::size_t length = std::min(size, kIdentityTail + 1);
  std::string tail(length, '\0');
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = storage::read_at(fd, tail.data() + done, length - done,
                                       static_cast<off_t>(size - length + done));
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  tail.resize(done);
  if (length <= kIdentityTail) {
    return tail_holds(tail, "\t" + format_identity(identity), true, fields);
  }
  const bool whole = !tail.empty() && tail.front() == '\n';
  return tail_holds(std::string_view(tail).substr(std::min<std::size_t>(1, tail.size())),
                    "\t" + format_identity(identity), whole, fields);
}

std::optional<bool> record_holds(const std::string& path, std::uint64_t identity) {
  const Descriptor fd(storage::open_file(path, O_RDONLY));
  if (!fd.valid()) {
    if (errno == ENOENT) return false;
    return std::nullopt;
  }
  if (!not_a_file_at(fd.get()).empty()) return std::nullopt;
  return holds_identity(fd.get(), identity);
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

std::optional<AppendFailure> append_line(const std::string& path, std::string_view line,
                                         std::uint64_t identity, std::size_t fields) {
  // A state folder of another user's is not written to, as ssh would not.
  if (const auto folder = storage::check_state_folder(storage::parent_of(path));
      folder && folder->refused) {
    return AppendFailure{.written = false, .why = folder->words};
  }
  Descriptor fd(open_for_append(path));
  if (fd.get() < 0) return not_written(why_not_opened(path, errno), path);
  if (const std::string_view odd = not_a_file_at(fd.get()); !odd.empty()) {
    return not_written(odd, path);
  }
  // Another game's write may be under way: a file seen in the middle of it
  // would look cut short.  The lock makes the look and the write one step;
  // where the file system has no locks, the write still goes in whole.
  if (const int error = storage::lock_file(fd.get(), storage::LockMode::Wait);
      error != 0 && !storage::lock_unsupported(error)) {
    return not_written(failure_reason(error), path);
  }
  // Looked for under the lock: two copies writing the same game (a game
  // resumed while another copy settles it) write it once between them.  A
  // tail that cannot be read is no reason to lose the line.
  if (identity != 0 && holds_identity(fd.get(), identity, fields).value_or(false)) {
    return std::nullopt;
  }
  std::string text;
  if (last_line_cut_short(fd.get())) text += '\n';
  text += line;
  // One write of the whole line: appends from several programs never mix.
  // Only a full disk or a size limit stops it short; the rest is then
  // written again to learn which.
  if (const int error = storage::write_whole(fd.get(), text); error != 0) {
    return not_written(failure_reason(error), path);
  }
  // The line is in the file now; only whether it is safe on disk can fail.
  if (const int error = storage::sync_file(fd.get()); error != 0) return not_safe(error, path);
  if (const int error = fd.reset(); error != 0) return not_safe(error, path);
  return std::nullopt;
}

ReadStatus read_lines(const std::string& path, const std::function<void(std::string_view)>& on_line,
                      std::string& why) {
  const Descriptor fd(storage::open_file(path, O_RDONLY));
  if (fd.get() < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return ReadStatus::Missing;
    why = why_not_opened(path, error);
    return ReadStatus::Failed;
  }
  if (const std::string_view odd = not_a_file_at(fd.get()); !odd.empty()) {
    why = odd;
    return ReadStatus::Failed;
  }
  std::array<char, std::size_t{1} << 16> buffer{};
  std::string partial;  // the start of a line that runs past the buffer
  partial.reserve(kKeptBytes);
  std::size_t partial_length = 0;  // that line's length so far
  for (;;) {
    const ssize_t got = storage::read_some(fd.get(), buffer.data(), buffer.size());
    if (got < 0) {
      why = failure_reason(errno);
      return ReadStatus::Failed;
    }
    if (got == 0) break;
    std::string_view chunk(buffer.data(), static_cast<std::size_t>(got));
    for (std::size_t end = chunk.find('\n'); end != std::string_view::npos;
         end = chunk.find('\n')) {
      if (partial_length == 0) {
        hand_on(chunk.substr(0, end), end, on_line);
      } else {
        partial.append(chunk.substr(0, std::min(end, kKeptBytes - partial.size())));
        hand_on(partial, partial_length + end, on_line);
        partial.clear();
        partial_length = 0;
      }
      chunk.remove_prefix(end + 1);
    }
    partial.append(chunk.substr(0, std::min(chunk.size(), kKeptBytes - partial.size())));
    partial_length += chunk.size();
  }
  if (partial_length > 0) hand_on(partial, partial_length, on_line);
  return ReadStatus::Read;
}

std::string failure_notice(const AppendFailure& failure) {
  const std::string_view what =
      failure.written ? "Partita scritta nel registro, ma forse non ancora al sicuro sul disco: "
                      : "Partita non registrata: ";
  return std::string(what) + failure.why + ".";
}

RecordSink file_record_sink(const RecordPlace& place) {
  if (!place.enabled) return {};
  return [path = place.path](const GameRecord& record) -> std::optional<std::string> {
    std::optional<AppendFailure> failure;
    if (!path) {
      failure = AppendFailure{.why = std::string(kNoHome)};
    } else if (!is_recordable_time(record.time)) {
      failure = AppendFailure{.why = "l'orologio del sistema non dà una data valida"};
    } else {
      failure = append_line(*path, format_record(record), record.identity);
    }
    if (!failure) return std::nullopt;
    return failure_notice(*failure);
  };
}

}  // namespace spiraletto
