/*
 * Fills the paths with cars in one pass at level start. The spawn nodes are collected and thinned
 * first, because the quota per model is worked out from the number that remains. Each node then
 * gets a car of a drawn model, placed on the node and aimed at it, so that the node's trigger
 * sends it on. Markers are hidden last, whether or not there were models to spawn.
 */
#include "traffic/nodepath/traffic_vehicle_spawner.h"

#include <algorithm>

#include "content/city/city_names.h"
#include "platform/core/engine.h"
#include "platform/math/quat.h"
#include "platform/render/mesh_renderer.h"
#include "traffic/nodepath/traffic_path_node.h"
#include "traffic/nodepath/traffic_vehicle_script.h"
#include "traffic/traffic_density.h"

namespace busline {

namespace {
constexpr size_t kSingleLaneSpawnLimit = 21;  // single-lane set-ups start this many cars at most
}

void TrafficVehicleSpawner::collectSpawnNodes() {
  for (bl::Object* path : engine().findAllWithTag(kPathNodesTag)) {
    bl::Transform& p = path->transform();
    if (isDoubleLane) {
      // Double lane reads the second child as lanes, then groups, then nodes; single lane takes
      // the first child's first node. A path without that branch is skipped.
      bl::Transform* lanes = p.child(1);
      if (!lanes) continue;
      for (bl::Transform* lane : lanes->children()) {
        for (bl::Transform* group : lane->children()) {
          // An empty group has no node to draw from.
          if (group->childCount() == 0) continue;
          // max keeps the range from being empty for a group of one node, which draws index 0.
          const int pick = engine().random().range(0, std::max(1, group->childCount() - 1));
          spawnObjsList.emplace_back(group->child(pick)->object());
        }
      }
    } else {
      bl::Transform* single = p.child(0);
      bl::Transform* first = single ? single->child(0) : nullptr;
      if (first) spawnObjsList.emplace_back(first->object());
      if (spawnObjsList.size() >= kSingleLaneSpawnLimit) break;
    }
  }
}

void TrafficVehicleSpawner::thinOut() {
  spawnObjsList = thinnedToDensity(spawnObjsList, density);
}

// Draws at random and redraws while the model has used up its quota. The loop ends only if some
// model is still below repeatNum_, so vehiclesArray must not be empty and the quota must be set
// before the first call.
int TrafficVehicleSpawner::chooseModel() {
  const int models = static_cast<int>(vehiclesArray.size());
  auto uses = [this](int model) {
    return std::count(spawnedVehicles_.begin(), spawnedVehicles_.end(), model);
  };
  int pick = engine().random().range(0, models);
  while (uses(pick) >= repeatNum_) pick = engine().random().range(0, models);
  spawnedVehicles_.push_back(pick);
  return pick;
}

void TrafficVehicleSpawner::hideMarkers() {
  bl::Object* parent = object().parent();
  if (!parent) return;
  for (bl::MeshRenderer* r : parent->getComponentsInChildren<bl::MeshRenderer>(true)) r->setEnabled(false);
}

void TrafficVehicleSpawner::onFirstFrame() {
  collectSpawnNodes();
  thinOut();
  if (vehiclesArray.empty()) {
    if (!spawnObjsList.empty()) {
      engine().log().warning("TrafficVehicleSpawner on '" + object().path() +
                             "': no car models in vehiclesArray; no node-path car is spawned");
    }
  } else {
    const int models = static_cast<int>(vehiclesArray.size());
    // Rounds up so the quotas cover every node: 10 nodes and 4 models give (10 + 3) / 4 = 3, or 12
    // places. Rounding down would give 8, and the ninth draw would never end.
    repeatNum_ = (static_cast<int>(spawnObjsList.size()) + models - 1) / models;
    for (const bl::Ref<bl::Object>& node : spawnObjsList) {
      if (!node) continue;
      const int model = chooseModel();
      bl::Object* car = engine().instantiate(vehiclesArray[model]);
      if (!car) continue;
      const bl::Vec3 e = node->transform().eulerAngles();
      // The car's yaw is the node's less 90 degrees: a node at 90 starts its car at 0.
      car->transform().setPose(node->transform().position(), bl::fromEuler(e.x, e.y - 90, e.z));
      if (auto* driver = car->getComponent<TrafficVehicleScript>()) {
        driver->m_pathNode = node->getComponent<TrafficPathNode>();
      }
    }
  }
  // Turns off renderers only, so the nodes' trigger volumes go on guiding cars.
  hideMarkers();
}

void TrafficVehicleSpawner::describe(bl::TypeBuilder<TrafficVehicleSpawner>& t) {
  t.field("isDoubleLane", &TrafficVehicleSpawner::isDoubleLane)
      .field("vehiclesArray", &TrafficVehicleSpawner::vehiclesArray)
      .field("spawnObjsList", &TrafficVehicleSpawner::spawnObjsList)
      .field("density", &TrafficVehicleSpawner::density);
}

}  // namespace busline
