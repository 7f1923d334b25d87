#pragma once
// A walk cycle made from a few numbers: legs swing forward and back about
// their own x axis, each arm against the leg on its side. It turns the limb
// children from whatever pose they stand in (relative curves), so any
// person rigged with the four named children can use it. Asset
// "animclip:walk" is one, with the settings in its data file.
#include <memory>
#include <string>

#include "platform/anim/anim_clip.h"

namespace bl {

struct WalkCycleSettings {
  float period = 0.9f;    // s for a full stride (a step with each foot)
  float legSwing = 28;    // degrees forward and back from standing, 0..90
  float armSwing = 22;    // degrees forward and back from hanging, 0..90
  int keysPerCycle = 16;  // samples of the swing per stride, 4..256
  std::string leftLeg = "LeftLeg";
  std::string rightLeg = "RightLeg";
  std::string leftArm = "LeftArm";
  std::string rightArm = "RightArm";
};

// A looping clip; nullptr with `error` set when a setting is out of range.
std::shared_ptr<AnimClip> makeWalkCycle(const WalkCycleSettings& settings, std::string* error = nullptr);

}  // namespace bl
