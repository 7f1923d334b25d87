#include "vehicle/input/rotate_to_script.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/tween/tween_system.h"

namespace busline {

void RotateToScript::Rotate(bl::Vec3 values) {
  bl::TweenSystem* tweens = engine().system<bl::TweenSystem>();
  if (!tweens) {
    // Without tweens the pedal still shows its state, only without the motion.
    transform().setLocalEulerAngles(values);
    return;
  }
  // A release during the press tilt would otherwise fight it until it ends.
  turn_.cancel();
  turn_ = tweens->rotateLocal(bl::Ref<bl::Object>(&object()), values, kSeconds).setEase(bl::Ease::Linear);
}

void RotateToScript::describe(bl::TypeBuilder<RotateToScript>& t) {
  t.message("Rotate", &RotateToScript::Rotate);
}

}  // namespace busline
