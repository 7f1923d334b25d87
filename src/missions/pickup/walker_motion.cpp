/*
 * Sends people in straight lines through a bus door: the group is turned and placed once, then
 * each walker slides along the group's z, so a walker needs only a z value.
 */
#include "missions/pickup/walker_motion.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/object.h"
#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/tween/tween_system.h"

namespace busline {

void walkToLocalZ(bl::TweenSystem& tweens, bl::Object& walker, float localZ, float speed) {
  // The tween can outlast the walker, so its callback holds a reference it can test, not a raw
  // pointer.
  bl::Ref<bl::Object> who(&walker);
  if (auto* animator = walker.getComponent<bl::Animator>()) animator->setBool("Walk", true);
  tweens.moveLocalZ(who, localZ, 1).setSpeed(speed).setEase(bl::Ease::Linear).setOnComplete([who] {
    // Walking on the spot at the end of the line looks broken: stand still.
    if (!who) return;
    if (auto* animator = who->getComponent<bl::Animator>()) animator->setBool("Walk", false);
  });
}

void lineUpAtDoor(bl::Object& group, const bl::Object& door, float endZ) {
  const bl::Transform& d = door.transform();
  const bl::Vec3 outward = d.right();  // the door sits on the bus's right-hand side
  const float lean = kApproachDegrees * bl::kDeg2Rad;
  bl::Vec3 forward = -outward * std::cos(lean) + d.forward() * std::sin(lean);
  forward.y = 0;
  if (bl::length(forward) < 1e-4f) return;
  forward = bl::normalized(forward);
  const bl::Vec3 end = d.transformPoint({0, 0, kDoorHalfWidth}) + forward * kBoardDepth;
  bl::Transform& g = group.transform();
  g.setRotation(bl::lookRotation(forward));
  // Steps back from the end point so that local z endZ lands on it: with endZ 5 the group stands 5
  // m out along the line. Its own height is kept.
  g.setPosition({end.x - forward.x * endZ, g.position().y, end.z - forward.z * endZ});
}

}  // namespace busline
