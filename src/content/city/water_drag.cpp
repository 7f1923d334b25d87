/*
 * Slows each non-kinematic body once per physics step; the list of bodies already slowed must be
 * emptied before the step's trigger calls.
 */
#include "content/city/water_drag.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace busline {

void WaterDrag::everyPhysicsStep() {
  slowedThisStep_.clear();
}

void WaterDrag::onTriggerStay(bl::Collider& other) {
  bl::RigidBody* body = other.attachedRigidBody();
  if (!body || body->isKinematic()) return;
  if (std::find(slowedThisStep_.begin(), slowedThisStep_.end(), body) != slowedThisStep_.end()) return;
  slowedThisStep_.push_back(body);
  const float step = engine().time().fixedDeltaTime();
  // Dividing never reverses the motion, however large the drag: 10 at a 0.02 s step divides by
  // 1.2.
  body->setVelocity(body->velocity() / (1.0f + drag * step));
}

}  // namespace busline
