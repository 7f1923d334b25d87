#pragma once

#include <filesystem>

#include "platform/core/engine_system.h"

namespace bl {

class Engine;

// The folder where the game keeps its saved data on this desktop (Linux) build:
//   $XDG_DATA_HOME/busline            when XDG_DATA_HOME is set to an absolute path,
//   else $HOME/.local/share/busline   when HOME is set,
//   else a "busline-data" folder in the current directory.
// The folder is not created here; KeyValueStore creates it on its first save.
// This is the only place with Linux-specific lookups: an Android build supplies its own definition
// (the app's internal files folder) instead of app_folders.cpp.
std::filesystem::path defaultDataFolder();

// The folder of the running executable, where an installed game keeps its assets and sprites;
// empty when the system cannot tell. (Linux reads /proc; an Android package has no such folder.)
std::filesystem::path executableFolder();

// The saved-progress file inside a data folder: dataFolder / "progress.json".
std::filesystem::path progressFile(const std::filesystem::path& dataFolder);

// Where the game's files go. None is created here: writers create what they need.
struct AppFolders {
  std::filesystem::path data;      // saved progress
  std::filesystem::path pictures;  // pictures the player keeps (the gallery)
  std::filesystem::path captures;  // developer frame captures and screen shots
};

// With a data folder chosen by the run (--data-dir), every folder lies inside it, so tests never
// touch the user's own folders; otherwise the pictures go to the user's pictures folder
// ($XDG_PICTURES_DIR when absolute, else $HOME/Pictures) and the captures into the data folder.
AppFolders appFoldersFor(const std::filesystem::path& chosenDataFolder);

// The engine's folders, for game code to look up.
class AppFolderSystem : public EngineSystem {
 public:
  explicit AppFolderSystem(AppFolders folders) : folders_(std::move(folders)) {}
  const AppFolders& folders() const { return folders_; }

 private:
  AppFolders folders_;
};

// The engine's folders, or nullptr for an engine set up without them (a test engine): writers then
// refuse rather than guess a folder in the user's home.
const AppFolders* appFolders(Engine& engine);

}  // namespace bl
