/*
 * Eases an object towards a point beside its target and keeps it facing that target.
 */
#include "vehicle/cameras/cam_follow.h"

#include "platform/core/object.h"
#include "platform/math/mathf.h"

namespace busline {

void CamFollow::afterEveryFrame() {
  if (!target) return;
  const bl::Vec3 aim = target->transform().position();
  // At 0.125 a gap of 8 m shrinks by 1 m in this frame; the clamp prevents overshooting.
  transform().setPosition(bl::lerp(transform().position(), aim + offset, bl::clamp01(smoothSpeed)));
  // Comes after the move, so that the view is taken from the new position.
  transform().lookAt(aim);
}

void CamFollow::describe(bl::TypeBuilder<CamFollow>& t) {
  t.field("target", &CamFollow::target)
      .field("smoothSpeed", &CamFollow::smoothSpeed)
      .field("offset", &CamFollow::offset);
}

}  // namespace busline
