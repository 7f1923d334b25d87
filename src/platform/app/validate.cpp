/*
 * Builds each scene file and template in a throwaway engine and gathers the load errors into one
 * result. Every file gets its own load context, so one broken file does not keep the rest from
 * being checked.
 */
#include "platform/app/validate.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/data_loader.h"
#include "platform/core/engine.h"

namespace bl {

ValidationResult validateAssets(const std::function<void(Engine&)>& setUpEngine,
                                const std::string& assetsFolder) {
  namespace fs = std::filesystem;
  ValidationResult result;
  Engine engine;
  setUpEngine(engine);
  engine.log().setPrintLevel(LogLevel::Error);
  std::vector<fs::path> sceneFiles;
  std::error_code ec;
  // With the error code, a missing scenes folder gives an empty loop and a scene count of 0
  // instead of an exception.
  for (const auto& entry : fs::directory_iterator(fs::path(assetsFolder) / "scenes", ec)) {
    if (entry.path().extension() == ".json") sceneFiles.push_back(entry.path());
  }
  // Directory order is unspecified; sorting keeps the error list in the same order from run to
  // run.
  std::sort(sceneFiles.begin(), sceneFiles.end());
  for (const fs::path& file : sceneFiles) {
    ++result.scenes;
    LoadContext ctx(engine, file.generic_string());
    std::vector<Object*> staging;
    std::vector<std::pair<Object*, bool>> roots;
    // Built off to the side and never switched on: no component runs.
    engine.setStagingRoots(&staging);
    if (auto json = data::readFile(file, ctx)) data::buildScene(*json, ctx, roots);
    // Staging ends before the roots are destroyed, since the engine holds a pointer to this local
    // vector.
    engine.setStagingRoots(nullptr);
    engine.destroyRoots(staging);
    result.errors.insert(result.errors.end(), ctx.errors().begin(), ctx.errors().end());
  }
  for (const std::string& path : engine.templates().templatePaths()) {
    ++result.templates;
    LoadContext ctx(engine, "assets/templates/" + path + ".json");
    Object* root = engine.templates().build(path, ctx);
    if (root) engine.destroyImmediate(root);
    result.errors.insert(result.errors.end(), ctx.errors().begin(), ctx.errors().end());
  }
  return result;
}

}  // namespace bl
