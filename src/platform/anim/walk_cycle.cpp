/*
 * Builds a looping walk clip in code: four limbs, each turning about x along one sine wave per
 * period. The settings are checked first, and the first bad one ends the call with a null clip and
 * its message.
 */
#include "platform/anim/walk_cycle.h"

#include <cmath>

namespace bl {

namespace {
bool inRange(float v, float lo, float hi) {
  // isfinite() also refuses NaN and infinity.
  return std::isfinite(v) && v >= lo && v <= hi;
}

// Negative angles about x carry a hanging limb forward.
AnimCurve swing(const std::string& limb, float amplitude, float sign, const WalkCycleSettings& s) {
  AnimCurve curve{.path = limb, .property = AnimProperty::Rotation, .relative = true};
  // `<=` adds a closing key equal to the first, so the loop has no jump. With a period of 1 s, 4
  // keys per cycle, amplitude 30 and sign 1, the keys at 0, 0.25, 0.5, 0.75 and 1 s hold about 0,
  // -30, 0, 30 and 0 degrees.
  for (int i = 0; i <= s.keysPerCycle; ++i) {
    float t = s.period * static_cast<float>(i) / static_cast<float>(s.keysPerCycle);
    float angle =
        -sign * amplitude * std::sin(2 * kPi * static_cast<float>(i) / static_cast<float>(s.keysPerCycle));
    curve.keys.push_back({t, {angle, 0, 0}});
  }
  return curve;
}
}  // namespace

std::shared_ptr<AnimClip> makeWalkCycle(const WalkCycleSettings& s, std::string* error) {
  auto fail = [error](const std::string& message) {
    if (error) *error = message;
    return nullptr;
  };
  if (!inRange(s.period, 0.05f, 60)) return fail("period must be 0.05 to 60 seconds");
  if (!inRange(s.legSwing, 0, 90)) return fail("legSwing must be 0 to 90 degrees");
  if (!inRange(s.armSwing, 0, 90)) return fail("armSwing must be 0 to 90 degrees");
  // With 2 keys per cycle every key would fall where the sine is 0, and the limbs would not move.
  if (s.keysPerCycle < 4 || s.keysPerCycle > 256) return fail("keysPerCycle must be 4 to 256");
  for (const std::string* limb : {&s.leftLeg, &s.rightLeg, &s.leftArm, &s.rightArm}) {
    if (limb->empty()) return fail("every limb needs a child name");
  }
  auto clip = std::make_shared<AnimClip>();
  clip->length = s.period;
  clip->loop = true;
  // The left leg leads; each arm swings against its own side's leg.
  clip->curves = {swing(s.leftLeg, s.legSwing, 1, s), swing(s.rightLeg, s.legSwing, -1, s),
                  swing(s.leftArm, s.armSwing, -1, s), swing(s.rightArm, s.armSwing, 1, s)};
  if (!checkClip(*clip).empty()) return fail("two limbs share a child name");
  return clip;
}

}  // namespace bl
