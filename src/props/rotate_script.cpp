/*
 * Turns the object a little each frame while its switch is on.
 */
#include "props/rotate_script.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/math/quat.h"

namespace busline {

void RotateScript::describe(bl::TypeBuilder<RotateScript>& t) {
  t.field("speed", &RotateScript::speed)
      .field("canRotate", &RotateScript::canRotate)
      .message("RotateCar", &RotateScript::RotateCar);
}

void RotateScript::everyFrame() {
  if (!canRotate) return;
  bl::Transform& tr = transform();
  const float degrees = speed * engine().time().deltaTime();
  // Multiplying on the right turns about the object's own up axis, even when tilted; the reverse
  // order would use the world's.
  tr.setRotation(tr.rotation() * bl::angleAxis(degrees, bl::Vec3::up()));
}

}  // namespace busline
