#include "platform/core/scene_manager.h"

#include <algorithm>
#include <optional>

#include "platform/core/data_loader.h"
#include "platform/core/engine.h"
#include "platform/core/heap.h"

namespace bl {

namespace fs = std::filesystem;

void SceneManager::addFolder(const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") {
      sources_[entry.path().stem().string()].file = entry.path();
    }
  }
}

void SceneManager::addScene(const std::string& name, Builder builder) { sources_[name].builder = std::move(builder); }

bool SceneManager::hasScene(const std::string& name) const { return sources_.count(name) > 0; }

std::vector<std::string> SceneManager::sceneNames() const {
  std::vector<std::string> out;
  for (const auto& [name, source] : sources_) out.push_back(name);
  return out;
}

bool SceneManager::loadScene(const std::string& name) {
  if (!hasScene(name)) {
    engine_.log().error("scene '" + name + "' cannot be loaded: there is no scene of that name");
    return false;
  }
  pending_ = name;
  return true;
}

void SceneManager::applyPendingLoad() {
  if (pending_.empty()) return;
  std::string name = std::move(pending_);
  pending_.clear();
  loadSceneNow(name);
}

bool SceneManager::loadSceneNow(const std::string& name) {
  auto it = sources_.find(name);
  if (it == sources_.end()) {
    engine_.log().error("scene '" + name + "' cannot be loaded: there is no scene of that name");
    return false;
  }
  const Source& source = it->second;
  const std::string file = source.file.empty() ? "scene " + name : source.file.generic_string();
  LoadContext ctx(engine_, file);
  std::optional<nlohmann::json> json;
  if (!source.builder) {
    json = data::readFile(source.file, ctx);
    if (!json) return refuse(name, file, ctx);
  }
  // Two cities alive at once is what a scene change costs at its peak: when the file is known
  // to build, the running scene goes first. A scene that cannot be checked this way (one built
  // in code, or one whose check is unsure) is built beside the running one, which it replaces
  // only once it is complete.
  const bool unloadFirst = json && !active_.empty() && buildsWithoutGenerators(*json, file);
  if (unloadFirst) engine_.unloadScene();

  std::vector<std::pair<Object*, bool>> roots;
  std::vector<Object*> staging;
  engine_.setStagingRoots(&staging);
  bool ok = true;
  if (source.builder) {
    source.builder(engine_, ctx);
    ctx.resolveReferences();
    ok = ctx.errors().empty();
    for (Object* o : staging) roots.emplace_back(o, o->activeSelf());
    for (Object* o : staging) o->setActive(false);
  } else {
    ok = data::buildScene(*json, ctx, roots);
  }
  engine_.setStagingRoots(nullptr);
  if (!ok) {
    engine_.destroyRoots(staging);
    refuse(name, file, ctx);
    if (unloadFirst) restorePrevious(name);
    return false;
  }

  if (!unloadFirst) engine_.unloadScene();
  engine_.setSceneRoots(staging);
  active_ = name;
  for (auto& [root, wantActive] : roots) {
    if (wantActive) root->setActive(true);
  }
  std::erase_if(listeners_, [](const Listener& l) { return l.owned && !l.owner; });
  auto listeners = listeners_;
  for (const auto& l : listeners) {
    if (!l.owned || l.owner) l.call(name);
  }
  // A whole scene was just freed and another built.
  returnFreedHeap();
  return true;
}

bool SceneManager::refuse(const std::string& name, const std::string& file, const LoadContext& ctx) {
  for (const auto& e : ctx.errors()) engine_.log().error(e.describe());
  engine_.log().error("scene '" + name + "' was not loaded: " + std::to_string(ctx.errors().size()) +
                      " error(s) in " + file);
  return false;
}

bool SceneManager::buildsWithoutGenerators(const nlohmann::json& scene, const std::string& file) {
  // The objects of the check are built inactive, so none of their hooks run, and go at once.
  LoadContext check(engine_, file);
  check.skipGenerators();
  std::vector<std::pair<Object*, bool>> roots;
  std::vector<Object*> staging;
  engine_.setStagingRoots(&staging);
  const bool clean = data::buildScene(scene, check, roots);
  engine_.setStagingRoots(nullptr);
  engine_.destroyRoots(staging);
  return clean;
}

void SceneManager::restorePrevious(const std::string& failed) {
  // The running scene was already gone when the new one failed: bring it back as it starts.
  const std::string previous = active_;
  active_.clear();
  if (previous.empty()) return;
  if (previous == failed) {
    // The same file just failed: building it again would fail again.
    engine_.log().error("scene '" + failed +
                        "' failed after the running copy of it was unloaded: no scene is running");
    return;
  }
  engine_.log().error("scene '" + previous + "' is loaded again, as scene '" + failed +
                      "' failed after it was unloaded");
  loadSceneNow(previous);
}

void SceneManager::onSceneLoaded(const Tracked* owner, std::function<void(const std::string&)> listener) {
  listeners_.push_back({Ref<Tracked>(const_cast<Tracked*>(owner)), owner != nullptr, std::move(listener)});
}

}  // namespace bl
