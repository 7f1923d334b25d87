#include "vehicle/crash/crash_rules.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"

namespace busline {

float tiltDegrees(bl::Quat rotation) {
  const bl::Vec3 up = normalized(rotation) * bl::Vec3::up();
  return std::acos(std::clamp(up.y, -1.0f, 1.0f)) * bl::kRad2Deg;
}

bool isTippedOver(bl::Quat rotation) {
  const bl::Quat q = normalized(rotation);
  const float tilt = tiltDegrees(q);
  if (tilt <= std::min(kSideTiltLimit, kEndTiltLimit)) return false;
  if (tilt > std::max(kSideTiltLimit, kEndTiltLimit)) return true;
  // Between the two limits it depends on the way it leans: over a side (its right
  // axis leaves the level plane) or over an end (its forward axis does).
  const float sideLean = std::abs((q * bl::Vec3::right()).y);
  const float endLean = std::abs((q * bl::Vec3::forward()).y);
  const float sum = sideLean + endLean;
  const float sideShare = sum > 0 ? sideLean / sum : 1;
  const float limit = kSideTiltLimit * sideShare + kEndTiltLimit * (1 - sideShare);
  return tilt > limit;
}

bool nameHas(const bl::Object& o, std::string_view part) {
  return o.name().find(part) != std::string::npos;
}

bool isHarmlessObject(const bl::Object& other) {
  // Cobbled road is ground too; it is tagged for the camera's shake.
  if (other.compareTag(kCityTag) || other.compareTag(kHarmlessTag) || other.compareTag(kTrafficLightTag) ||
      other.compareTag(kRoughRoadTag))
    return true;
  const bl::Transform& root = const_cast<bl::Object&>(other).transform().root();
  return root.object().name() == kTrafficRootName;
}

TriggerEffect triggerEffectOf(const bl::Collider& collider) {
  const bl::Object& other = collider.object();
  if (isHarmlessObject(other)) return TriggerEffect::None;
  const bl::Object* parent = other.parent();
  if (parent && nameHas(*parent, "Gangster")) return TriggerEffect::KillGangster;
  if (nameHas(other, "CheckPoint")) return TriggerEffect::Star;
  if (collider.isTrigger() && !nameHas(other, "Water") && !nameHas(other, "Civilian") &&
      !nameHas(other, "Prisoner"))
    return TriggerEffect::None;
  return TriggerEffect::Fail;
}

std::string triggerReasonOf(const bl::Object& other) {
  if (nameHas(other, "Civilian")) return kReasonCivilian;
  if (nameHas(other, "Prisoner")) return kReasonPrisoner;
  return kReasonCrashed;
}

}  // namespace busline
