#include "content/city/crown_occluders.h"

namespace busline {

void addCrownSpheres(const Prop& prop, float base, std::vector<OccluderSphere>& out) {
  const float s = prop.scale;
  auto at = [&](float height, float radius) {
    out.push_back({{prop.position.x, base + height * s, prop.position.y}, radius * s});
  };
  switch (prop.kind) {
    case PropKind::Tree:
      // The ball of leaves spans 2.5 to 6.6 scaled metres up and 2.6 out.
      at(4.3f, 2.4f);
      break;
    case PropKind::Pine:
      // Two cones, one on the other: a wide ball low down, a narrow one above it.
      at(2.9f, 1.9f);
      at(5.2f, 1.4f);
      break;
    default:
      break;
  }
}

}  // namespace busline
