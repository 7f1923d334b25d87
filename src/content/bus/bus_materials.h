#pragma once
// The materials every bus shares, through the asset library so that scenes
// can name them: "material:busBody" (vertex-coloured paint), "material:busGlass"
// (side windows), "material:busWindscreen", "material:busLamp" (lit lamps,
// vertex-coloured) and "material:busMirror" (mirror glass, unlit and
// vertex-coloured so that it shines like a reflection of the daylight). Only one bus drives at a time, so a
// spot that darkens the glass darkens the bus that is in it.
#include <memory>

#include "platform/render/material.h"

namespace bl {
class Engine;
}

namespace busline {

struct BusMaterials {
  std::shared_ptr<bl::Material> body;
  std::shared_ptr<bl::Material> glass;
  std::shared_ptr<bl::Material> windscreen;
  std::shared_ptr<bl::Material> lamp;
  std::shared_ptr<bl::Material> mirror;
};

// Made on first use; a material file of the same name wins.
BusMaterials busMaterials(bl::Engine& engine);

}  // namespace busline
