#include "traffic/nodepath/vehicle_collider_script.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigid_body.h"
#include "traffic/nodepath/traffic_vehicle_script.h"
#include "traffic/traffic_lookup.h"
#include "traffic/traffic_names.h"

namespace busline {

void VehicleColliderScript::tellCar(bool canMove) {
  if (auto* car = object().getComponentInParent<TrafficVehicleScript>()) {
    car->object().sendMessage(kStopVehicleMessage, canMove);
  }
}

void VehicleColliderScript::onTriggerEnter(bl::Collider& other) {
  const bl::Object& o = other.object();
  auto* own = object().getComponentInParent<TrafficVehicleScript>();
  if (own && o.getComponentInParent<TrafficVehicleScript>() == own) return;
  // Another car's front trigger reaches forward of its body: only its body counts.
  // In mixed traffic the AI cars share the lanes: their colliders hold a node-path car as well.
  const bool car = (hasTaggedAncestor(o, kNodePathCarTag) && o.name() != kCarFrontColliderName) ||
                   hasAncestorNamed(o, kAiPoolName);
  const bool bus = hasTaggedAncestor(o, kPlayerBusTag);
  if (!car && !bus) return;
  if (bus) {
    isPlayerCarAhead_ = true;
    if (std::find(busInside_.begin(), busInside_.end(), bl::Ref<bl::Collider>(other)) == busInside_.end())
      busInside_.emplace_back(other);
  } else if (std::find(blockers_.begin(), blockers_.end(), bl::Ref<bl::Collider>(other)) == blockers_.end()) {
    blockers_.emplace_back(other);
  }
  tellCar(false);
}

void VehicleColliderScript::onTriggerExit(bl::Collider& other) {
  std::erase(busInside_, bl::Ref<bl::Collider>(other));
  auto it = std::find(blockers_.begin(), blockers_.end(), bl::Ref<bl::Collider>(other));
  if (it == blockers_.end()) return;
  blockers_.erase(it);
  if (!isHolding()) tellCar(true);
}

void VehicleColliderScript::forgetGoneBlockers() {
  // A car switched off or destroyed inside the sensor never reports leaving it.
  const size_t before = blockers_.size();
  std::erase_if(blockers_, [](const bl::Ref<bl::Collider>& c) { return !c || !c->isActiveAndEnabled(); });
  if (blockers_.size() != before && !isHolding()) tellCar(true);
}

bool VehicleColliderScript::busStillAhead() {
  auto* physics = engine().system<bl::PhysicsWorld>();
  if (!physics) return false;
  bl::RayQuery query;
  query.maxDistance = playerRayLength;
  query.hitTriggers = false;
  query.layerMask = ~(bl::layerBit(kTrafficSensorLayer) | bl::layerBit(kNodeDetectorLayer));
  if (auto* car = object().getComponentInParent<TrafficVehicleScript>()) {
    query.ignoreBody = car->object().getComponent<bl::RigidBody>();
  }
  bl::RaycastHit hit;
  if (!physics->raycast(transform().position(), transform().forward(), hit, query)) return false;
  return hasTaggedAncestor(*hit.object, kPlayerBusTag);
}

void VehicleColliderScript::everyFrame() {
  if (!blockers_.empty()) forgetGoneBlockers();
  // The ray looks straight ahead only: a bus across the sensor's corner, off that line, would
  // otherwise be driven into. It holds the car until it has left the sensor too.
  std::erase_if(busInside_, [](const bl::Ref<bl::Collider>& c) { return !c || !c->isActiveAndEnabled(); });
  if (!isPlayerCarAhead_ || busStillAhead() || !busInside_.empty()) return;
  isPlayerCarAhead_ = false;
  if (!isHolding()) tellCar(true);
}

void VehicleColliderScript::describe(bl::TypeBuilder<VehicleColliderScript>& t) {
  t.field("playerRayLength", &VehicleColliderScript::playerRayLength);
}

}  // namespace busline
