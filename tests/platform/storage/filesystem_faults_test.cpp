// The data folder fails under the store: its filesystem fills up, turns read-only, or the process
// may not grow files. What was saved stays on disk, the failure is reported once, and saving
// resumes when the fault goes away.

#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/storage/key_value_store.h"
#include "private_mounts.h"
#include "storage_test_support.h"

namespace bl {
namespace {

using namespace storage_test;
using SavedValues = std::map<std::string, int, std::less<>>;

constexpr std::size_t kSmallFilesystem = 64 * 1024;

struct FilesystemFault {
  const char* name;
  std::size_t tmpfsBytes;  // 0: the fault needs no filesystem of its own
  int expectedError;
  std::function<void(const fs::path& folder)> begin;
  std::function<void(const fs::path& folder)> end;
};

void limitFileSize(rlim_t bytes) {
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  limit.rlim_cur = bytes;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0) << errnoText(errno);
}

const FilesystemFault kFaults[] = {
    // Writes past the limit fail with EFBIG instead of killing the process with SIGXFSZ.
    {"a file size limit", 0, EFBIG,
     [](const fs::path&) {
       ::signal(SIGXFSZ, SIG_IGN);
       limitFileSize(16);
     },
     [](const fs::path&) { limitFileSize(RLIM_INFINITY); }},
    {"a full filesystem", kSmallFilesystem, ENOSPC, [](const fs::path& folder) { fillUp(folder / "filler"); },
     [](const fs::path& folder) { fs::remove(folder / "filler"); }},
    {"a filesystem turned read-only", kSmallFilesystem, EROFS,
     [](const fs::path& folder) { remountTmpfs(folder, kSmallFilesystem, true); },
     [](const fs::path& folder) { remountTmpfs(folder, kSmallFilesystem, false); }},
};

SavedValues valuesOnDisk(const fs::path& file) {
  Reports reports;
  KeyValueStore store(file, reports.reporter());
  EXPECT_TRUE(reports.messages.empty()) << reports.messages.front();
  return store.values();
}

void saveThroughFault(const FilesystemFault& fault, const fs::path& folder) {
  const fs::path file = folder / "progress.json";
  Reports reports;
  KeyValueStore store(file, reports.reporter());
  store.setInt("Unlocked Levels", 4);
  store.setInt("Money", 250);
  ASSERT_TRUE(store.saveIfChanged());
  const SavedValues acknowledged = store.values();

  fault.begin(folder);
  if (::testing::Test::HasFatalFailure()) return;
  // The game keeps playing and tries to save at the end of every frame.
  for (int frame = 1; frame <= 30; ++frame) {
    store.setInt("Money", 250 + frame);
    EXPECT_FALSE(store.saveIfChanged()) << "frame " << frame;
  }
  ASSERT_EQ(reports.messages.size(), 1u) << "one report for the whole run of failures";
  EXPECT_NE(reports.messages[0].find(file.string()), std::string::npos) << reports.messages[0];
  EXPECT_NE(reports.messages[0].find(errnoText(fault.expectedError)), std::string::npos)
      << reports.messages[0];
  EXPECT_TRUE(store.changed());
  EXPECT_EQ(store.getInt("Money"), 280);
  // A restart now would find the last acknowledged values, whole.
  EXPECT_EQ(valuesOnDisk(file), acknowledged);
  EXPECT_FALSE(fs::exists(folder / "progress.json.tmp"));

  fault.end(folder);
  if (::testing::Test::HasFatalFailure()) return;
  EXPECT_TRUE(store.saveIfChanged());
  EXPECT_FALSE(store.changed());
  EXPECT_EQ(reports.messages.size(), 1u);
  EXPECT_EQ(valuesOnDisk(file), store.values());
  EXPECT_TRUE(backupsOf(file).empty());
}

TEST(KeyValueStoreFilesystemFaults, NothingSavedIsLostAndTheFailureIsReportedOnce) {
  for (const FilesystemFault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    ScratchFolder folder;
    // Without mounts (a container may forbid them) the faults that need one are skipped.
    runInChild(folder.path(), fault.tmpfsBytes, [&] { saveThroughFault(fault, folder.path()); });
  }
}

// A game started on a read-only data folder still reads its progress, and cleans up nothing it
// cannot: a leftover temporary file and a corrupt file are reported, not fatal.
TEST(KeyValueStoreFilesystemFaults, StartsFromAReadOnlyFolder) {
  ScratchFolder folder;
  runInChild(folder.path(), kSmallFilesystem, [&] {
    const fs::path good = folder.path() / "progress.json";
    const fs::path broken = folder.path() / "broken.json";
    writeBytes(good, R"({"version": 1, "values": {"Money": 90}})");
    writeBytes(folder.path() / "progress.json.tmp", "{\"vers");
    writeBytes(broken, "not json");
    remountTmpfs(folder.path(), kSmallFilesystem, true);

    EXPECT_EQ(valuesOnDisk(good), (SavedValues{{"Money", 90}}));

    Reports reports;
    KeyValueStore store(broken, reports.reporter());
    ASSERT_EQ(reports.messages.size(), 1u);
    EXPECT_NE(reports.messages[0].find("could not move it aside"), std::string::npos) << reports.messages[0];
    EXPECT_TRUE(store.values().empty());
    EXPECT_FALSE(store.saveIfChanged());
    EXPECT_FALSE(store.saveIfChanged());
    ASSERT_EQ(reports.messages.size(), 2u);
    EXPECT_NE(reports.messages[1].find(errnoText(EROFS)), std::string::npos) << reports.messages[1];
  });
}

}  // namespace
}  // namespace bl
