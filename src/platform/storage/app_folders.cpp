/*
 * Works out where files go from environment variables, with fallbacks that end in a usable path,
 * and touches nothing on disk beyond lookups. appFoldersFor() settles the data folder first and
 * derives the others from it; appFolders() hands out the set registered with the engine.
 */
#include "platform/storage/app_folders.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

#include "platform/core/engine.h"

namespace bl {

namespace {

// Returns the variable's value, or an empty view when it is unset or empty.
std::string_view env(const char* name) {
  // The view points into the process environment, so callers copy it into a path at once.
  const char* value = std::getenv(name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

std::filesystem::path defaultPicturesFolder(const std::filesystem::path& dataFolder) {
  std::string_view xdg = env("XDG_PICTURES_DIR");
  if (!xdg.empty() && xdg.front() == '/') return std::filesystem::path(xdg);
  std::string_view home = env("HOME");
  if (!home.empty()) return std::filesystem::path(home) / "Pictures";
  // Without HOME the pictures land beside the saved data.
  return dataFolder / "Pictures";
}

}  // namespace

std::filesystem::path executableFolder() {
  std::error_code error;
  // The link gives the binary's real location whatever the current directory; the error_code
  // overload turns a failed read into an empty path instead of an exception.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path defaultDataFolder() {
  // A relative XDG_DATA_HOME is not valid under the XDG base-directory rules and is ignored.
  std::string_view xdg = env("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == '/') return std::filesystem::path(xdg) / "busline";

  std::string_view home = env("HOME");
  if (!home.empty()) return std::filesystem::path(home) / ".local" / "share" / "busline";

  std::error_code error;
  std::filesystem::path current = std::filesystem::current_path(error);
  // Even the current directory can be unreadable, for instance once deleted; a relative path is
  // then the last resort.
  if (error) return std::filesystem::path("busline-data");
  return current / "busline-data";
}

std::filesystem::path progressFile(const std::filesystem::path& dataFolder) {
  return dataFolder / "progress.json";
}

AppFolders appFoldersFor(const std::filesystem::path& chosenDataFolder) {
  AppFolders folders;
  const bool chosen = !chosenDataFolder.empty();
  folders.data = chosen ? chosenDataFolder : defaultDataFolder();
  folders.pictures = chosen ? folders.data / "Pictures" : defaultPicturesFolder(folders.data);
  folders.captures = folders.data / "captures";
  return folders;
}

const AppFolders* appFolders(Engine& engine) {
  // The pointer refers to the system's own member, so it is valid only while that system lives.
  const auto* system = engine.system<AppFolderSystem>();
  return system ? &system->folders() : nullptr;
}

}  // namespace bl
