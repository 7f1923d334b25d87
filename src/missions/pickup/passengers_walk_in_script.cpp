/*
 * Walks the waiting passengers onto the bus: the door opens, every child starts walking at once,
 * and the door's closing is queued in the same call. Nothing here waits, so the caller has to
 * allow time for the boarding. Without a tween system nothing happens.
 */
#include "missions/pickup/passengers_walk_in_script.h"

#include "missions/pickup/walker_motion.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/tween/tween_system.h"

namespace busline {

void PassengersWalkInScript::describe(bl::TypeBuilder<PassengersWalkInScript>& t) {
  t.field("speed", &PassengersWalkInScript::speed)
      .field("walkOnStart", &PassengersWalkInScript::walkOnStart)
      .field("busDoor", &PassengersWalkInScript::busDoor)
      .field("doorCloseDelay", &PassengersWalkInScript::doorCloseDelay)
      .message("WalkInPassengers", &PassengersWalkInScript::WalkInPassengers);
}

void PassengersWalkInScript::onFirstFrame() {
  if (walkOnStart) WalkInPassengers();
}

void PassengersWalkInScript::WalkInPassengers() {
  auto* tweens = engine().system<bl::TweenSystem>();
  if (!tweens) return;
  if (busDoor)
    tweens->rotateLocal(busDoor, {0, kDoorOpenDegrees, 0}, kDoorSwingSeconds).setEase(bl::Ease::Linear);
  for (bl::Transform* child : transform().children()) {
    walkToLocalZ(*tweens, child->object(), kBoardedZ, speed);
  }
  // The delay counts from this call, not from the last passenger's arrival; the pick-up builder
  // sets it to 3 s.
  if (busDoor) {
    tweens->rotateLocal(busDoor, {0, 0, 0}, kDoorSwingSeconds)
        .setEase(bl::Ease::Linear)
        .setDelay(doorCloseDelay);
  }
}

}  // namespace busline
