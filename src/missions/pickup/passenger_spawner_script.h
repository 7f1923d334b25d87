#pragma once
// At the bus door ("PassengersSpawner"): lets the passengers out at the
// destination. "SpawnPassengers" blackens the windows, opens the door and
// sends one passenger of each template out every 2 s, in random order, each
// walking to local z = 15. Every template comes out once: a second request
// lets out only those still aboard, and no templates means nobody.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"
#include "platform/math/color.h"
#include "platform/render/material.h"

namespace busline {

class PassengerSpawnerScript : public bl::Component {
 public:
  static constexpr float kStepSeconds = 2;   // s between two passengers
  static constexpr float kWalkSpeed = 0.9f;  // m/s
  static constexpr float kWalkAwayZ = 15;    // local z where a passenger stops

  std::vector<std::string> passengers;  // template paths ("People/Passenger1")
  bl::Ref<bl::Object> busDoor;
  std::shared_ptr<bl::Material> busGlass;

  void SpawnPassengers();
  const std::vector<int>& spawnedIndices() const { return indexArray; }

  void onDisable() override;
  void onDestroy() override;

  static void describe(bl::TypeBuilder<PassengerSpawnerScript>& t);

 private:
  bl::Sequence spawnStep(float delay);
  bool spawnOne();
  void restoreGlass();

  std::vector<int> indexArray;
  bl::Color prevGlassColor_{};
  bool glassDarkened_ = false;
};

}  // namespace busline
