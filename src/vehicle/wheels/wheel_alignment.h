#pragma once
// Places a visible wheel model on its physics wheel every frame: on the
// ground under the collider (following the suspension), turned by the steer
// angle and spun by the wheel's rpm. It also puffs skid smoke while the tyre
// slides or the handbrake skids. Sits on each wheel model.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/particle_system.h"
#include "vehicle/car_control.h"

namespace busline {

class WheelAlignment : public bl::Component {
 public:
  bl::Ref<CarControl> carControl;
  bl::Ref<bl::WheelCollider> CorrespondingCollider;
  bl::Ref<bl::Object> SlipPrefab;  // optional: the skid-smoke particle object
  bool stopOnHandBrake = false;    // the model neither spins nor steers while the handbrake is held
  bl::Vec3 posOffset;              // m, added to the model's position

  float rotationValue() const { return RotationValue_; }  // degrees, 0..360
  double spunDegrees() const { return spunDegrees_; }     // all the spin so far, forward positive

  void onCreate() override;
  void everyFrame() override;

  static void describe(bl::TypeBuilder<WheelAlignment>& t);

 private:
  void snapToGround(const bl::WheelCollider& wheel);
  void puffSmoke(const bl::WheelCollider& wheel);

  float RotationValue_ = 0;  // degrees
  double spunDegrees_ = 0;
  bl::Vec3 lastSkidPos_;
  bl::Ref<bl::ParticleSystem> skidSmoke_;
};

}  // namespace busline
