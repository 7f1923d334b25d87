#pragma once
// A civilian or a farm animal going back and forth over a road between two
// points at its sides, on the crossing rule (hazards/road_crossing.h): off the
// road whenever the bus is near. It stops for good when run over (the
// animator's "Dead", or "AnimalDead" from the crash detection).
#include <optional>

#include "hazards/road_crossing.h"
#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"

namespace busline {

class RoadWalkerScript : public bl::Component {
 public:
  bl::Vec3 sideA;            // world: where it starts, off the carriageway
  bl::Vec3 sideB;            // world: across the road
  float startDistance = 50;  // m
  float clearDistance = 35;  // m
  float walkSpeed = 1.3f;    // m/s
  float hurrySpeed = 3.5f;   // m/s
  float pauseSeconds = 3;    // s at a side
  float firstPause = 0;      // s before the first crossing

  // Run over: the crash detection's message to an animal.
  void AnimalDead();

  bool onRoad() const { return walk_ && walk_->onRoad(); }
  bool isDead() const { return dead_; }

  void onFirstFrame() override;
  void everyFrame() override;

  static void describe(bl::TypeBuilder<RoadWalkerScript>& t);

 private:
  void pose();

  std::optional<CrossingWalk> walk_;
  bl::Ref<bl::Animator> animator_;
  bl::Ref<bl::Object> bus_;
  bool dead_ = false;
};

}  // namespace busline
