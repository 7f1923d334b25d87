/*
 * Turns an asset name into a clip or a controller in stages: the name is checked, the JSON text is
 * parsed, then clipFromJson or controllerFromJson builds the object. Both loaders share the first
 * two stages through readJson, which also makes the path shown in messages. A failure at any of
 * these stages comes back as a null pointer with the reason in `error`. A controller also needs a
 * clip lookup, which is passed on to its builder.
 */
#include "platform/anim/anim_files.h"

#include <fstream>
#include <optional>

namespace bl {

namespace fs = std::filesystem;

bool isValidAnimAssetName(std::string_view name) {
  if (name.empty()) return false;
  size_t start = 0;
  // `<=` lets a trailing slash be seen: for "walk/" `start` becomes 5, equal to the size, the last
  // part is empty and the name is refused.
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    std::string_view part =
        name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                c == '-' || c == '.';
      if (!ok) return false;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

namespace {

std::string joined(const std::vector<LoadError>& errors) {
  std::string out;
  for (const LoadError& e : errors) out += (out.empty() ? "" : "; ") + e.describe();
  return out;
}

// The parsed file, or nullopt with `error` set.
std::optional<nlohmann::json> readJson(const fs::path& assetsFolder, const char* subfolder,
                                       const std::string& name, std::string& shownName, std::string& error) {
  shownName = std::string("assets/animations/") + subfolder + "/" + name + ".json";
  // Checked before the path is built, so that a name such as "../x" never reaches the file system.
  if (!isValidAnimAssetName(name)) {
    error = "bad asset name '" + name + "' (letters, digits, _ - . and / between parts)";
    return std::nullopt;
  }
  fs::path file = assetsFolder / "animations" / subfolder / (name + ".json");
  std::ifstream in(file);
  if (!in) {
    error = "no file " + shownName;
    return std::nullopt;
  }
  try {
    // No parser callback, exceptions on, comments skipped. The catch below depends on the
    // exceptions.
    return nlohmann::json::parse(in, nullptr, true, true);
  } catch (const nlohmann::json::exception& e) {
    error = shownName + ": not valid JSON: " + e.what();
    return std::nullopt;
  }
}

}  // namespace

std::shared_ptr<AnimClip> loadClipFile(const fs::path& assetsFolder, const std::string& name,
                                       std::string& error) {
  std::string shown;
  auto json = readJson(assetsFolder, "clips", name, shown, error);
  if (!json) return nullptr;
  std::vector<LoadError> errors;
  auto clip = clipFromJson(*json, shown, errors);
  if (!clip) error = joined(errors);
  return clip;
}

std::shared_ptr<AnimatorController> loadControllerFile(const fs::path& assetsFolder, const std::string& name,
                                                       const ClipLookup& clips, std::string& error) {
  std::string shown;
  auto json = readJson(assetsFolder, "controllers", name, shown, error);
  if (!json) return nullptr;
  std::vector<LoadError> errors;
  auto controller = controllerFromJson(*json, shown, clips, errors);
  if (!controller) error = joined(errors);
  return controller;
}

}  // namespace bl
