#pragma once
// The low-poly meshes of a traffic car, in vertex colours: the body with its
// cabin, lamps and bumpers, and one wheel (its axle along x).
#include <memory>

#include "content/cars/car_models.h"
#include "platform/render/mesh.h"

namespace busline {

struct CarMeshes {
  std::shared_ptr<bl::Mesh> body;
  std::shared_ptr<bl::Mesh> wheel;
  std::shared_ptr<bl::Mesh> redLamp, blueLamp;  // the police car's roof lamps (else empty)
};

CarMeshes buildCarMeshes(const CarModel& model);

// Where the roof lamps of the police car sit (m, in the car's frame).
bl::Vec3 policeLampPosition(const CarModel& model, bool red);

}  // namespace busline
