#pragma once
// Lays this wheel's skid marks: a mark point every physics step in which the
// tyre slides sideways past `startSlipValue`, or the handbrake is held above
// the drive model's skid speed. Points join into strips only while the wheel
// keeps sliding sideways. Sits on a wheel collider's object.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "vehicle/car_control.h"
#include "vehicle/wheels/skidmarks.h"

namespace busline {

class WheelSkidmarks : public bl::Component {
 public:
  bl::Ref<CarControl> carControl;
  float startSlipValue = 6.5f;  // m/s of sideways slip where marks begin

  int lastMark() const { return lastSkidmark_; }

  void onFirstFrame() override;
  void everyPhysicsStep() override;

  static void describe(bl::TypeBuilder<WheelSkidmarks>& t);

 private:
  void addMark(const bl::WheelHit& hit, float slipAmount);

  bl::Ref<Skidmarks> skidmarks_;
  int lastSkidmark_ = -1;  // this wheel's previous mark number, -1 none
  bl::Ref<bl::WheelCollider> wheel_;
  bl::Ref<bl::RigidBody> rigidBody_;
};

}  // namespace busline
