// The day's game taken by the copy of the program that deals it: a lock on
// one file beside the record, held until the program ends.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "record/record.h"
#include "storage/storage.h"

namespace spiraletto {

DayHold hold_day(const std::string& record_path) {
  const std::string folder = storage::parent_of(record_path);
  if (const auto check = storage::check_state_folder(folder); check && check->refused) {
    return DayHold::Unknown;
  }
  if (storage::make_folders(folder) != 0) return DayHold::Unknown;
  const std::string path = folder + "/.partita-del-giorno";
  storage::Descriptor fd(
      storage::open_file(path, O_RDWR | O_CREAT | storage::kNoFollow, storage::kFileMode));
  if (!fd.valid()) return DayHold::Unknown;
  const int error = storage::lock_file(fd.get(), storage::LockMode::NoWait);
  if (error == EWOULDBLOCK) return DayHold::Elsewhere;
  if (error != 0) return DayHold::Unknown;
  // Held for the rest of the program: the lock goes with the descriptor,
  // when the program ends however it ends.
  fd.release();
  return DayHold::Held;
}

}  // namespace spiraletto
