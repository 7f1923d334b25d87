/*
 * Picks a level of detail for each chunk from the main camera's position after every frame. The
 * levels are remembered, so renderers and furniture are touched only when a chunk's level changes;
 * without a main camera they stay as they are.
 */
#include "content/city/city_detail_switch.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/object.h"
#include "platform/render/camera.h"

namespace busline {

namespace {

std::vector<bl::Ref<bl::MeshRenderer>> refs(const std::vector<bl::MeshRenderer*>& list) {
  std::vector<bl::Ref<bl::MeshRenderer>> out;
  for (bl::MeshRenderer* r : list) out.emplace_back(r);
  return out;
}

// Renderers are held by reference, and one that no longer resolves is skipped.
void enable(std::vector<bl::Ref<bl::MeshRenderer>>& list, bool on) {
  for (auto& r : list) {
    if (bl::MeshRenderer* renderer = r.get()) renderer->setEnabled(on);
  }
}

}  // namespace

void CityDetailSwitch::addChunk(bl::Vec2 center, float halfSize, const std::vector<bl::MeshRenderer*>& always,
                                const std::vector<bl::MeshRenderer*>& detail,
                                const std::vector<bl::MeshRenderer*>& far, bl::Object* furniture,
                                std::function<void()> makeFurniture) {
  chunks_.push_back({center, halfSize, refs(always), refs(detail), refs(far), bl::Ref<bl::Object>(furniture),
                     std::move(makeFurniture), Level::Unset});
}

void CityDetailSwitch::update(bl::Vec3 camera) {
  const float height = std::max(0.0f, camera.y);
  for (Chunk& c : chunks_) {
    // Distance to the nearest point of the chunk's square, so it is 0 on both axes while the
    // camera is above it.
    const bl::Vec2 d{std::max(0.0f, std::fabs(camera.x - c.center.x) - c.halfSize),
                     std::max(0.0f, std::fabs(camera.z - c.center.y) - c.halfSize)};
    const float across = bl::length(d);
    const float distance = std::sqrt(across * across + height * height);
    Level want = Level::Hidden;
    // Detail counts the camera's height, so above detailDistance no chunk is detailed. The far
    // limit grows instead: at 420 m up, 900 becomes 1740.
    if (distance <= detailDistance) {
      want = Level::Detail;
    } else if (across <= drawDistance + 2 * height) {
      want = Level::Far;
    }
    if (want == c.level) continue;
    c.level = want;
    enable(c.always, want != Level::Hidden);
    enable(c.detail, want == Level::Detail);
    enable(c.far, want == Level::Far);
    // The exchange empties the stored function before calling it, so the furniture is made once,
    // ahead of being switched on.
    if (want == Level::Detail && c.makeFurniture) std::exchange(c.makeFurniture, {})();
    if (bl::Object* furniture = c.furniture.get()) furniture->setActive(want == Level::Detail);
  }
}

int CityDetailSwitch::detailedChunks() const {
  return static_cast<int>(
      std::count_if(chunks_.begin(), chunks_.end(), [](const Chunk& c) { return c.level == Level::Detail; }));
}

void CityDetailSwitch::afterEveryFrame() {
  if (bl::Camera* camera = bl::Camera::main(engine())) {
    update(camera->transform().position());
  }
}

}  // namespace busline
