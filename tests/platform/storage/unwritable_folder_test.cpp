/*
 * Blocks the place where a KeyValueStore saves and checks that the failure costs one message and
 * no data. The obstacles are a regular file in the middle of the path, a folder at the target name
 * and a folder without write permission. Two tests share expectFailureThenRecovery, which needs
 * the obstacle in place before the call and a callback that removes it. The other two open the
 * store first, so they drive the steps themselves.
 */
#include <cerrno>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/storage/key_value_store.h"
#include "storage_test_support.h"

namespace bl {
namespace {

using namespace storage_test;

std::string osError(int error) {
  return std::system_category().message(error);
}

// Saving fails while `blocked` holds, is reported once, and succeeds once it is lifted.
void expectFailureThenRecovery(const fs::path& file, int expectedError,
                               const std::function<void()>& unblock) {
  Reports reports;
  KeyValueStore store(file, reports.reporter());
  EXPECT_TRUE(reports.messages.empty());
  store.setInt("Unlocked Levels", 3);
  store.setInt("Sfx", 1);
  // Coins changes after each failed save, so the next attempt has new data and still must not add
  // a second message. The last pass leaves Coins at 4, a value no save has tried yet.
  for (int frame = 0; frame < 5; ++frame) {
    EXPECT_FALSE(store.saveIfChanged()) << frame;
    store.setInt("Coins", frame);
  }
  // Stops here on a wrong count, because the next lines index messages[0].
  ASSERT_EQ(reports.messages.size(), 1u);
  EXPECT_NE(reports.messages[0].find(file.string()), std::string::npos) << reports.messages[0];
  EXPECT_NE(reports.messages[0].find(osError(expectedError)), std::string::npos) << reports.messages[0];
  // The values stay in memory.
  EXPECT_TRUE(store.changed());
  EXPECT_EQ(store.getInt("Unlocked Levels"), 3);
  EXPECT_EQ(store.getInt("Sfx"), 1);
  EXPECT_EQ(store.getInt("Coins"), 4);

  unblock();
  EXPECT_TRUE(store.saveIfChanged());
  EXPECT_FALSE(store.changed());
  EXPECT_EQ(reports.messages.size(), 1u);
  Reports again;
  // A second store reads the file from disk, with a recorder of its own so that a complaint while
  // loading is not mixed up with the earlier one.
  KeyValueStore reloaded(file, again.reporter());
  EXPECT_EQ(reloaded.values(), store.values());
  EXPECT_TRUE(again.messages.empty());
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST(KeyValueStoreUnwritable, FolderPathGoesThroughARegularFile) {
  ScratchFolder folder;
  fs::path blocker = folder.path() / "blocker";
  writeBytes(blocker, "not a folder");
  // Removing the blocker leaves no folder at all, so the save can succeed only if the store
  // creates blocker and busline itself.
  expectFailureThenRecovery(blocker / "busline" / "progress.json", ENOTDIR, [&] { fs::remove(blocker); });
}

TEST(KeyValueStoreUnwritable, FolderInTheWayOfTheRename) {
  ScratchFolder folder;
  fs::path file = folder.path() / "progress.json";
  Reports reports;
  KeyValueStore store(file, reports.reporter());
  // Something else puts a non-empty folder where the file goes after the store opened.
  fs::create_directory(file);
  writeBytes(file / "inside", "x");
  store.setInt("a", 1);
  EXPECT_FALSE(store.saveIfChanged());
  EXPECT_FALSE(store.saveIfChanged());
  ASSERT_EQ(reports.messages.size(), 1u);
  EXPECT_NE(reports.messages[0].find(file.string()), std::string::npos) << reports.messages[0];
  // The failed save does not leave its temporary file behind.
  EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"progress.json"});
  EXPECT_EQ(store.getInt("a"), 1);
  fs::remove_all(file);
  EXPECT_TRUE(store.saveIfChanged());
  EXPECT_EQ(KeyValueStore(file, reports.reporter()).getInt("a"), 1);
  EXPECT_EQ(reports.messages.size(), 1u);
}

TEST(KeyValueStoreUnwritable, ReadOnlyFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write into a read-only folder";
  ScratchFolder folder;
  fs::path data = folder.path() / "data";
  fs::create_directory(data);
  // Read and execute without write lets the folder be entered and listed, but creating a file in
  // it gives EACCES.
  fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
  expectFailureThenRecovery(data / "progress.json", EACCES,
                            [&] { fs::permissions(data, fs::perms::owner_all); });
}

TEST(KeyValueStoreUnwritable, ReportsAgainAfterSavingHadRecovered) {
  ScratchFolder folder;
  fs::path blocker = folder.path() / "blocker";
  fs::path file = blocker / "progress.json";
  Reports reports;
  KeyValueStore store(file, reports.reporter());
  writeBytes(blocker, "x");
  store.setInt("a", 1);
  EXPECT_FALSE(store.saveIfChanged());
  EXPECT_FALSE(store.saveIfChanged());
  EXPECT_EQ(reports.messages.size(), 1u);
  fs::remove(blocker);
  EXPECT_TRUE(store.saveIfChanged());
  // The recovered save turned blocker into a folder holding progress.json, so it must go before a
  // regular file can take that name again.
  fs::remove_all(blocker);
  writeBytes(blocker, "x");
  store.setInt("a", 2);
  EXPECT_FALSE(store.saveIfChanged());
  EXPECT_FALSE(store.saveIfChanged());
  // Four saves failed in two separate spells, which gives one message for each spell.
  EXPECT_EQ(reports.messages.size(), 2u);
}

}  // namespace
}  // namespace bl
