#pragma once
// Sits on the city's root: a vehicle that still ends up below every surface of
// the city (under the kill height) is put back on the nearest lane, at rest and
// facing the lane's way, with a warning in the log; it is never left falling.
// Vehicles are the object tagged "Car" and every rigid body with wheel colliders.
//
// For tools and tests it also places the "Car" by message, and shows where it is.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"
#include "platform/physics/rigid_body.h"

namespace busline {

struct CityModel;

class FallCatcher : public bl::Component {
 public:
  float killHeight = -10;     // m, below the lowest surface of the city
  float refreshInterval = 1;  // s of game time between looks for new vehicles
  float dropHeight = 0.4f;    // m above the road, so the wheels settle onto it
  bl::Vec3 carPosition;       // read only: the "Car"'s position after the last physics step
  int recoveries = 0;         // read only: vehicles put back so far

  // The "Car" is moved here at rest, keeping its heading (a position on the ground).
  void PlaceCar(bl::Vec3 position);
  // The "Car" turns to this heading (degrees about the up axis, 0 facing +z), at rest.
  void FaceCar(float heading);

  void everyPhysicsStep() override;

  static void describe(bl::TypeBuilder<FallCatcher>& t) {
    t.field("killHeight", &FallCatcher::killHeight)
        .field("refreshInterval", &FallCatcher::refreshInterval)
        .field("dropHeight", &FallCatcher::dropHeight)
        .field("carPosition", &FallCatcher::carPosition)
        .field("recoveries", &FallCatcher::recoveries)
        .message("PlaceCar", &FallCatcher::PlaceCar)
        .message("FaceCar", &FallCatcher::FaceCar);
  }

 private:
  void refresh();
  void recover(bl::RigidBody& body);
  const CityModel* model() const;

  std::vector<bl::Ref<bl::RigidBody>> watched_;
  bl::Ref<bl::Object> car_;
  float sinceRefresh_ = 1e9f;  // s
};

}  // namespace busline
