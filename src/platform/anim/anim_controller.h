#pragma once
// A controller: bool and trigger parameters, and layers of states, each
// state playing a clip, linked by transitions that wait for parameter values
// or for the end of a state. Shared by every animator that uses it.
// Asset "controller:NAME".
//
// Built in code, a controller is usable once link() found no problem, and
// must not change after that (animators keep indices into it):
//
//   auto c = std::make_shared<AnimatorController>();
//   c->parameters = {{.name = "Walk"}};
//   AnimLayer& layer = c->layers.emplace_back();
//   layer.states = {{.name = "idle"}, {.name = "walk", .clip = walkClip}};
//   layer.transitions = {{.from = "idle", .to = "walk", .when = {{.parameter = "Walk", .value = true}}},
//                        {.from = "walk", .to = "idle", .when = {{.parameter = "Walk", .value = false}}}};
//   for (const ControllerProblem& p : link(*c)) log.error(problemText(p));
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/anim_clip.h"
#include "platform/core/asset_library.h"

namespace bl {

// The `from` of a transition that may leave any state of its layer.
inline constexpr std::string_view kAnyState = "any";

enum class ParameterType {
  Bool,
  Trigger,  // set until a transition that waits for it is taken
};

struct AnimParameter {
  std::string name{};
  ParameterType type = ParameterType::Bool;
  bool defaultValue = false;
};

struct AnimCondition {
  std::string parameter{};
  bool value = true;  // triggers: always true (the trigger is set)
  int index = -1;     // filled by link()
};

struct AnimTransition {
  std::string from{};  // a state of the same layer, or kAnyState
  std::string to{};
  std::vector<AnimCondition> when{};  // all must hold
  // Normalized time of the state left before the transition may be taken; negative: no wait.
  float exitTime = -1;
  float duration = 0;  // s of blending from the pose at the start into the new state
  // Any-state transitions only: may restart the state they lead to while it plays.
  bool canTransitionToSelf = false;
  int fromState = -1;  // filled by link(); -1 for any state
  int toState = -1;
};

struct AnimState {
  std::string name{};                // unique in the controller
  std::shared_ptr<AnimClip> clip{};  // none: the state holds the pose it finds
  float speed = 1;                   // playback rate, 0 or more
};

struct AnimLayer {
  std::string name{};          // for messages
  std::string defaultState{};  // empty: the first state
  std::vector<AnimState> states{};
  // Tried in order each step, any-state transitions first; the first that holds is taken.
  std::vector<AnimTransition> transitions{};
  int defaultIndex = 0;  // filled by link()
};

struct AnimatorController : Asset {
  static constexpr const char* kAssetKind = "controller";

  std::vector<AnimParameter> parameters{};
  std::vector<AnimLayer>
      layers{};         // later layers write over earlier ones where they animate the same property
  bool linked = false;  // set by link() when it found nothing wrong

  int parameterIndex(std::string_view name) const;  // -1 when absent
  // The layer and index of a state; false when no layer has it.
  bool findState(std::string_view name, int& layer, int& state) const;
};

// What is wrong, and where: indices into the controller, -1 when not about one.
struct ControllerProblem {
  int parameter = -1;
  int layer = -1;
  int state = -1;
  int transition = -1;
  int condition = -1;
  std::string field{};  // "name", "to", "duration"... empty when about the whole item
  std::string message{};
};
// Checks names and fills the indices above; sets `linked` when nothing is wrong.
std::vector<ControllerProblem> link(AnimatorController& controller);
std::string problemText(const ControllerProblem& problem);

}  // namespace bl
