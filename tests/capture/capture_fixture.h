#pragma once
// The level fixture with the app folders inside its scratch folder, and a
// look at what the capture components wrote there.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "level/level_fixture.h"
#include "platform/storage/app_folders.h"

namespace busline::test {

struct CaptureFixture : LevelFixture {
  explicit CaptureFixture(const bl::ads::SimSettings& ads = {}) : LevelFixture(ads) {
    engine.addSystem<bl::AppFolderSystem>(bl::appFoldersFor(folder.path()));
  }
  const bl::AppFolders& folders() { return *bl::appFolders(engine); }
};

// The names of the files in `folder`, sorted; none for a folder not there.
inline std::vector<std::string> captureFileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline bool capturedFileIsPng(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char magic[8] = {};
  in.read(magic, sizeof magic);
  return in && std::string(magic, 8) == std::string("\x89PNG\r\n\x1a\n", 8);
}

}  // namespace busline::test
