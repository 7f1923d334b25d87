#pragma once
// The level's start point: its own pose is the bus's. Shortly after the level
// starts (once the driver input has switched the chosen bus on) the bus tagged
// "Car" is put there.
#include "platform/core/component.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"

namespace busline {

class PlayerCarSpawnerScript : public bl::Component {
 public:
  void onCreate() override;

  static void describe(bl::TypeBuilder<PlayerCarSpawnerScript>&) {}

 private:
  bl::Sequence placeBus();
};

}  // namespace busline
