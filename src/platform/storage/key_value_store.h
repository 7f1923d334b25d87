#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace bl {

// The persistent key-value store of the saved progress: integer values by string key, kept in one
// small JSON file, {"version":1,"values":{"key":int,...}}.
//
// Reads and writes work on the values in memory and take effect at once; saveIfChanged() puts them
// on disk. The engine calls saveIfChanged() at the end of every frame and at exit; it writes only
// when something changed since the last successful save. The destructor does not save.
//
// Crash safety: a save writes "<file>.tmp" in the same folder, fsyncs it, renames it over the file
// and fsyncs the folder, so the file on disk always holds either the previous or the new values.
//
// Bad files never throw: a file that cannot be read or is not a store file (not JSON, wrong
// shape, a value that is not an int, truncated, larger than 1 MiB) is moved aside to
// "<file>.corrupt-YYYYMMDD-HHMMSS" (with "-2", "-3", ... appended rather than overwrite an older backup),
// reported once, and the store starts empty; the next saveIfChanged() writes a good file. A leftover
// "<file>.tmp" from a crash is removed.
//
// Keys are arbitrary UTF-8 strings. A key that is not valid UTF-8 is kept in memory as given but
// written to disk with U+FFFD in place of the bad bytes.
//
// Not thread-safe: use one store per file, from one thread.
class KeyValueStore {
 public:
  // Receives error and warning texts (each names the file and the reason).
  using Reporter = std::function<void(const std::string& message)>;

  // Opens (or prepares to create) the store file. Never throws on bad files. A null reporter
  // writes the texts to standard error; a reporter must not throw. Top-level members of the file
  // other than "version" and "values" are ignored (and dropped by the next save).
  KeyValueStore(std::filesystem::path file, Reporter report);

  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;
  KeyValueStore(KeyValueStore&&) = default;
  KeyValueStore& operator=(KeyValueStore&&) = default;
  ~KeyValueStore() = default;

  // The value under key, or defaultValue when the key is absent.
  int getInt(std::string_view key, int defaultValue = 0) const;
  // Visible to getInt at once. Setting the value a key already has changes nothing.
  void setInt(std::string_view key, int value);
  bool hasKey(std::string_view key) const;
  // Reads as `value` for this run only (a command-line choice): never saved, and dropped as soon
  // as the key is set or deleted, so that what the player then chooses is what gets saved.
  void overrideForRun(std::string_view key, int value);
  void deleteKey(std::string_view key);
  void deleteAll();

  // True while there are changes that are not yet on disk.
  bool changed() const { return changed_; }

  // Writes atomically when something changed since the last save. Returns true when the file on
  // disk now holds every value (also when nothing needed writing). On failure reports once per run
  // of failures (naming the path and the OS error), keeps the values in memory and tries again at
  // the next call.
  bool saveIfChanged();

  // The values that are saved (run overrides are not among them).
  const std::map<std::string, int, std::less<>>& values() const { return values_; }
  const std::map<std::string, int, std::less<>>& runOverrides() const { return runOverrides_; }
  const std::filesystem::path& path() const { return file_; }

 private:
  void load();
  void report(const std::string& message) const;

  std::filesystem::path file_;
  std::filesystem::path tempFile_;
  Reporter report_;
  std::map<std::string, int, std::less<>> values_;
  std::map<std::string, int, std::less<>> runOverrides_;
  bool changed_ = false;
  bool saveFailureReported_ = false;
};

}  // namespace bl
