// The durable-file layer: the one way the game's own files (the record, the
// game in progress, any later one) make their folders, open, write, sync,
// lock, rename and remove, and the one way a failure of the file system is
// said to the player.  Calls give 0 or an errno value and never throw;
// nothing here prints.
//
// Every system call that can fail goes through one seam, so that a test can
// make any call fail with any errno (the Nth call, or every call of a kind)
// and see what the game does then.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spiraletto {

// The Italian words for a failure of the file system (an errno value).
std::string failure_reason(int error);

// The same for a failure in `folder`, with ENOENT said by what was missing:
// the folder itself, or a file in it that another program removed.
std::string failure_reason_in(int error, const std::string& folder);

// What stands at a file's place when it is not a regular file (a folder, a
// named pipe, a device, a socket), in Italian; empty for a regular file.
std::string_view not_a_file(mode_t mode);

namespace storage {

// ---- The seam -----------------------------------------------------------------

// The calls that can fail, as a test names them.
enum class Call {
  Open,       // open(2), of folders too
  Mkdir,      // mkdir(2)
  Read,       // read(2) and pread(2)
  Write,      // write(2)
  Fsync,      // fsync(2) of a file or a folder
  Lock,       // flock(2)
  Truncate,   // ftruncate(2)
  Temporary,  // mkostemp(3)
  Link,       // link(2)
  Rename,     // rename(2)
  Unlink,     // unlink(2)
};

// The name of a call in test messages ("write", "fsync"...).
std::string_view call_name(Call call);

// Asked before every call: 0 lets the call run, any other value makes it
// fail with that errno without running.  Empty (the default): every call
// runs.  For tests only.
using FaultHook = std::function<int(Call call)>;
void set_fault_hook(FaultHook hook);

// ---- Opening --------------------------------------------------------------------

// Flags of every opening: the descriptor never crosses an exec, a terminal
// never becomes the program's, and a named pipe or a device opened by
// mistake never makes it wait (a regular file ignores O_NONBLOCK).
inline constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
// Files of the game's own add it: a symbolic link at their place is refused
// (ELOOP), never followed.
inline constexpr int kNoFollow = O_NOFOLLOW;

inline constexpr mode_t kFolderMode = 0700;
inline constexpr mode_t kFileMode = 0600;

// A descriptor closed when it goes out of scope.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release();
  // Closes now (the lock goes with it); gives the errno of a failed close, else 0.
  int reset();

 private:
  int fd_ = -1;
};

// Opens `path` with `flags` | kOpenFlags, retrying when interrupted.  Gives
// the descriptor, or -1 with errno set.
int open_file(const std::string& path, int flags, mode_t mode = kFileMode);

// The folder holding `path` ("." for a bare name).
std::string parent_of(const std::string& path);

// Creates every missing folder of `folder` with mode 0700 and syncs the
// folder holding each one made.  Gives 0 or the errno of the first that
// could not be made (ENOTDIR when something else stands at its place).
int make_folders(const std::string& folder);

// Makes the names in `folder` survive a power cut.  Gives 0 or an errno.
int sync_folder(const std::string& folder);

// ---- Writing --------------------------------------------------------------------

// Writes all of `bytes` at the file's offset (its end with O_APPEND),
// retrying when interrupted; a write that takes nothing is a full disk.
int write_whole(int fd, std::string_view bytes);
int sync_file(int fd);
int truncate_file(int fd, off_t size);

// Reads up to `size` bytes at `offset`; gives the count, or -1 with errno set.
ssize_t read_at(int fd, char* into, std::size_t size, off_t offset);
// Reads the next bytes; the count, or -1 with errno set.
ssize_t read_some(int fd, char* into, std::size_t size);

// A new hidden file "`folder`/.`name`.XXXXXX", mode 0600, opened O_RDWR |
// `flags` | O_CLOEXEC; `path` gets its name.  Gives the descriptor, or -1
// with errno set.
int create_temporary(const std::string& folder, std::string_view name, int flags,
                     std::string& path);

// Creates `path` only where nothing stands (O_CREAT | O_EXCL | O_NOFOLLOW),
// for file systems without hard links.
int create_new(const std::string& path, int flags);

// ---- Locks ---------------------------------------------------------------------

enum class LockMode { Wait, NoWait };
// An exclusive lock on the whole file.  EWOULDBLOCK: another holds it (only
// with NoWait).  ENOLCK, EOPNOTSUPP, EINVAL: the file system has no locks
// (see lock_unsupported).
int lock_file(int fd, LockMode mode);
bool lock_unsupported(int error);

// ---- Names ----------------------------------------------------------------------

int link_name(const std::string& from, const std::string& to);
bool link_unsupported(int error);  // a file system without hard links
int rename_name(const std::string& from, const std::string& to);
// Removes `path` only while it still names the file open at `fd` (same
// device and inode); something else put at its place meanwhile stays.
// Gives 0, ESTALE when the name is another file's now, or an errno.
int remove_if_same(const std::string& path, int fd);
// Removes `path` (a file of the game's own found by name).
int remove_name(const std::string& path);

// The names in `folder` (no "." or ".."), in no order; empty when it cannot
// be read.
std::vector<std::string> names_in(const std::string& folder);

// ---- The state folder ---------------------------------------------------------

// What a state folder's owner and mode say, as ssh reads its own: one owned
// by another user is not used; one that others may write is used, with a
// warning (a folder on vfat or exFAT may show every mode).
struct FolderCheck {
  bool refused = false;
  std::string words;  // why it is refused, or the warning; empty when all is well
};
// nullopt when the folder does not exist yet (it will be made private).
std::optional<FolderCheck> check_state_folder(const std::string& folder);

}  // namespace storage
}  // namespace spiraletto
