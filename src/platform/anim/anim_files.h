#pragma once
// Clip and controller files of an assets folder, JSON with comments:
//   animations/clips/NAME.json        asset "animclip:NAME"
//   animations/controllers/NAME.json  asset "controller:NAME"
// Names may hold subfolders ("people/walk") but never leave the folder.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/anim_clip.h"
#include "platform/anim/anim_controller.h"
#include "platform/anim/anim_data.h"

namespace bl {

// Letters, digits, '_', '-', '.' and '/' between non-empty parts; no "." or ".." parts.
bool isValidAnimAssetName(std::string_view name);

// nullptr with `error` naming the file and every problem in it.
std::shared_ptr<AnimClip> loadClipFile(const std::filesystem::path& assetsFolder, const std::string& name,
                                       std::string& error);
std::shared_ptr<AnimatorController> loadControllerFile(const std::filesystem::path& assetsFolder,
                                                       const std::string& name, const ClipLookup& clips,
                                                       std::string& error);

}  // namespace bl
