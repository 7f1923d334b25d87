#pragma once
// Things a trailing camera must not hide behind though nothing collides with
// them: tree crowns, as spheres. Giving every crown a collider, even on a layer
// nothing else sees, makes the physics world a third slower; a plain list in a
// grid of square cells, of which a camera line only touches a few, costs next
// to nothing. Whoever builds the scene fills the set once (the city does, on
// its root); the camera's pull-in sweeps its line through it as it does
// through the colliders.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"

namespace busline {

struct OccluderSphere {
  bl::Vec3 center;
  float radius = 0;
};

class CameraOccluders : public bl::Component {
 public:
  // Replaces the set; `cellSize` (m) should be about a camera line's length or a little less.
  // Spheres that are not finite or over 100 m across hide nothing.
  void setSpheres(std::vector<OccluderSphere> spheres, float cellSize = 12);
  const std::vector<OccluderSphere>& spheres() const { return spheres_; }
  // Takes one sphere out of the way (a tree knocked down); an index out of range is ignored.
  void hide(int index);

  // How far a ball of `ballRadius` goes from `from` towards `to` before it touches a sphere:
  // false when it gets there. Spheres the ball starts in are looked out of, not stopped at,
  // as a ray starting inside a collider does not hit it.
  bool sweep(bl::Vec3 from, bl::Vec3 to, float ballRadius, float& distance) const;

  static void describe(bl::TypeBuilder<CameraOccluders>&) {}

 private:
  static int64_t cellKey(int x, int z) { return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(z); }
  int cellOf(float coordinate) const;

  std::vector<OccluderSphere> spheres_;
  std::unordered_map<int64_t, std::vector<uint32_t>> cells_;  // sphere indices by cell
  float cellSize_ = 12;
};

}  // namespace busline
