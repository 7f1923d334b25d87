#pragma once
// The engine's context: every object, the frame loop, time, log, types,
// assets, scenes and systems. Nothing of it is global; tests make their own.
//
// Order of a frame:
//   systems' begin-frame; scene change if requested; first-frame hooks;
//   physics steps (each: every-physics-step hooks, then systems: simulation
//   and its trigger and collision events); every-frame hooks; due sequences,
//   then due delayed calls; systems' frame update (tweens, animators);
//   after-every-frame hooks; rendering; end-of-frame sequences; pending
//   destroys; systems' end of frame (saving).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/asset_library.h"
#include "platform/core/engine_system.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/scheduler.h"
#include "platform/core/template_library.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"
#include "platform/math/random.h"

namespace bl {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  Log& log() { return log_; }
  TypeRegistry& types() { return types_; }
  AssetLibrary& assets() { return assets_; }
  SceneManager& scenes() { return scenes_; }
  TemplateLibrary& templates() { return templates_; }
  Scheduler& scheduler() { return scheduler_; }
  Random& random() { return random_; }

  // Systems.
  template <class T, class... Args>
  T& addSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    systemsByType_[std::type_index(typeid(T))] = system.get();
    systems_.push_back(std::move(system));
    return ref;
  }
  template <class T>
  T* system() const {
    auto it = systemsByType_.find(std::type_index(typeid(T)));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Runs one frame that lasted `unscaledSeconds` of real time.
  void runFrame(double unscaledSeconds, double realtimeSeconds = -1);

  // Objects.
  Object* createObject(std::string name, Transform* parent = nullptr, bool active = true);
  // Takes effect at the end of the frame (or after `delaySeconds` of game time).
  void destroy(Object* object, float delaySeconds = 0);
  void destroy(Component* component);
  // Frees an object at once, outside the frame loop (tests, scene unload).
  void destroyImmediate(Object* object);
  // Moves a root object out of the scene so that it survives scene loads.
  void keepAcrossLoads(Object* object);
  // An object created from a template at a resource path ("Prefabs/Music"); nullptr with logged errors.
  Object* instantiate(std::string_view templatePath, Transform* parent = nullptr);
  // A copy of a live object and its subtree; references inside the copy point into the copy.
  Object* clone(const Object& original, Transform* parent = nullptr);

  // Active objects only, in hierarchy order, the loaded scene before the persistent objects.
  // A name with slashes is a path from a root.
  Object* find(std::string_view nameOrPath) const;
  Object* findWithTag(std::string_view tag) const;
  std::vector<Object*> findAllWithTag(std::string_view tag) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Object* root : roots()) {
      for (T* t : root->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
  }
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (Object* root : roots()) {
      if (T* t = root->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  // The loaded scene's roots followed by the persistent roots.
  std::vector<Object*> roots() const;
  const std::vector<Object*>& sceneRoots() const { return sceneRoots_; }
  size_t objectCount() const { return objects_.size(); }
  // Bumped whenever an object is made, destroyed, re-parented, reordered or switched on or
  // off, or a component is added or removed: what caches of the tree compare against.
  uint64_t structureVersion() const { return structureVersion_; }
  void structureChanged() { ++structureVersion_; }

  // Runs a registered message method on one component (delayed calls use this).
  bool callMethod(Component& component, std::string_view method, const MessageArg& arg);
  // The same with the method already looked up (message delivery walks many components).
  bool callMethod(Component& component, const MessageInfo& method, const MessageArg& arg);

  // Engine side of objects and components.
  void componentBecameLive(Component& c);
  void componentStoppedLive(Component& c);
  void registerComponent(Component& c, const std::type_info& type);
  // While set, new root objects go to this list instead of the scene (building a scene off to the side).
  void setStagingRoots(std::vector<Object*>* staging) { staging_ = staging; }
  std::vector<Object*>* stagingRoots() const { return staging_; }
  bool isLiveRootList(const std::vector<Object*>* list) const {
    return list && (list == &sceneRoots_ || list == &persistentRoots_);
  }
  // Makes these roots the loaded scene (they stay as they are: switch them on after).
  void setSceneRoots(const std::vector<Object*>& roots);
  // Moves a root into the list where new roots go now.
  void adoptRoot(Object* root);
  // Destroys these roots at once (a scene's or a staging list's), in linear time.
  void destroyRoots(const std::vector<Object*>& roots);
  // Adds folders holding scenes/ and templates/.
  void addAssetFolder(const std::string& folder);
  void unloadScene();
  void notifySceneUnload();
  void runFirstFrameSteps();

 private:
  friend class Object;
  void addRoot(Object* object);
  void removeRoot(Object* object);
  void detachRoots(const std::vector<Object*>& leaving);
  Object* cloneTree(const Object& original, Transform* parent, CloneMap& map,
                    std::vector<std::pair<const Component*, Component*>>& pairs);
  void freeObject(Object* object);
  void freeComponent(Component* component);
  void processDestroys();
  void compactComponents();
  void unlistComponent(Component& c);
  // Runs `f` on the live, started components whose type implements `moment`, in creation order.
  template <class F>
  void forLiveComponents(int moment, F&& f);

  Time time_;
  Log log_;
  TypeRegistry types_;
  AssetLibrary assets_;
  Scheduler scheduler_;
  SceneManager scenes_;
  TemplateLibrary templates_;
  Random random_;

  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unordered_map<std::type_index, EngineSystem*> systemsByType_;

  std::unordered_map<Object*, std::unique_ptr<Object>> objects_;
  std::vector<Object*> sceneRoots_;
  std::vector<Object*> persistentRoots_;
  std::vector<Object*>* staging_ = nullptr;
  // For each per-step hook, the components whose type implements it, in creation order; null slots are freed.
  std::vector<Component*> momentLists_[kCallMomentCount];
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Object>> pendingObjectDestroys_;
  std::vector<Ref<Component>> pendingComponentDestroys_;
  struct DelayedDestroy {
    Ref<Object> object;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  bool componentsHaveHoles_ = false;
  uint64_t structureVersion_ = 1;
  int walkingComponents_ = 0;  // hook walks under way: the component list keeps its slots until they end
};

}  // namespace bl
