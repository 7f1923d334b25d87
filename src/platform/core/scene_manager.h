#pragma once
// Scenes by name. A load asked for during a frame takes effect at the start of
// the next one; an unknown name is reported and changes nothing.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/ref.h"

namespace bl {

class Engine;
class Object;
class LoadContext;

class SceneManager {
 public:
  // Builds a scene's objects with engine.createObject (roots go to the scene).
  using Builder = std::function<void(Engine&, LoadContext&)>;

  explicit SceneManager(Engine& engine) : engine_(engine) {}

  // Every assets/scenes/NAME.json becomes the scene NAME.
  void addFolder(const std::filesystem::path& folder);
  void addScene(const std::string& name, Builder builder);
  bool hasScene(const std::string& name) const;
  std::vector<std::string> sceneNames() const;

  // Asks for a load at the start of the next frame. False (and a logged error) for an unknown name.
  bool loadScene(const std::string& name);
  // Loads now (the boot and tests). False when the scene is unknown or broken; the current scene stays
  // (or, when it was unloaded before the new one failed to build, is loaded again).
  bool loadSceneNow(const std::string& name);
  const std::string& activeSceneName() const { return active_; }
  bool hasPendingLoad() const { return !pending_.empty(); }

  // Runs after each scene load, once the new objects' creation and enable hooks have run.
  // The listener ends when its owner is destroyed.
  void onSceneLoaded(const Tracked* owner, std::function<void(const std::string&)> listener);

  // Called by the engine at the start of a frame.
  void applyPendingLoad();

 private:
  struct Listener {
    Ref<Tracked> owner;
    bool owned = false;  // engine-wide listeners have no owner
    std::function<void(const std::string&)> call;
  };
  struct Source {
    std::filesystem::path file;
    Builder builder;
  };

  bool refuse(const std::string& name, const std::string& file, const LoadContext& ctx);
  bool buildsWithoutGenerators(const nlohmann::json& scene, const std::string& file);
  void restorePrevious(const std::string& failed);

  Engine& engine_;
  std::map<std::string, Source> sources_;
  std::string active_;
  std::string pending_;
  std::vector<Listener> listeners_;
};

}  // namespace bl
