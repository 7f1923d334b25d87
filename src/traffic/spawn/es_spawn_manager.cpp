/*
 * Creates the AI cars up front and places them in a single later pass. The first frame fills
 * SpawnedVeh, gathers the spawn points and schedules ManageSpawnAI, which pairs the two lists by
 * index. During the delay the points go on testing the bus's distance and their trigger volumes,
 * and the pass then reads the CanSpawn they arrived at.
 */
#include "traffic/spawn/es_spawn_manager.h"

#include "platform/core/engine.h"
#include "platform/math/quat.h"
#include "traffic/ai/es_vehicle_ai.h"
#include "traffic/spawn/es_gate_way_spawn_setup.h"
#include "traffic/traffic_names.h"

namespace busline {

void ESSpawnManager::makePool() {
  SpawnedVeh.clear();
  if (MaxAllowedVehicles <= 0) return;
  if (vehicles.empty()) {
    engine().log().warning("ESSpawnManager on '" + object().path() +
                           "': no AI car templates in vehicles; no AI car is spawned");
    return;
  }
  bl::Object* pool = engine().find(kAiPoolName);
  if (!pool) pool = engine().createObject(kAiPoolName);
  for (int i = 0; i < MaxAllowedVehicles; ++i) {
    const int pick = engine().random().range(0, static_cast<int>(vehicles.size()));
    bl::Object* car = engine().instantiate(vehicles[pick], &pool->transform());
    // A template that fails to instantiate leaves no gap: later cars move up an index and the pool
    // is smaller than MaxAllowedVehicles.
    if (!car) continue;
    car->transform().setLocalPose({}, bl::Quat::identity());
    SpawnedVeh.emplace_back(car);
    car->setActive(false);
  }
}

void ESSpawnManager::onFirstFrame() {
  makePool();
  spawnpoints.clear();
  for (ESGateWaySpawnSetup* s : engine().findObjectsOfType<ESGateWaySpawnSetup>())
    spawnpoints.emplace_back(s);
  player = engine().findWithTag(kPlayerBusTag);
  for (const bl::Ref<ESGateWaySpawnSetup>& s : spawnpoints) s->m_DistApartFromPlayer = m_DistApartFromPlayer;
  invoke("ManageSpawnAI", SpawnStartTime);
}

void ESSpawnManager::ManageSpawnAI() {
  // The shorter list sets the limit: 10 cars and 6 points place 6 cars at most.
  for (size_t i = 0; i < SpawnedVeh.size() && i < spawnpoints.size(); ++i) {
    bl::Object* car = SpawnedVeh[i].get();
    ESGateWaySpawnSetup* spot = spawnpoints[i].get();
    if (!car || !spot || !spot->CanSpawn || !spot->TargetNode) continue;
    const bl::Vec3 at = spot->transform().position();
    const bl::Vec3 node = spot->TargetNode->transform().position();
    bl::Quat rotation = spot->TargetNode->transform().localRotation();
    if (Lookat) {
      // Height is left out so that the car stays level when its node lies higher or lower. A node
      // straight above or below gives no direction, and the node's own rotation is kept.
      const bl::Vec3 flat{node.x - at.x, 0, node.z - at.z};
      if (bl::sqrLength(flat) > 1e-6f) rotation = bl::lookRotation(flat);
    }
    car->transform().setPose(at, rotation);
    // The driver is given its first node while the car is still off, before it is switched on.
    if (auto* driver = car->getComponent<ESVehicleAI>()) driver->resetForPlacement(*spot->TargetNode);
    car->setActive(true);
    spot->object().setActive(false);
    ++placed_;
  }
  // The fleet is placed once: a spot whose car stayed in the pool is never asked again, so it
  // need not go on watching the bus every physics step.
  for (const bl::Ref<ESGateWaySpawnSetup>& spot : spawnpoints) {
    if (spot) spot->setEnabled(false);
  }
}

// ManageSpawnAI is scheduled by name, so the name registered here must match the one passed to
// invoke.
void ESSpawnManager::describe(bl::TypeBuilder<ESSpawnManager>& t) {
  t.field("spawnpoints", &ESSpawnManager::spawnpoints)
      .field("vehicles", &ESSpawnManager::vehicles)
      .field("MaxAllowedVehicles", &ESSpawnManager::MaxAllowedVehicles)
      .field("m_DistApartFromPlayer", &ESSpawnManager::m_DistApartFromPlayer)
      .field("SpawnStartTime", &ESSpawnManager::SpawnStartTime)
      .field("Lookat", &ESSpawnManager::Lookat)
      .field("player", &ESSpawnManager::player)
      .field("SpawnedVeh", &ESSpawnManager::SpawnedVeh)
      .message("ManageSpawnAI", &ESSpawnManager::ManageSpawnAI);
}

}  // namespace busline
