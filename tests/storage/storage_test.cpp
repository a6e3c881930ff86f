// The durable layer on its own: the words for each failure, private folders
// made whole, and a removal that never takes a file put in its place.
#include "storage/storage.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "record/record.h"

namespace spiraletto {
namespace {

namespace fs = std::filesystem;

TEST(FailureReason, EveryFailureAPlayerMeetsIsSaidInWords) {
  const std::vector<std::pair<int, std::string>> cases = {
      {ELOOP, "al suo posto c'è un collegamento simbolico, che per sicurezza non viene seguito"},
      {EISDIR, "al suo posto c'è una cartella"},
      {ENOLCK, "il file system non permette di bloccare i file"},
      {EROFS, "file system in sola lettura"},
      {ENOSPC, "disco pieno"},
      {EDQUOT, "quota del disco esaurita"},
      {EIO, "errore di lettura o scrittura sul disco"},
      {EACCES, "permesso negato"},
      {EPERM, "operazione non permessa"},
      {EOPNOTSUPP, "operazione non consentita da questo file system"},
  };
  for (const auto& [error, words] : cases) EXPECT_EQ(failure_reason(error), words) << error;
  EXPECT_EQ(failure_reason(EHWPOISON), "errore di sistema " + std::to_string(EHWPOISON));
}

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "spiraletto-storage-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    root_ = name;
  }
  void TearDown() override {
    storage::set_fault_hook({});
    fs::remove_all(root_);
  }
  fs::path root_;
};

TEST_F(StorageTest, FoldersAreMadePrivateAndSomethingElseInTheWayIsSaid) {
  const std::string folder = (root_ / "a" / "b").string();
  EXPECT_EQ(storage::make_folders(folder), 0);
  EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(root_ / "a").permissions(), fs::perms::owner_all);
  EXPECT_EQ(storage::make_folders(folder), 0);  // there already

  std::ofstream(root_ / "file") << "x";
  EXPECT_EQ(storage::make_folders((root_ / "file" / "c").string()), ENOTDIR);
  // A folder made but not synced is a failure: a power cut may forget it.
  storage::set_fault_hook(
      [](storage::Call call) { return call == storage::Call::Fsync ? EIO : 0; });
  EXPECT_EQ(storage::make_folders((root_ / "d").string()), EIO);
}

TEST_F(StorageTest, ARemovalTakesOnlyTheFileItOpened) {
  const std::string path = (root_ / "f").string();
  std::ofstream(path) << "mine";
  const storage::Descriptor mine(storage::open_file(path, O_RDONLY | storage::kNoFollow));
  ASSERT_TRUE(mine.valid());
  // Another program puts its own file at the name meanwhile.
  fs::remove(path);
  std::ofstream(path) << "theirs";
  EXPECT_EQ(storage::remove_if_same(path, mine.get()), ESTALE);
  EXPECT_TRUE(fs::exists(path));

  const storage::Descriptor theirs(storage::open_file(path, O_RDONLY | storage::kNoFollow));
  EXPECT_EQ(storage::remove_if_same(path, theirs.get()), 0);
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(StorageTest, TheGamesOwnFilesRefuseALinkAtTheirPlace) {
  std::ofstream(root_ / "target") << "x";
  fs::create_symlink("target", root_ / "link");
  errno = 0;
  EXPECT_LT(storage::open_file((root_ / "link").string(), O_RDWR | storage::kNoFollow), 0);
  EXPECT_EQ(errno, ELOOP);
  EXPECT_LT(storage::create_new((root_ / "link").string(), 0), 0);
  EXPECT_EQ(errno, EEXIST);
}

// As ssh reads its own folder: another user's is refused, for the record
// too; one that others may write is used with a warning.
TEST_F(StorageTest, AStateFolderIsCheckedAsSshChecksItsOwn) {
  const fs::path folder = root_ / "spiraletto";
  EXPECT_FALSE(storage::check_state_folder(folder.string()));
  fs::create_directory(folder);
  ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
  EXPECT_TRUE(storage::check_state_folder(folder.string())->words.empty());
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  const auto shared = storage::check_state_folder(folder.string());
  EXPECT_FALSE(shared->refused);
  EXPECT_NE(shared->words.find("altri utenti possono scrivere"), std::string::npos);
  if (::geteuid() != 0) GTEST_SKIP() << "giving the folder to another user needs root";
  ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);  // a folder of the test's own
  const auto theirs = storage::check_state_folder(folder.string());
  EXPECT_TRUE(theirs->refused);
  EXPECT_EQ(theirs->words, "la cartella " + folder.string() +
                               " appartiene a un altro utente e per sicurezza non viene usata");
  const auto failure = append_line((folder / "partite").string(), "riga\n");
  ASSERT_TRUE(failure);
  EXPECT_FALSE(failure->written);
  EXPECT_EQ(failure->why, theirs->words);
  EXPECT_FALSE(fs::exists(folder / "partite"));
}

}  // namespace
}  // namespace spiraletto
