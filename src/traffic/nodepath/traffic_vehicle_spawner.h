#pragma once
// Puts the node-path cars on their paths when the level starts: one car on a
// drawn node of every node group (double lane) or on the first node of up to
// 21 paths (single lane), the models shared out evenly. Then hides the node
// markers under its parent.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class TrafficVehicleSpawner : public bl::Component {
 public:
  bool isDoubleLane = true;
  std::vector<std::string> vehiclesArray;          // template paths of the car models
  std::vector<bl::Ref<bl::Object>> spawnObjsList;  // the spawn nodes found at start
  float density = 1;                               // share of the spawn nodes that get a car, 0..1

  void onFirstFrame() override;

  const std::vector<int>& spawnedVehicles() const { return spawnedVehicles_; }
  int repeatNum() const { return repeatNum_; }

  static void describe(bl::TypeBuilder<TrafficVehicleSpawner>& t);

 private:
  void collectSpawnNodes();
  void thinOut();
  int chooseModel();
  void hideMarkers();

  std::vector<int> spawnedVehicles_;  // the model index of every car spawned
  int repeatNum_ = 0;                 // the most cars any one model supplies
};

}  // namespace busline
