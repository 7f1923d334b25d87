/*
 * Keeps CanSpawn up to date from two sources: the bus's distance, tested every physics step, and
 * the trigger volume's events. While the bus is near, greater is set and a collider leaving the
 * volume does not free the point.
 */
#include "traffic/spawn/es_gate_way_spawn_setup.h"

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "traffic/traffic_names.h"

namespace busline {

void ESGateWaySpawnSetup::onCreate() {
  CanSpawn = true;
  playertransform = engine().findWithTag(kPlayerBusTag);
}

void ESGateWaySpawnSetup::everyPhysicsStep() {
  if (!playertransform) return;
  // Squares are compared to save a root: 50 m becomes 2500, and a bus at exactly 50 m is out of
  // reach.
  const float reach = m_DistApartFromPlayer * m_DistApartFromPlayer;
  if (bl::sqrLength(playertransform->transform().position() - transform().position()) < reach) {
    greater = true;
    CanSpawn = false;
  } else if (greater) {
    // Runs once, on the first step after the bus has moved out of reach.
    CanSpawn = true;
    greater = false;
  }
}

void ESGateWaySpawnSetup::onTriggerEnter(bl::Collider& other) {
  CanSpawn = false;
  obj = &other.object();
}

void ESGateWaySpawnSetup::onTriggerStay(bl::Collider&) {
  CanSpawn = false;
}

void ESGateWaySpawnSetup::onTriggerExit(bl::Collider&) {
  if (!greater) CanSpawn = true;
}

void ESGateWaySpawnSetup::describe(bl::TypeBuilder<ESGateWaySpawnSetup>& t) {
  t.field("CanSpawn", &ESGateWaySpawnSetup::CanSpawn)
      .field("m_DistApartFromPlayer", &ESGateWaySpawnSetup::m_DistApartFromPlayer)
      .field("playertransform", &ESGateWaySpawnSetup::playertransform)
      .field("obj", &ESGateWaySpawnSetup::obj)
      .field("greater", &ESGateWaySpawnSetup::greater)
      .field("TargetNode", &ESGateWaySpawnSetup::TargetNode);
}

}  // namespace busline
