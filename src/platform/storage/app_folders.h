#pragma once

#include <filesystem>

namespace bl {

// The folder where the game keeps its saved data on this desktop (Linux) build:
//   $XDG_DATA_HOME/busline            when XDG_DATA_HOME is set to an absolute path,
//   else $HOME/.local/share/busline   when HOME is set,
//   else a "busline-data" folder in the current directory.
// The folder is not created here; KeyValueStore creates it on its first save.
// This is the only place with Linux-specific lookups: an Android build supplies its own definition
// (the app's internal files folder) instead of app_folders.cpp.
std::filesystem::path defaultDataFolder();

// The saved-progress file inside a data folder: dataFolder / "progress.json".
std::filesystem::path progressFile(const std::filesystem::path& dataFolder);

}  // namespace bl
