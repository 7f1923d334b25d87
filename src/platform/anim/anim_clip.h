#pragma once
// A clip: curves of keyframes that animate properties of an object and of
// its children over time, looping or once. Shared by every animator that
// plays it and never changed once made. Asset "animclip:NAME".
#include <string>
#include <vector>

#include "platform/anim/anim_property.h"
#include "platform/core/asset_library.h"
#include "platform/math/vec.h"

namespace bl {

enum class Interpolation {
  Linear,  // straight between keys
  Step,    // holds each key's value until the next key
  Smooth,  // eases out of and into each key (zero slope at keys)
};
std::string_view interpolationName(Interpolation interpolation);
std::optional<Interpolation> interpolationFromName(std::string_view name);

struct AnimKey {
  float time = 0;  // s from the clip's start
  Vec3 value{};    // positions, Euler degrees, scales; alpha in x; texture offset in x, y
};

struct AnimCurve {
  std::string path{};  // child path from the animator's object, "a/b"; empty: the object itself
  AnimProperty property = AnimProperty::Position;
  Interpolation interpolation = Interpolation::Linear;
  // Transforms only: the value is added to (rotation: turned after, scale:
  // multiplied with) the pose the target had before the clip took it over.
  bool relative = false;
  uint8_t axes = kAllAxes;      // position and scale: the axes written
  std::vector<AnimKey> keys{};  // times must not go backwards

  // The value at `seconds`; before the first key the first value, after the last the last.
  Vec3 sample(float seconds) const;
};

struct AnimClip : Asset {
  static constexpr const char* kAssetKind = "animclip";

  float length = 0;  // s; 0: up to the last key
  bool loop = false;
  std::vector<AnimCurve> curves{};

  float duration() const;  // s
  // Time inside the clip after `stateSeconds` of playing: wraps when looping, else stops at the end.
  float clipTime(float stateSeconds) const;
};

// What is wrong with a clip, and where: curve and key indices, -1 when not about one.
struct ClipProblem {
  int curve = -1;
  int key = -1;
  std::string field{};  // "t", "v", "relative", "axes"... empty when about the whole item
  std::string message{};
};
std::vector<ClipProblem> checkClip(const AnimClip& clip);
std::string problemText(const ClipProblem& problem);

}  // namespace bl
