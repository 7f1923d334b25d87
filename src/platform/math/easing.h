#pragma once
#include <string_view>

namespace bl {

enum class Ease {
  Linear,
  SineIn,
  SineOut,
  SineInOut,
  QuadOut,
  CubicOut,
  ExpoIn,
  ExpoOut,
  ExpoInOut,
  BackOut,
  ElasticOut,
  BounceOut
};

// Standard easing curves; t is clamped to [0, 1], ease(e, 0) == 0 and ease(e, 1) == 1 exactly.
float ease(Ease e, float t);
// "linear", "easeInSine", "easeOutSine", "easeInOutSine", "easeOutQuad", "easeOutCubic",
// "easeInExpo", "easeOutExpo", "easeInOutExpo", "easeOutBack", "easeOutElastic",
// "easeOutBounce". Unknown names give Linear and *ok = false.
Ease easeFromName(std::string_view name, bool* ok = nullptr);
std::string_view easeName(Ease e);

}  // namespace bl
