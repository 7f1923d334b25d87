/*
 * Adds a step scaled by the frame's time to the local Euler angles, so the speed does not depend
 * on the frame rate.
 */
#include "frontend/turntable.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace busline {

void Turntable::describe(bl::TypeBuilder<Turntable>& t) {
  t.field("degreesPerSecond", &Turntable::degreesPerSecond).field("axis", &Turntable::axis);
}

void Turntable::everyFrame() {
  bl::Vec3 euler = object().transform().localEulerAngles();
  // At 20 degrees per second, a frame of 0.05 s adds 1 degree about y.
  euler = euler + axis * (degreesPerSecond * engine().time().deltaTime());
  object().transform().setLocalEulerAngles(euler);
}

}  // namespace busline
