/*
 * Covers the normal life of a KeyValueStore: reading, changing, saving and loading whole numbers
 * kept under text keys. A change is visible in memory at once and marks the store as changed;
 * saveIfChanged() then writes the file, and a new store on the same path reads it back. Many tests
 * close the first store or open a second one, so that the values compared must have come from
 * disk. The shared Reports object collects messages, and in these tests it has to stay empty.
 */
#include "platform/storage/key_value_store.h"

#include <climits>
#include <map>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/storage/app_folders.h"
#include "storage_test_support.h"

namespace bl {
namespace {

using namespace storage_test;
using Values = std::map<std::string, int, std::less<>>;

// Identifies the file now behind a path, so a test can see whether it was replaced. If stat fails
// the check is recorded as failed and the zeroed struct gives 0.
ino_t inodeOf(const fs::path& file) {
  struct stat info {};
  EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
  return info.st_ino;
}

TEST(KeyValueStore, AbsentKeysGiveTheDefault) {
  ScratchFolder folder;
  Reports reports;
  // The file does not exist yet; that is a normal first start, so nothing may be reported.
  KeyValueStore store(folder.path() / "progress.json", reports.reporter());
  EXPECT_EQ(store.getInt("Unlocked Levels"), 0);
  EXPECT_EQ(store.getInt("Unlocked Levels", 1), 1);
  EXPECT_EQ(store.getInt("Coins", -5), -5);
  EXPECT_FALSE(store.hasKey("Unlocked Levels"));
  // Asking for a key with a default must not store that default, otherwise reads alone would make
  // the store changed.
  EXPECT_TRUE(store.values().empty());
  EXPECT_FALSE(store.changed());
  EXPECT_EQ(store.path(), folder.path() / "progress.json");
  EXPECT_TRUE(reports.messages.empty());
}

TEST(KeyValueStore, WritesAreVisibleAtOnce) {
  ScratchFolder folder;
  Reports reports;
  KeyValueStore store(folder.path() / "progress.json", reports.reporter());
  store.setInt("Sfx", 1);
  EXPECT_TRUE(store.changed());
  EXPECT_TRUE(store.hasKey("Sfx"));
  EXPECT_EQ(store.getInt("Sfx"), 1);
  EXPECT_EQ(store.getInt("Sfx", 9), 1);
  store.setInt("Sfx", 0);
  // Zero is a real value and not a sign of absence, so the default 9 is not used and the key still
  // exists.
  EXPECT_EQ(store.getInt("Sfx", 9), 0);
  EXPECT_TRUE(store.hasKey("Sfx"));
  store.setInt(std::string("Car"), 3);
  EXPECT_EQ(store.values(), (Values{{"Car", 3}, {"Sfx", 0}}));
  EXPECT_TRUE(reports.messages.empty());
}

TEST(KeyValueStore, DeleteKeyAndDeleteAll) {
  ScratchFolder folder;
  Reports reports;
  KeyValueStore store(folder.path() / "progress.json", reports.reporter());
  store.setInt("a", 1);
  store.setInt("b", 2);
  store.setInt("c", 3);
  store.deleteKey("b");
  EXPECT_FALSE(store.hasKey("b"));
  EXPECT_EQ(store.getInt("b", 42), 42);
  EXPECT_EQ(store.values(), (Values{{"a", 1}, {"c", 3}}));
  // Deleting a key that does not exist is allowed and leaves the other two alone.
  store.deleteKey("not there");
  EXPECT_EQ(store.values().size(), 2u);
  store.deleteAll();
  EXPECT_TRUE(store.values().empty());
  EXPECT_FALSE(store.hasKey("a"));
  EXPECT_EQ(store.getInt("a", 7), 7);
  EXPECT_TRUE(reports.messages.empty());
}

TEST(KeyValueStore, ReloadsWhatWasSaved) {
  ScratchFolder folder;
  // Missing parent folders are created by the save.
  fs::path file = progressFile(folder.path() / "a" / "b" / "c");
  // The entries cover both ends of the int range, a key of no length, and a key whose quotes,
  // backslash, emoji, newline and tab must survive JSON escaping.
  const Values expected{{"Unlocked Levels", 5},    {"Sfx", 1},         {"Mfx", 0},        {"Car", 2},
                        {"Level3Stars", 3},        {"Coins", INT_MAX}, {"Debt", INT_MIN}, {"", -1},
                        {"Bus \"Ü\" \\ 🚌\n\t", 17}};
  {
    // This scope ends the first store before the file is read again, so the values below cannot
    // come from its memory.
    Reports reports;
    KeyValueStore store(file, reports.reporter());
    for (const auto& [key, value] : expected) store.setInt(key, value);
    EXPECT_TRUE(store.saveIfChanged());
    EXPECT_FALSE(store.changed());
    EXPECT_TRUE(reports.messages.empty());
  }
  ASSERT_TRUE(fs::is_regular_file(file));
  // No temporary file is left behind.
  EXPECT_EQ(entries(file.parent_path()), std::vector<std::string>{"progress.json"});
  Reports reports;
  KeyValueStore reloaded(file, reports.reporter());
  EXPECT_EQ(reloaded.values(), expected);
  EXPECT_EQ(reloaded.getInt("Unlocked Levels", 1), 5);
  EXPECT_EQ(reloaded.getInt("Bus \"Ü\" \\ 🚌\n\t"), 17);
  EXPECT_FALSE(reloaded.changed());
  EXPECT_TRUE(reports.messages.empty());
}

TEST(KeyValueStore, ARunOverrideIsReadButNeverSavedUntilTheGameWritesTheKey) {
  ScratchFolder folder;
  fs::path file = folder.path() / "progress.json";
  Reports reports;
  {
    KeyValueStore store(file, reports.reporter());
    store.setInt("Car", 1);
    store.setInt("Sfx", 1);
    ASSERT_TRUE(store.saveIfChanged());
    // Car has a saved value that the override hides, while Mfx has none and exists through its
    // override alone.
    store.overrideForRun("Car", 4);
    store.overrideForRun("Mfx", 1);
    EXPECT_EQ(store.getInt("Car"), 4);
    EXPECT_TRUE(store.hasKey("Mfx"));
    EXPECT_FALSE(store.changed());
    // values() shows what would be saved, so it still has Car at 1 while getInt() answers 4.
    EXPECT_EQ(store.values(), (Values{{"Car", 1}, {"Sfx", 1}}));
    // The player's own choice during the run replaces the override and is saved.
    store.setInt("Mfx", 0);
    // The default of 7 tells a stored 0 apart from a missing key.
    EXPECT_EQ(store.getInt("Mfx", 7), 0);
    ASSERT_TRUE(store.saveIfChanged());
  }
  KeyValueStore reloaded(file, reports.reporter());
  // Saving Mfx wrote the whole store, yet Car is 1 and not the overridden 4.
  EXPECT_EQ(reloaded.values(), (Values{{"Car", 1}, {"Mfx", 0}, {"Sfx", 1}}));
  reloaded.overrideForRun("Car", 3);
  // The delete has to remove the saved 1 and the override 3 together; if either stayed, hasKey()
  // would be true.
  reloaded.deleteKey("Car");
  EXPECT_FALSE(reloaded.hasKey("Car"));
  reloaded.overrideForRun("Sfx", 0);
  reloaded.deleteAll();
  // A surviving override would give 0 and a surviving saved value 1, so -1 shows that deleteAll()
  // cleared both.
  EXPECT_EQ(reloaded.getInt("Sfx", -1), -1);
  EXPECT_TRUE(reports.messages.empty());
}

TEST(KeyValueStore, DeletionsAreSavedToo) {
  ScratchFolder folder;
  fs::path file = progressFile(folder.path());
  Reports reports;
  {
    KeyValueStore store(file, reports.reporter());
    store.setInt("a", 1);
    store.setInt("b", 2);
    ASSERT_TRUE(store.saveIfChanged());
    // This is the only change since the last save, so a deletion by itself must be enough to cause
    // a write.
    store.deleteKey("a");
    EXPECT_TRUE(store.changed());
    ASSERT_TRUE(store.saveIfChanged());
  }
  {
    KeyValueStore store(file, reports.reporter());
    EXPECT_EQ(store.values(), (Values{{"b", 2}}));
    store.deleteAll();
    EXPECT_TRUE(store.changed());
    ASSERT_TRUE(store.saveIfChanged());
  }
  KeyValueStore store(file, reports.reporter());
  EXPECT_TRUE(store.values().empty());
  // Clearing the store saves a file with no values; it does not remove the file.
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_TRUE(reports.messages.empty());
}

TEST(KeyValueStore, WritesTheDocumentedFormat) {
  ScratchFolder folder;
  fs::path file = progressFile(folder.path());
  KeyValueStore store(file, nullptr);
  store.setInt("Unlocked Levels", 4);
  store.setInt("Sfx", 0);
  ASSERT_TRUE(store.saveIfChanged());
  // Both sides are parsed before they are compared, so spacing and the order of keys may differ
  // without failing the test.
  nlohmann::json document = nlohmann::json::parse(readBytes(file));
  EXPECT_EQ(document, nlohmann::json::parse(R"({"version":1,"values":{"Unlocked Levels":4,"Sfx":0}})"));
}

TEST(KeyValueStore, ReadsAHandWrittenFile) {
  ScratchFolder folder;
  fs::path file = progressFile(folder.path());
  // The version follows the values and there is an unknown "note" entry; neither may make the file
  // count as corrupt.
  writeBytes(
      file, " {\n \"values\" : {\"Car\": 2, \"neg\": -3, \"zero\": 0},\n \"version\": 1, \"note\": \"x\"}\n");
  Reports reports;
  KeyValueStore store(file, reports.reporter());
  EXPECT_EQ(store.values(), (Values{{"Car", 2}, {"neg", -3}, {"zero", 0}}));
  // The layout differs from what the store writes, but that alone is no reason to save the file
  // again.
  EXPECT_FALSE(store.changed());
  EXPECT_TRUE(reports.messages.empty());
}

TEST(KeyValueStore, NothingIsWrittenWhenNothingChanged) {
  ScratchFolder folder;
  fs::path file = progressFile(folder.path() / "data");
  Reports reports;
  KeyValueStore store(file, reports.reporter());
  // A fresh store with no changes writes nothing, not even its folder.
  EXPECT_TRUE(store.saveIfChanged());
  EXPECT_FALSE(fs::exists(file.parent_path()));

  store.setInt("Sfx", 1);
  ASSERT_TRUE(store.saveIfChanged());
  // Each save renames a new file into place, so the inode tells whether a write happened.
  ino_t saved = inodeOf(file);
  EXPECT_TRUE(store.saveIfChanged());
  // The same inode means that the second save left the file alone although it returned true.
  EXPECT_EQ(inodeOf(file), saved);
  store.setInt("Sfx", 1);  // the value it already has
  store.deleteKey("absent");
  EXPECT_FALSE(store.changed());
  EXPECT_TRUE(store.saveIfChanged());
  EXPECT_EQ(inodeOf(file), saved);

  store.setInt("Sfx", 0);
  EXPECT_TRUE(store.saveIfChanged());
  // The old file still exists while its replacement is written, so the two cannot share an inode
  // and a real save must show a new one.
  EXPECT_NE(inodeOf(file), saved);

  // Reopening does not write either.
  ino_t reopened = inodeOf(file);
  KeyValueStore again(file, reports.reporter());
  EXPECT_FALSE(again.changed());
  EXPECT_TRUE(again.saveIfChanged());
  EXPECT_EQ(inodeOf(file), reopened);
  EXPECT_TRUE(reports.messages.empty());
}

TEST(KeyValueStore, LeftoverTemporaryFileIsIgnoredAndRemoved) {
  ScratchFolder folder;
  fs::path file = progressFile(folder.path());
  writeBytes(file, R"({"version":1,"values":{"frame":7}})");
  // The text is cut off in the middle, as if a save had been interrupted. The complete file beside
  // it has to win.
  writeBytes(folder.path() / "progress.json.tmp", R"({"version":1,"values":{"frame":)");
  Reports reports;
  KeyValueStore store(file, reports.reporter());
  EXPECT_EQ(store.values(), (Values{{"frame", 7}}));
  EXPECT_TRUE(reports.messages.empty());
  // Opening the store is enough to remove the temporary file; no save has taken place.
  EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"progress.json"});

  // A leftover temporary file without a real file: still an empty store, no report.
  writeBytes(folder.path() / "other.json.tmp", "garbage");
  KeyValueStore other(folder.path() / "other.json", reports.reporter());
  EXPECT_TRUE(other.values().empty());
  EXPECT_FALSE(fs::exists(folder.path() / "other.json.tmp"));
  EXPECT_TRUE(reports.messages.empty());
}

TEST(KeyValueStore, KeyThatIsNotUtf8DoesNotBreakSaving) {
  ScratchFolder folder;
  fs::path file = progressFile(folder.path());
  Reports reports;
  KeyValueStore store(file, reports.reporter());
  // JSON text must be valid UTF-8, and these bytes are not, so the key cannot be written as it
  // stands.
  store.setInt(std::string("bad\xff\xfekey"), 5);
  store.setInt("good", 6);
  // In memory the key keeps its exact bytes and is found by them.
  EXPECT_EQ(store.getInt(std::string("bad\xff\xfekey")), 5);
  EXPECT_TRUE(store.saveIfChanged());
  KeyValueStore reloaded(file, reports.reporter());
  EXPECT_EQ(reloaded.getInt("good"), 6);
  // Both entries must come back, but the test leaves open under which name the bad key is stored.
  EXPECT_EQ(reloaded.values().size(), 2u);
  EXPECT_TRUE(reports.messages.empty());
}

TEST(KeyValueStore, RelativePathInTheCurrentFolder) {
  ScratchFolder folder;
  // The current folder belongs to the whole process, so it is remembered here and put back at the
  // end, before the scratch folder goes out of scope.
  fs::path previous = fs::current_path();
  fs::current_path(folder.path());
  {
    // A bare file name has an empty parent path, so the save must cope with having no folder to
    // create.
    KeyValueStore store("progress.json", nullptr);
    store.setInt("x", 1);
    EXPECT_TRUE(store.saveIfChanged());
  }
  KeyValueStore store("progress.json", nullptr);
  EXPECT_EQ(store.getInt("x"), 1);
  fs::current_path(previous);
}

TEST(KeyValueStore, MovedStoreKeepsWorking) {
  ScratchFolder folder;
  fs::path file = progressFile(folder.path());
  Reports reports;
  KeyValueStore store(file, reports.reporter());
  // Left unsaved on purpose: the move has to carry the value, the changed mark and the path, so
  // that the new store can still save it.
  store.setInt("a", 1);
  KeyValueStore moved(std::move(store));
  EXPECT_EQ(moved.getInt("a"), 1);
  EXPECT_TRUE(moved.changed());
  EXPECT_TRUE(moved.saveIfChanged());
  EXPECT_EQ(moved.path(), file);
  // A third store reads the file, which proves that the moved store wrote to the original path.
  EXPECT_EQ(KeyValueStore(file, reports.reporter()).getInt("a"), 1);
  EXPECT_TRUE(reports.messages.empty());
}

}  // namespace
}  // namespace bl
