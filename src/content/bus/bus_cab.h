#pragma once
// The driver's cab as the driver's view sees it, and the mirrors: in bus space
// (see bus_layout.h), vertex coloured. Built around the driver's eyes, so that
// the dashboard, the instrument hood and the upper rim of the steering wheel
// show at the foot of the cab view and the pillars and header frame it.
#include <memory>

#include "content/bus/bus_layout.h"
#include "content/bus/bus_params.h"
#include "platform/math/quat.h"
#include "platform/render/mesh.h"

namespace busline {

struct CabMeshes {
  std::shared_ptr<bl::Mesh> interior;     // dashboard, hood and dials, column, pillars, header, visor
  std::shared_ptr<bl::Mesh> mirrorHeads;  // arms and housings of the two door mirrors and the inside one
  std::shared_ptr<bl::Mesh>
      mirrorGlass;  // the door mirrors' glass, facing back: sky, horizon and road in bands
  std::shared_ptr<bl::Mesh> insideMirrorScreen;  // the inside mirror's glass, textured left-right mirrored
  bl::Vec3 insideMirrorAt;                       // bus space, the inside mirror's centre
  bl::Quat insideMirrorRotation;                 // its glass faces along this rotation's back (-z)
};

CabMeshes buildCabMeshes(const BusParams& params, const BusLayout& layout);

}  // namespace busline
