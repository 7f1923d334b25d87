#pragma once
// The few materials the whole city draws with, shared through the asset library
// ("material:city", "material:cityCobbles", "material:cityWater", "material:signalRed", ...).
#include <memory>

#include "platform/render/material.h"

namespace bl {
class Engine;
}

namespace busline {

struct CityMaterials {
  std::shared_ptr<bl::Material> surface;  // vertex-coloured, lit: everything static
  std::shared_ptr<bl::Material> cobbles;  // the surface's look with the setts' texture, on world-space uv
  std::shared_ptr<bl::Material> water;
  std::shared_ptr<bl::Material> red, amber, green;  // signal lamps, glowing
};

CityMaterials cityMaterials(bl::Engine& engine);

}  // namespace busline
