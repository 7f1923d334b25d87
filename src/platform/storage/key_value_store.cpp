#include "platform/storage/key_value_store.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace bl {

namespace {

constexpr int kFormatVersion = 1;
// A progress file holds a few dozen keys; anything this large is not one of ours.
constexpr std::size_t kMaxFileSize = std::size_t{1} << 20;  // 1 MiB

std::string osError(int error) {
  return std::system_category().message(error);
}

std::string quoted(const std::filesystem::path& path) {
  return "\"" + path.string() + "\"";
}

std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix) {
  std::filesystem::path result = file;
  result += suffix;
  return result;
}

// Closes a file descriptor on scope exit unless released.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now and returns 0, or the errno of a failed close.
  int close() {
    int fd = std::exchange(fd_, -1);
    if (fd < 0 || ::close(fd) == 0) return 0;
    // On Linux the descriptor is released even when close() is interrupted.
    return errno == EINTR ? 0 : errno;
  }

 private:
  int fd_;
};

int openRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Writes every byte; returns 0 or the errno of the failure.
int writeAll(int fd, const std::string& bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return ENOSPC;
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return 0;
}

// Reads the whole file into bytes. Returns an empty optional on success, else the reason.
std::optional<std::string> readAll(int fd, std::string& bytes) {
  char buffer[64 * 1024];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return "cannot read it: " + osError(errno);
    }
    if (got == 0) return std::nullopt;
    if (bytes.size() + static_cast<std::size_t>(got) > kMaxFileSize) {
      return "it is larger than " + std::to_string(kMaxFileSize) + " bytes";
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

// Parses a store file. Returns an empty optional and fills values on success, else the reason.
std::optional<std::string> parseStore(const std::string& bytes,
                                      std::map<std::string, int, std::less<>>& values) {
  using nlohmann::json;
  if (bytes.empty()) return std::string("the file is empty");
  json document;
  try {
    document = json::parse(bytes);
  } catch (const json::exception& error) {
    return std::string("it is not valid JSON (") + error.what() + ")";
  }
  if (!document.is_object()) return std::string("the top level is not a JSON object");
  auto version = document.find("version");
  if (version == document.end() || !version->is_number_integer()) {
    return std::string("it has no integer \"version\"");
  }
  if (*version != kFormatVersion) {
    return "its version " + version->dump() + " is not the supported version " +
           std::to_string(kFormatVersion);
  }
  auto stored = document.find("values");
  if (stored == document.end() || !stored->is_object())
    return std::string("its \"values\" is not a JSON object");
  for (const auto& [key, value] : stored->items()) {
    if (!value.is_number_integer()) {
      return "the value of key " + json(key).dump() + " is not an integer: " + value.dump();
    }
    // is_number_integer() covers both signed and unsigned JSON integers.
    bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <=
                                                 static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                           : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                                 value.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) return "the value of key " + json(key).dump() + " is out of the int range: " + value.dump();
    values.emplace(key, value.get<int>());
  }
  return std::nullopt;
}

std::string timeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return "00000000-000000";
  char text[32];
  if (std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local) == 0) return "00000000-000000";
  return text;
}

bool pathTaken(const std::filesystem::path& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// Moves file aside to "<file>.corrupt-<time stamp>[-n]" without ever replacing an existing file.
// Returns the backup path, or sets error to the errno of the failure.
std::filesystem::path moveAside(const std::filesystem::path& file, int& error) {
  const std::string base = ".corrupt-" + timeStamp();
  for (int attempt = 1; attempt <= 1000; ++attempt) {
    std::filesystem::path backup =
        withSuffix(file, attempt == 1 ? base : base + "-" + std::to_string(attempt));
    // link() fails with EEXIST instead of replacing: an atomic "rename unless taken".
    if (::link(file.c_str(), backup.c_str()) == 0) {
      ::unlink(file.c_str());
      return backup;
    }
    if (errno == EEXIST) continue;
    // No hard links here (a directory, or a filesystem without them): check, then rename.
    if (pathTaken(backup)) continue;
    if (::rename(file.c_str(), backup.c_str()) == 0) return backup;
    error = errno;
    return {};
  }
  error = EEXIST;
  return {};
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file, Reporter report)
    : file_(std::move(file)), tempFile_(withSuffix(file_, ".tmp")), report_(std::move(report)) {
  load();
}

void KeyValueStore::report(const std::string& message) const {
  if (report_) {
    report_(message);
  } else {
    std::fprintf(stderr, "%s\n", message.c_str());
  }
}

void KeyValueStore::load() {
  // A temporary file left by a save that was cut short never holds values that the real file
  // lacks (the rename is the commit point), so it is simply dropped.
  ::unlink(tempFile_.c_str());

  std::optional<std::string> problem;
  int fd = openRetrying(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    // Nothing saved yet (or a parent is not a folder, which the first save reports).
    int openError = errno;
    if (openError == ENOENT || openError == ENOTDIR) return;
    problem = "cannot open it: " + osError(openError);
  } else {
    FileDescriptor guard(fd);
    struct stat info;
    std::string bytes;
    if (::fstat(fd, &info) != 0) {
      problem = "cannot examine it: " + osError(errno);
    } else if (!S_ISREG(info.st_mode)) {
      problem = std::string("it is not a regular file");
    } else {
      problem = readAll(fd, bytes);
    }
    if (!problem) {
      try {
        problem = parseStore(bytes, values_);
      } catch (const std::exception& error) {
        problem = std::string("cannot parse it: ") + error.what();
      }
    }
  }
  if (!problem) return;

  values_.clear();
  // Nothing on disk is usable: the next save writes a good file.
  changed_ = true;
  int error = 0;
  std::filesystem::path backup = moveAside(file_, error);
  std::string message = "Saved progress " + quoted(file_) + " is unreadable or corrupt (" + *problem + "); ";
  if (!backup.empty()) {
    message += "moved it aside to " + quoted(backup);
  } else {
    message += "could not move it aside (" + osError(error) + "), the next save replaces it";
  }
  report(message + "; starting from empty progress.");
}

int KeyValueStore::getInt(std::string_view key, int defaultValue) const {
  if (auto over = runOverrides_.find(key); over != runOverrides_.end()) return over->second;
  auto found = values_.find(key);
  return found != values_.end() ? found->second : defaultValue;
}

void KeyValueStore::setInt(std::string_view key, int value) {
  // The game's own write is the player's choice: it outlives the run's override.
  if (auto over = runOverrides_.find(key); over != runOverrides_.end()) runOverrides_.erase(over);
  auto found = values_.find(key);
  if (found == values_.end()) {
    values_.emplace(std::string(key), value);
    changed_ = true;
  } else if (found->second != value) {
    found->second = value;
    changed_ = true;
  }
}

bool KeyValueStore::hasKey(std::string_view key) const {
  return runOverrides_.find(key) != runOverrides_.end() || values_.find(key) != values_.end();
}

void KeyValueStore::overrideForRun(std::string_view key, int value) { runOverrides_[std::string(key)] = value; }

void KeyValueStore::deleteKey(std::string_view key) {
  if (auto over = runOverrides_.find(key); over != runOverrides_.end()) runOverrides_.erase(over);
  auto found = values_.find(key);
  if (found == values_.end()) return;
  values_.erase(found);
  changed_ = true;
}

void KeyValueStore::deleteAll() {
  runOverrides_.clear();
  if (values_.empty()) return;
  values_.clear();
  changed_ = true;
}

bool KeyValueStore::saveIfChanged() {
  if (!changed_) return true;

  auto fail = [this](const std::string& what, int error) {
    if (!saveFailureReported_) {
      saveFailureReported_ = true;
      report("Could not save progress to " + quoted(file_) + ": " + what + ": " + osError(error) +
             " (the values stay in memory; saving is retried).");
    }
    return false;
  };

  std::string bytes;
  try {
    nlohmann::json stored = nlohmann::json::object();
    for (const auto& [key, value] : values_) stored[key] = value;
    nlohmann::json document = {{"version", kFormatVersion}, {"values", std::move(stored)}};
    // Keys that are not valid UTF-8 get U+FFFD rather than making the save throw.
    bytes = document.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  } catch (const std::bad_alloc&) {
    return fail("cannot build the file contents", ENOMEM);
  }

  std::filesystem::path folder = file_.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code folderError;
  std::filesystem::create_directories(folder, folderError);
  if (folderError) return fail("cannot create the folder " + quoted(folder), folderError.value());

  int fd = openRetrying(tempFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    int openError = errno;
    return fail("cannot create " + quoted(tempFile_), openError);
  }
  FileDescriptor temp(fd);
  int error = writeAll(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (error == 0) error = temp.close();
  if (error == 0 && ::rename(tempFile_.c_str(), file_.c_str()) != 0) error = errno;
  if (error != 0) {
    temp.close();
    ::unlink(tempFile_.c_str());
    return fail("cannot write " + quoted(tempFile_) + " and rename it over the file", error);
  }

  // Make the rename itself durable. A folder that cannot be opened for reading is skipped, and so
  // is a filesystem that does not sync folders (EINVAL).
  int folderFd = openRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    FileDescriptor guard(folderFd);
    if (::fsync(folderFd) != 0) {
      int syncError = errno;
      if (syncError != EINVAL && syncError != EROFS) {
        return fail("cannot flush the folder " + quoted(folder), syncError);
      }
    }
  }

  changed_ = false;
  saveFailureReported_ = false;
  return true;
}

}  // namespace bl
