#pragma once
// The low-poly meshes of one bus, in bus space (see bus_layout.h), flat
// shaded with vertex colours. Each lamp group is its own mesh so that the
// drive model can show and hide it.
#include <memory>

#include "content/bus/bus_layout.h"
#include "content/bus/bus_params.h"
#include "platform/physics/physics_mesh.h"
#include "platform/render/mesh.h"

namespace busline {

struct BusMeshes {
  std::shared_ptr<bl::Mesh> body;   // painted shell, bumpers, lenses, roof units
  std::shared_ptr<bl::Mesh> glass;  // side, rear and door windows
  std::shared_ptr<bl::Mesh> windscreen;
  std::shared_ptr<bl::Mesh> glow;           // headlights and destination sign, always lit
  std::shared_ptr<bl::Mesh> door;           // the door that opens: hinge on its local y axis, panel along +z
  std::shared_ptr<bl::Mesh> wheel;          // axle along x, centred on the origin
  std::shared_ptr<bl::Mesh> steeringWheel;  // rim in the local xy plane, turning about z
  std::shared_ptr<bl::Mesh> brakeLamps, reverseLamps, hazardLamps, leftIndicatorLamps, rightIndicatorLamps;
  bl::PhysicsMeshData hull;             // the body's outline for its convex collider
  float doorWidth = 0, doorHeight = 0;  // m
};

BusMeshes buildBusMeshes(const BusParams& params, const BusLayout& layout);

}  // namespace busline
