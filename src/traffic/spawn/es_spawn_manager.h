#pragma once
// The AI car pool: made on the first frame, all cars switched off under the
// root object "AI"; after `SpawnStartTime` each car goes to the spawn point of
// its index if that spot is free, aimed at the spot's first node. A car whose
// spot was taken stays in the pool. No car is made during play.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class ESGateWaySpawnSetup;

class ESSpawnManager : public bl::Component {
 public:
  std::vector<bl::Ref<ESGateWaySpawnSetup>> spawnpoints;  // found on the first frame
  std::vector<std::string> vehicles;                      // template paths of the AI cars
  int MaxAllowedVehicles = 10;                            // pool size
  float m_DistApartFromPlayer = 50;                       // m, copied into every spawn point
  float SpawnStartTime = 1.5f;                            // s
  bool Lookat = true;  // aim a placed car at its node (else take the node's local rotation)
  bl::Ref<bl::Object> player;
  std::vector<bl::Ref<bl::Object>> SpawnedVeh;  // the pool, in creation order

  void ManageSpawnAI();
  int placedCount() const { return placed_; }

  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<ESSpawnManager>& t);

 private:
  void makePool();
  int placed_ = 0;
};

}  // namespace busline
