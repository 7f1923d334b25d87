/*
 * Updates a wheel model each frame in a fixed order: a ray down from the collider places it, then
 * smoke is emitted relative to that new place, then the rotation is set and the spin for the next
 * frame added. Without a collider nothing moves.
 */
#include "vehicle/wheels/wheel_alignment.h"

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/math/quat.h"
#include "platform/physics/physics_world.h"

namespace busline {

namespace {
constexpr float kSmokeSpacing = 0.25f;  // m between smoke puffs
constexpr float kRpmToDegrees = 6;      // rpm to degrees per second
}  // namespace

void WheelAlignment::onCreate() {
  if (SlipPrefab) skidSmoke_ = SlipPrefab->getComponentInChildren<bl::ParticleSystem>(true);
}

void WheelAlignment::everyFrame() {
  if (!CorrespondingCollider) return;
  const bl::WheelCollider& wheel = *CorrespondingCollider;
  snapToGround(wheel);
  puffSmoke(wheel);
  if (stopOnHandBrake && carControl && carControl->isHandBrakePressed) return;
  transform().setRotation(wheel.transform().rotation() * bl::fromEuler(RotationValue_, wheel.steerAngle, 0));
  // At 100 rpm and a 0.02 s frame the turn is 100 * 6 * 0.02 = 12 degrees. It shows from the next
  // frame on, as the rotation is already set.
  const float turn = wheel.rpm() * kRpmToDegrees * engine().time().deltaTime();
  spunDegrees_ += turn;
  // Kept within a turn so that a long drive does not wear away the float's precision.
  RotationValue_ = std::fmod(RotationValue_ + turn, 360.0f);
}

void WheelAlignment::snapToGround(const bl::WheelCollider& wheel) {
  const bl::Transform& t = wheel.transform();
  bl::RayQuery query;
  // Reaches from the wheel's centre to the bottom of the tyre with the spring fully extended; if
  // the ray finds nothing within it, the model stays where it was.
  query.maxDistance = wheel.suspensionDistance + wheel.radius;
  if (query.maxDistance <= 0) return;
  // Trigger volumes (checkpoints, spots) are not ground, and neither is the bus itself.
  query.hitTriggers = false;
  query.ignoreBody = wheel.attachedRigidBody();
  bl::PhysicsWorld* world = engine().system<bl::PhysicsWorld>();
  bl::RaycastHit hit;
  if (!world || !world->raycast(t.transformPoint(wheel.center()), -t.up(), hit, query)) return;
  if (hit.object && hit.object->transform().root().object().name().find("Bus") != std::string::npos) return;
  // The model's centre sits one radius above the contact point, measured along the collider's up.
  transform().setPosition(hit.point + t.up() * wheel.radius + posOffset);
}

void WheelAlignment::puffSmoke(const bl::WheelCollider& wheel) {
  if (!skidSmoke_ || !carControl) return;
  bl::WheelHit hit;
  if (!wheel.getGroundHit(hit)) return;
  const bool sliding = std::fabs(hit.sidewaysSlip) > carControl->skidAtSlip;
  const bool handbrakeSkid = carControl->isHandBrakePressed && carControl->Speed > carControl->skidAtSpeed;
  // The distance is taken from the last puff, not the last frame, so slow sliding still adds up to
  // one, while a contact point that stays put gives no more smoke.
  if (!(sliding || handbrakeSkid) || bl::distance(hit.point, lastSkidPos_) <= kSmokeSpacing) return;
  lastSkidPos_ = hit.point;
  skidSmoke_->transform().setPosition(transform().position() - transform().up() * (0.5f * wheel.radius));
  skidSmoke_->emit(1);
}

void WheelAlignment::describe(bl::TypeBuilder<WheelAlignment>& t) {
  t.field("carControl", &WheelAlignment::carControl);
  t.field("CorrespondingCollider", &WheelAlignment::CorrespondingCollider);
  t.field("SlipPrefab", &WheelAlignment::SlipPrefab);
  t.field("stopOnHandBrake", &WheelAlignment::stopOnHandBrake);
  t.field("posOffset", &WheelAlignment::posOffset);
  t.readout("RotationValue", [](const WheelAlignment& w) { return w.rotationValue(); });
  t.readout("spunDegrees", [](const WheelAlignment& w) { return w.spunDegrees(); });
}

}  // namespace busline
