/*
 * Starts one tween of the object's local position on its first frame and then leaves the motion to
 * the tween system.
 */
#include "props/animation_script.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/tween/tween_system.h"

namespace busline {

void AnimationScript::describe(bl::TypeBuilder<AnimationScript>& t) {
  t.field("destinationPos", &AnimationScript::destinationPos)
      .field("time", &AnimationScript::time)
      .field("delay", &AnimationScript::delay);
}

void AnimationScript::onFirstFrame() {
  auto* tweens = engine().system<bl::TweenSystem>();
  // Without tweens the object goes straight to its end position, skipping both delay and duration.
  if (!tweens) {
    transform().setLocalPosition(destinationPos);
    return;
  }
  tweens->moveLocal(&object(), destinationPos, time).setDelay(delay);
}

}  // namespace busline
