#pragma once
// A node-path car: drives straight ahead toward its current node and turns to
// face it, without physics steering. "StopVehicle" holds and releases it (its
// front sensor and the node-path traffic lights send it). It gathers speed and
// slows at set rates rather than jumping between standing and driving.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class TrafficPathNode;
class VehicleColliderScript;

class TrafficVehicleScript : public bl::Component {
 public:
  bl::Ref<TrafficPathNode> m_pathNode;      // the node driven to; empty: the car stands for good
  float moveSpeed = 8;                      // m/s when cruising
  std::vector<bl::Ref<bl::Object>> wheels;  // wheel meshes, spun while driving
  bool canMove = true;                      // false while held by the sensor or a red light
  float acceleration = 2.5f;                // m/s^2 moving off; 0 jumps to moveSpeed
  float braking = 7.0f;                     // m/s^2 when held; 0 stops at once

  void StopVehicle(bool flag);
  // Leans the body (the first child) to `degrees` about its local z over `seconds`.
  void tiltBody(float degrees, float seconds);
  float speed() const { return speed_; }  // m/s now

  void everyFrame() override;

  static void describe(bl::TypeBuilder<TrafficVehicleScript>& t);

 private:
  bool heldBySensor();
  void updateTilt(float dt);

  float speed_ = 0;
  float tiltFrom_ = 0, tiltTo_ = 0;  // degrees
  float tiltElapsed_ = 0, tiltSeconds_ = 0;
  bl::Ref<VehicleColliderScript> sensor_;
  bool sensorLooked_ = false;
};

}  // namespace busline
