#pragma once
// The front sensor of a node-path car (a trigger volume on a child of the car).
// It holds the car while another car's body or the player's bus is inside, and
// lets it go once every one of them has left; the bus is watched with a short
// ray as well, so a car behind it waits until the bus is 5 m away or out of
// line, and out of the sensor.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/physics/collider.h"

namespace busline {

class VehicleColliderScript : public bl::Component {
 public:
  float playerRayLength = 5;  // m ahead of the sensor the bus must clear

  // The car should stand: a car or the bus is in front.
  bool isHolding() const { return isPlayerCarAhead_ || !blockers_.empty(); }
  bool isPlayerCarAhead() const { return isPlayerCarAhead_; }

  void onTriggerEnter(bl::Collider& other) override;
  void onTriggerExit(bl::Collider& other) override;
  void everyFrame() override;

  static void describe(bl::TypeBuilder<VehicleColliderScript>& t);

 private:
  void tellCar(bool canMove);
  bool busStillAhead();
  void forgetGoneBlockers();

  bool isPlayerCarAhead_ = false;
  // The car colliders inside, so that one leaving does not release a car another still blocks.
  std::vector<bl::Ref<bl::Collider>> blockers_;
  std::vector<bl::Ref<bl::Collider>> busInside_;  // the bus's colliders inside
};

}  // namespace busline
