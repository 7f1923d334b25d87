#pragma once
// An area in the world, the rectangle of its sprite in its own plane, inside
// which sprite renderers that ask for it are drawn (and outside which those
// that ask for the opposite). The sprite's picture gives the size only.
#include <array>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"
#include "platform/ui/sprite.h"

namespace bl {

class SpriteMask : public Component {
 public:
  std::shared_ptr<Sprite> sprite;  // empty: a 1 m square

  // Corners in world space, in the order bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> worldCorners() const;

  static void describe(TypeBuilder<SpriteMask>& t);
  void onEnable() override;
  void onDisable() override;
};

// A sprite's rectangle in its own space, in metres, around its pivot.
Rect spriteLocalRect(const Sprite* sprite);

}  // namespace bl
