/*
 * Opens stores on files that cannot be accepted and checks that the player loses nothing silently.
 * A test writes bad content to progress.json and constructs a KeyValueStore, which starts empty,
 * moves the bad file to a time-stamped backup and reports once. expectRecovery then follows that
 * store through two saves and reloads, and makes sure the backup still holds the original bytes.
 * The last tests cover a file that is too large, a folder in the file's place and backup names
 * that are already taken.
 */
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/storage/key_value_store.h"
#include "storage_test_support.h"

namespace bl {
namespace {

using namespace storage_test;

// The name labels a failure through SCOPED_TRACE; the bytes are the whole content of the file.
struct CorruptCase {
  const char* name;
  std::string bytes;
};

std::vector<CorruptCase> corruptCases() {
  using namespace std::string_literals;
  // The s suffix on the first entry keeps its full length; a plain literal would be cut at its
  // leading zero byte. Many later entries are a valid document with one thing wrong. The range
  // cases sit just outside a 32-bit int: 2147483648 is one above its maximum and -2147483649 one
  // below its minimum. 1.0 is refused although it is whole, since it is written as a float.
  return {
      {"garbage bytes", "\x00\xff\xfe\x01garbage\x7f\x80"s},
      {"empty file", ""},
      {"only whitespace", " \n\t\n"},
      {"truncated JSON", R"({"version":1,"values":{"Unlocked Levels":3,"Sfx":)"},
      {"truncated after the last brace", R"({"version":1,"values":{"Unlocked Levels":3})"},
      {"trailing garbage", R"({"version":1,"values":{}} x)"},
      {"top level is an array", R"([1,2,3])"},
      {"top level is a number", "42"},
      {"no version", R"({"values":{"a":1}})"},
      {"version is a string", R"({"version":"1","values":{"a":1}})"},
      {"unknown version", R"({"version":2,"values":{"a":1}})"},
      {"no values", R"({"version":1})"},
      {"values is an array", R"({"version":1,"values":[1,2]})"},
      {"fraction value", R"({"version":1,"values":{"a":1,"b":1.5}})"},
      {"float value", R"({"version":1,"values":{"a":1.0}})"},
      {"string value", R"({"version":1,"values":{"a":"1"}})"},
      {"boolean value", R"({"version":1,"values":{"a":true}})"},
      {"null value", R"({"version":1,"values":{"a":null}})"},
      {"nested value", R"({"version":1,"values":{"a":{"b":1}}})"},
      {"value above int", R"({"version":1,"values":{"a":2147483648}})"},
      {"value below int", R"({"version":1,"values":{"a":-2147483649}})"},
      {"huge value", R"({"version":1,"values":{"a":18446744073709551616}})"},
      {"key not UTF-8", "{\"version\":1,\"values\":{\"\xff\":1}}"},
  };
}

// Checks everything a corrupt file must lead to; file held `bytes` before the store opened it.
void expectRecovery(const fs::path& file, const std::string& bytes, KeyValueStore& store,
                    const Reports& reports) {
  EXPECT_TRUE(store.values().empty());
  // One bad entry rejects the whole file. The fraction case also holds a valid "a" of 1, yet the
  // default 11 must come back rather than 1.
  EXPECT_EQ(store.getInt("a", 11), 11);
  // ASSERT ends this function here on a mismatch, since the lines below index the first message.
  ASSERT_EQ(reports.messages.size(), 1u);
  EXPECT_NE(reports.messages[0].find(file.string()), std::string::npos) << reports.messages[0];

  std::vector<fs::path> backups = backupsOf(file);
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(readBytes(backups[0]), bytes);
  EXPECT_NE(reports.messages[0].find(backups[0].string()), std::string::npos) << reports.messages[0];
  const std::string name = backups[0].filename().string();
  // "progress.json.corrupt-YYYYMMDD-HHMMSS"
  EXPECT_EQ(name.size(), std::string("progress.json.corrupt-").size() + 15) << name;
  EXPECT_FALSE(fs::exists(file));

  // The next save writes a good file, even before any value changes.
  EXPECT_TRUE(store.changed());
  EXPECT_TRUE(store.saveIfChanged());
  {
    // The reloading store gets its own Reports, so a complaint about the newly saved file would
    // not be mixed with the first one.
    Reports again;
    KeyValueStore reloaded(file, again.reporter());
    EXPECT_TRUE(reloaded.values().empty());
    EXPECT_TRUE(again.messages.empty());
  }
  store.setInt("Unlocked Levels", 2);
  EXPECT_TRUE(store.saveIfChanged());
  Reports again;
  KeyValueStore reloaded(file, again.reporter());
  EXPECT_EQ(reloaded.getInt("Unlocked Levels"), 2);
  EXPECT_TRUE(again.messages.empty());
  // The backup is left as it was.
  EXPECT_EQ(backupsOf(file), backups);
  EXPECT_EQ(readBytes(backups[0]), bytes);
  // Neither of the two saves added a message to the one from opening.
  EXPECT_EQ(reports.messages.size(), 1u);
}

TEST(KeyValueStoreCorruptFile, EachCaseStartsEmptyReportsOnceAndKeepsABackup) {
  for (const CorruptCase& corrupt : corruptCases()) {
    SCOPED_TRACE(corrupt.name);
    // A new folder for each case keeps backups of earlier cases out of the count of one.
    ScratchFolder folder;
    fs::path file = folder.path() / "progress.json";
    writeBytes(file, corrupt.bytes);
    Reports reports;
    KeyValueStore store(file, reports.reporter());
    expectRecovery(file, corrupt.bytes, store, reports);
  }
}

TEST(KeyValueStoreCorruptFile, OversizedFileIsCorrupt) {
  ScratchFolder folder;
  fs::path file = folder.path() / "progress.json";
  // JSON allows trailing spaces, so this text would parse. The 1048576 added spaces leave size as
  // the only reason to refuse it.
  std::string bytes = R"({"version":1,"values":{"a":1}})" + std::string(std::size_t{1} << 20, ' ');
  writeBytes(file, bytes);
  Reports reports;
  KeyValueStore store(file, reports.reporter());
  expectRecovery(file, bytes, store, reports);
}

TEST(KeyValueStoreCorruptFile, FolderInPlaceOfTheFileIsMovedAside) {
  ScratchFolder folder;
  fs::path file = folder.path() / "progress.json";
  fs::create_directory(file);
  // The file inside shows that the folder is moved with its content, not deleted or replaced by an
  // empty one.
  writeBytes(file / "inside", "x");
  Reports reports;
  KeyValueStore store(file, reports.reporter());
  // expectRecovery() is not used here because it reads the backup as a file, and this backup is a
  // folder.
  EXPECT_TRUE(store.values().empty());
  ASSERT_EQ(reports.messages.size(), 1u);
  EXPECT_NE(reports.messages[0].find(file.string()), std::string::npos) << reports.messages[0];
  std::vector<fs::path> backups = backupsOf(file);
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(readBytes(backups[0] / "inside"), "x");
  store.setInt("a", 1);
  EXPECT_TRUE(store.saveIfChanged());
  EXPECT_EQ(KeyValueStore(file, reports.reporter()).getInt("a"), 1);
  // Still one message after the save and the reopening, so the new file was accepted.
  EXPECT_EQ(reports.messages.size(), 1u);
}

// Builds the same local-time stamp that the store puts in backup names, such as 20240131-090507.
// The store's stamps and these must use the same time zone, or the names prepared below would not
// collide.
std::string stampAt(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

TEST(KeyValueStoreCorruptFile, NeverOverwritesAnOlderBackup) {
  ScratchFolder folder;
  fs::path file = folder.path() / "progress.json";
  // Backups that already carry the time stamps the store is about to use.
  std::time_t now = std::time(nullptr);
  std::vector<fs::path> older;
  // Four names are taken, for now up to now + 3, so the rounds below meet an occupied name as long
  // as they finish within those seconds.
  for (std::time_t when = now; when <= now + 3; ++when) {
    fs::path backup = folder.path() / ("progress.json.corrupt-" + stampAt(when));
    writeBytes(backup, "older " + std::to_string(when));
    older.push_back(backup);
  }
  Reports reports;
  for (int round = 0; round < 3; ++round) {
    // Opening the store moves the file away, so each round writes a new one. The round number in
    // the text lets its backup be recognised later.
    writeBytes(file, "corrupt " + std::to_string(round));
    KeyValueStore store(file, reports.reporter());
    EXPECT_TRUE(store.values().empty());
  }
  EXPECT_EQ(reports.messages.size(), 3u);
  for (std::time_t when = now; when <= now + 3; ++when) {
    // The difference in seconds, 0 to 3, is the index at which the backup was stored above.
    EXPECT_EQ(readBytes(older[static_cast<std::size_t>(when - now)]), "older " + std::to_string(when));
  }
  std::vector<fs::path> backups = backupsOf(file);
  // Four older backups and three new ones make seven.
  ASSERT_EQ(backups.size(), older.size() + 3);
  std::vector<std::string> contents;
  for (const fs::path& backup : backups) contents.push_back(readBytes(backup));
  for (int round = 0; round < 3; ++round) {
    // Finding each text exactly once proves that the rounds did not overwrite one another,
    // whatever names the store chose.
    EXPECT_EQ(std::count(contents.begin(), contents.end(), "corrupt " + std::to_string(round)), 1) << round;
  }
}

}  // namespace
}  // namespace bl
