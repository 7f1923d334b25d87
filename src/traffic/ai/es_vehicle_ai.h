#pragma once
// Drives one physics traffic car along the AI node network: motor torque on
// every wheel, the front wheels steered at the target node, a speed cap that
// drops to a cautious speed before turns and junctions and to zero behind an
// obstacle or at a red light, a random branch at junctions. The car switches
// itself off at a dead end or far from the bus.
//
// Speeds are in speed units: rigid-body speed (m/s) x 3.6128316.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/physics/wheel_collider.h"

namespace bl {
class RigidBody;
}

namespace busline {

class ESNodeManager;
class ESTrafficLghtCtrl;

inline constexpr float kSpeedUnitsPerMetrePerSecond = 3.6128316f;

class ESVehicleAI : public bl::Component {
 public:
  bl::Ref<bl::Object> TargetNode;                      // the node driven to (with an ESNodeManager)
  std::vector<bl::Ref<bl::WheelCollider>> frontwheel;  // steered, driven and braked
  std::vector<bl::Ref<bl::WheelCollider>> rearwheel;   // driven and braked
  std::vector<bl::Ref<bl::Object>> frontwheelmeshes;
  std::vector<bl::Ref<bl::Object>> rearwheelmeshes;
  float EngineTorque = 300;         // N*m on every wheel
  float Brakefroce = 50000;         // N*m on every wheel while braking
  float maxsteerangle = 35;         // deg at full lock
  float targetangle = 0;            // deg the front wheels steer to
  float turnspeed = 100;            // 1/s, rate of the steer interpolation
  float SteerBalanceFactor = 0.5f;  // share of each heading change the velocity follows, 0..1
  float topspeed = 150;             // speed units, the cap now
  float CautiosAngle = 20;          // deg of turn above which the car slows
  float CautiosSpeed = 15;          // speed units in turns and at junctions
  bool SmartDelect = true;          // switch off at a dead end
  float SpawnDistance = 1000;       // m from the bus beyond which the car switches off
  bl::Ref<bl::Object> player;       // the bus
  float DistanceApart = 20.5f;      // m, arrival radius
  bool forcereturnspeed = false;
  float currentspeed = 0;    // speed units
  float Brakemul = 0;        // 1 while braking
  float backuptopspeed = 0;  // speed units, the normal cap
  bl::Ref<bl::RigidBody> CarRb;
  bl::Ref<bl::Object> NextTarget;
  bool SpeedClamped = false;
  bool Stop = false;  // held by a red light
  bl::Ref<ESTrafficLghtCtrl> trafficlightctrl;
  bl::Ref<bl::Object> TriggerObject;  // the obstacle in the sensor
  bool Trafficlightbraking = false;
  bool TriggerObjectBraking = false;
  bool returntriggerstay = false;
  // How hard the cap is enforced, m/s^2: 0 cuts the speed to the cap at once; above 0 the car
  // slows at most this fast, as a driver brakes. Linear drag put on while braking, 1/s.
  float brakeDeceleration = 0;
  float brakingDrag = 500;

  void ResetStats();
  void ReturnTopseed();
  bool didPassSignal() const { return didPassSignal_; }
  // Sets the fields a placed car starts from.
  void resetForPlacement(bl::Object& firstTarget);

  void onCreate() override;
  void onFirstFrame() override;
  void everyPhysicsStep() override;
  void afterEveryFrame() override;
  void onTriggerEnter(bl::Collider& other) override;
  void onTriggerStay(bl::Collider& other) override;
  void onTriggerExit(bl::Collider& other) override;

  static void describe(bl::TypeBuilder<ESVehicleAI>& t);

 private:
  void steer(float dt);
  void balanceHeading();
  void limitSpeed(float dt);
  void copyWheelPoses();
  void CheckDist();
  void Behaviour();
  void drawNextTarget(const ESNodeManager& node);
  bool cautiousTest(bool condition);
  bool nextTargetFollows(const ESNodeManager& node) const;
  void findPlayer();
  bool allWheelsGrounded() const;
  bool isOwnCollider(const bl::Collider& other) const;
  void holdAtZero();

  float returnspeedrout_ = 0;     // s toward restoring the top speed
  double returnspeedStamp_ = -1;  // game time of the last accumulation: once per frame or step
  float lastSpeed_ = 0;           // m/s after the last step's speed limit
  float OldRot_ = 0;              // deg, yaw at the last balance step
  bool didPassSignal_ = false;
  float playerLookupIn_ = 0;  // s until the bus is looked for again
};

}  // namespace busline
