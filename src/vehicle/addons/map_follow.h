#pragma once
// The mini-map's followers of the player's bus (the object tagged "Car"):
// VehicleMapSpotScript moves the bus marker over the bus and turns it with
// the bus's heading; MapScript only turns the map view with the heading.
// Each keeps its own height and its tilt about x and z from the first frame.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/core/type_registry.h"

namespace busline {

class MapFollower : public bl::Component {
 public:
  bl::Ref<bl::Object> target;  // the bus; found by its tag on the first frame when not set

  void onFirstFrame() override;

 protected:
  // False while there is no bus to follow.
  bool turnWithTarget();

  float yPos_ = 0, xRot_ = 0, zRot_ = 0;
};

class VehicleMapSpotScript : public MapFollower {
 public:
  void everyFrame() override;
  static void describe(bl::TypeBuilder<VehicleMapSpotScript>& t);
};

class MapScript : public MapFollower {
 public:
  void everyFrame() override;
  static void describe(bl::TypeBuilder<MapScript>& t);
};

}  // namespace busline
