#pragma once
// Keeps what the city draws small: each chunk shows its detailed meshes near the
// main camera, plain boxes farther out, and nothing beyond the draw distance
// (where the fog has swallowed it anyway). The ground's colliders are never
// touched; a chunk's street furniture takes part in the physics only while the
// chunk is drawn in detail, so that far away it costs nothing.
#include <functional>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"
#include "platform/render/mesh_renderer.h"

namespace busline {

class CityDetailSwitch : public bl::Component {
 public:
  float detailDistance = 200;  // m from the camera to a chunk's nearest point
  float drawDistance = 900;    // m across the ground; a camera up high sees twice its height farther

  // `furniture` (may be null) is switched on with the detailed meshes; `makeFurniture`
  // fills it the first time.
  void addChunk(bl::Vec2 center, float halfSize, const std::vector<bl::MeshRenderer*>& always,
                const std::vector<bl::MeshRenderer*>& detail, const std::vector<bl::MeshRenderer*>& far,
                bl::Object* furniture = nullptr, std::function<void()> makeFurniture = {});
  // Chooses every chunk's version for a camera at this position.
  void update(bl::Vec3 camera);
  int detailedChunks() const;

  void afterEveryFrame() override;
  static void describe(bl::TypeBuilder<CityDetailSwitch>& t) {
    t.field("detailDistance", &CityDetailSwitch::detailDistance)
        .field("drawDistance", &CityDetailSwitch::drawDistance);
  }

 private:
  enum class Level { Unset, Detail, Far, Hidden };
  struct Chunk {
    bl::Vec2 center;
    float halfSize = 0;
    std::vector<bl::Ref<bl::MeshRenderer>> always, detail, far;
    bl::Ref<bl::Object> furniture;
    std::function<void()> makeFurniture;
    Level level = Level::Unset;
  };
  std::vector<Chunk> chunks_;
};

}  // namespace busline
