/*
 * When the object is created, walks the child paths, passes over those that are too short or
 * thinned out by the density, and puts spawn points at two nodes of the rest. The number of points
 * asked for becomes the vehicle limit of the ESSpawnManager on the same object. The fields must
 * therefore be filled in before onCreate runs.
 */
#include "traffic/spawn/spawn_creater.h"

#include "platform/core/engine.h"
#include "traffic/spawn/es_gate_way_spawn_setup.h"
#include "traffic/spawn/es_spawn_manager.h"
#include "traffic/traffic_density.h"

namespace busline {

namespace {
// Both spawn points of a path aim at a node after them: the middle one needs a node past the middle.
constexpr int kMinSpawnPathNodes = 3;
}  // namespace

void SpawnCreater::place(bl::Transform& node, bl::Transform& target) {
  bl::Object* point = engine().instantiate(spawnObj, &transform());
  if (!point) return;
  point->transform().setPosition(node.position());
  if (auto* setup = point->getComponent<ESGateWaySpawnSetup>()) setup->TargetNode = &target.object();
}

void SpawnCreater::onCreate() {
  int count = 0;
  if (paths) {
    size_t index = 0;
    for (bl::Transform* path : paths->transform().children()) {
      bl::Transform* holder = path->child(0);
      const int m = holder ? holder->childCount() : 0;
      if (m < kMinSpawnPathNodes) {
        if (m > 1) {
          engine().log().warning("SpawnCreater on '" + object().path() + "': the path '" +
                                 path->object().name() + "' has " + std::to_string(m) +
                                 " nodes, fewer than 3; no spawn points on it");
        }
        // Skipped before index moves on, so short paths do not shift which of the usable ones the
        // density keeps.
        continue;
      }
      // At density 0.5 the first usable path is dropped (floor(0.5) is not above 0) and the second
      // kept (floor(1.0) is 1).
      if (!keptAtDensity(index++, density)) continue;
      place(*holder->child(0), *holder->child(1));
      // The division rounds down: 3 nodes give node 1 aimed at node 2, the last one; 5 give node 2
      // aimed at node 3.
      place(*holder->child(m / 2), *holder->child(m / 2 + 1));
      count += 2;
    }
  }
  // Also reached when paths is not set, which makes the limit 0.
  if (auto* manager = object().getComponent<ESSpawnManager>()) manager->MaxAllowedVehicles = count;
}

void SpawnCreater::describe(bl::TypeBuilder<SpawnCreater>& t) {
  t.field("paths", &SpawnCreater::paths)
      .field("spawnObj", &SpawnCreater::spawnObj)
      .field("density", &SpawnCreater::density);
}

}  // namespace busline
