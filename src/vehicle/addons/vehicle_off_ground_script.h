#pragma once
// Watches the bus's wheels: after three seconds with a wheel in the air (the
// bus on its side or stuck on a kerb) it starts the rewind button's
// animation to point the player to it, and stops it once all wheels are down.
// Sits on the bus.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/physics/wheel_collider.h"

namespace busline {

class VehicleOffGroundScript : public bl::Component {
 public:
  static constexpr int kHintAfterSeconds = 3;
  static constexpr const char* kRewindButtonName = "RewindButton";

  bl::Ref<bl::Object> rewindButton;  // with an Animator; found by name on the first frame when not set
  std::vector<bl::Ref<bl::WheelCollider>> wheels;

  bool isOffGround() const { return isOffGround_; }
  float offGroundSeconds() const { return offGroundCount_; }
  bool hintShown() const { return hintShown_; }

  void onFirstFrame() override;
  void everyFrame() override;

  static void describe(bl::TypeBuilder<VehicleOffGroundScript>& t);

 private:
  void setHint(bool shown);

  bool isOffGround_ = false;
  float offGroundCount_ = 0;  // s
  bool hintShown_ = false;
};

}  // namespace busline
