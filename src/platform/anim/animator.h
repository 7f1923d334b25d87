#pragma once
// Plays a controller on an object: parameters chosen by the game pick the
// states, the states' clips move the object and its children. Steps once a
// frame in game time, after the tweens. A disabled animator holds its pose
// and its state; parameters may still be set and count once it runs again.
//
// Each step: transitions are taken (at most one per layer), state times
// advance, then the pose is written. A property that the new state does not
// animate is given back: it returns to the pose it had before the animator
// took it, over the transition's duration.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/anim_binding.h"
#include "platform/anim/anim_controller.h"
#include "platform/anim/anim_property.h"
#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"

namespace bl {

class Animator : public Component {
 public:
  void setController(std::shared_ptr<AnimatorController> controller);
  const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
  float speed = 1;  // playback rate of every state, 0 or more

  // Parameters. Unknown names and the wrong kind are logged once per name, naming it and the object.
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;  // false when unknown
  // Every bool parameter of the controller by name, with its value now.
  Json boolParameters() const;
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool hasParameter(std::string_view name) const;

  // Makes a state current at once, from its start (or at `normalizedTime`),
  // with no blending. Already current and no time given: nothing changes.
  // False (logged once) when no layer has the state.
  bool play(std::string_view state, float normalizedTime = -1);
  // True when the current state of one of the layers has this name.
  bool isInState(std::string_view state) const;
  std::string currentState(int layer = 0) const;  // empty without a controller
  // Time in the current state over its clip's length: 1 is one play through
  // (it goes on growing, looping or not); 1 at once for a state without a clip.
  float normalizedTime(int layer = 0) const;
  bool isInTransition(int layer = 0) const;

  // Where colour alpha and texture offset of the object at `path` ("" for
  // this object) go, ahead of what the animator system finds for it. Not
  // copied when the object is cloned.
  void bindColorAlpha(std::string path, ColorAlphaSetter set);
  void bindTextureOffset(std::string path, TextureOffsetSetter set);

  // One step of `deltaSeconds` game time (the animator system calls it every frame).
  void update(float deltaSeconds);

  static void describe(TypeBuilder<Animator>& t);
  void onEnable() override;
  void onDisable() override;

 private:
  struct LayerRun {
    int state = -1;                                     // -1 until the first step enters the default state
    float time = 0;                                     // s played in the state
    float fadeSeconds = 0;                              // length of the running blend, 0 when none
    float fadeElapsed = 0;                              // s
    std::vector<std::pair<int, PoseValue>> fadeFrom{};  // binding, pose at the blend's start
  };
  struct Release {
    int binding = -1;
    PoseValue from{};
    float seconds = 0;  // s
    float elapsed = 0;  // s
  };

  void Play(std::string state) { play(state); }
  void SetTrigger(std::string name) { setTrigger(name); }

  bool prepare() const;
  void build() const;
  int parameter(std::string_view name, ParameterType type, const char* use) const;
  void enter(int layer, int state, float blendSeconds, float normalizedTime);
  void acquire(int binding);
  void release(int binding, float seconds);
  void resolve(AnimBinding& binding);
  void takeTransition(int layer);
  void writeLayer(int layer);
  void stepReleases(float seconds);
  float stateLength(int layer, int state) const;
  void reportOnce(LogLevel level, const std::string& key, const std::string& text) const;
  std::string who() const;

  std::shared_ptr<AnimatorController> controller_;
  // Working state, rebuilt whenever the controller changes.
  mutable const AnimatorController* builtFor_ = nullptr;
  mutable std::vector<bool> values_;
  mutable std::vector<LayerRun> layers_;
  mutable std::vector<AnimBinding> bindings_;
  mutable std::vector<std::vector<std::vector<int>>> curveBindings_;  // layer, state, curve -> binding
  mutable std::vector<Release> releases_;
  std::map<std::string, ColorAlphaSetter> alphaHooks_;
  std::map<std::string, TextureOffsetSetter> offsetHooks_;
  mutable std::set<std::string> reported_;
};

}  // namespace bl
