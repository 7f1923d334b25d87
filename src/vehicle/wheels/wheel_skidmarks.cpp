#include "vehicle/wheels/wheel_skidmarks.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace busline {

namespace {
constexpr float kHandbrakeSlip = 9;      // slip amount of a handbrake mark
constexpr float kSlipToIntensity = 35;   // slip amount of a fully dark mark
constexpr float kSlipAmountPerMps = 10;  // slip amount per m/s of sideways slip
}  // namespace

void WheelSkidmarks::onFirstFrame() {
  wheel_ = object().getComponent<bl::WheelCollider>();
  rigidBody_ = object().getComponentInParent<bl::RigidBody>();
  skidmarks_ = engine().findObjectOfType<Skidmarks>();
  if (!skidmarks_) engine().log().info("No skidmarks object found. Skidmarks will not be drawn");
}

void WheelSkidmarks::everyPhysicsStep() {
  if (!skidmarks_ || !wheel_ || !carControl) return;
  bl::WheelHit hit;
  if (!wheel_->getGroundHit(hit)) {
    lastSkidmark_ = -1;
    return;
  }
  // The driver input hands the hub's handbrake to the drive model every frame.
  if (carControl->isHandBrakePressed && carControl->Speed > carControl->skidAtSpeed)
    addMark(hit, kHandbrakeSlip);
  const float slip = std::fabs(hit.sidewaysSlip);
  if (slip > startSlipValue) {
    addMark(hit, slip * kSlipAmountPerMps);
  } else {
    lastSkidmark_ = -1;
  }
}

void WheelSkidmarks::addMark(const bl::WheelHit& hit, float slipAmount) {
  const float step = engine().time().fixedDeltaTime();
  const bl::Vec3 velocity = rigidBody_ ? rigidBody_->velocity() : bl::Vec3{};
  // Two steps ahead of the contact, so the mark is under the tyre when it is drawn.
  const bl::Vec3 at = hit.point + velocity * (2 * step);
  lastSkidmark_ = skidmarks_->AddSkidMark(at, hit.normal, slipAmount / kSlipToIntensity, lastSkidmark_);
}

void WheelSkidmarks::describe(bl::TypeBuilder<WheelSkidmarks>& t) {
  t.field("carControl", &WheelSkidmarks::carControl);
  t.field("startSlipValue", &WheelSkidmarks::startSlipValue);
}

}  // namespace busline
