/*
 * Sizes a sprite in metres around its pivot, places that rectangle in the world for masks, and
 * keeps enabled masks listed with the UiSystem.
 */
#include "platform/ui/sprite_mask.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

namespace bl {

Rect spriteLocalRect(const Sprite* sprite) {
  if (!sprite || sprite->pixelsPerUnit <= 0) return {-0.5f, -0.5f, 1, 1};
  // A 200 x 100 px sprite at 100 px per unit with a centred pivot gives {-1, -0.5, 2, 1}.
  const float w = sprite->rect.width / sprite->pixelsPerUnit, h = sprite->rect.height / sprite->pixelsPerUnit;
  return {-sprite->pivot.x * w, -sprite->pivot.y * h, w, h};
}

std::array<Vec3, 4> SpriteMask::worldCorners() const {
  const Rect r = spriteLocalRect(sprite.get());
  const Transform& t = transform();
  return {t.transformPoint({r.x, r.y, 0}), t.transformPoint({r.x, r.y + r.height, 0}),
          t.transformPoint({r.x + r.width, r.y + r.height, 0}), t.transformPoint({r.x + r.width, r.y, 0})};
}

void SpriteMask::onEnable() {
  if (UiSystem* ui = UiSystem::find(engine())) ui->add(*this);
}

void SpriteMask::onDisable() {
  // Removal matters because sprite renderers read the listed masks through plain pointers.
  if (UiSystem* ui = UiSystem::find(engine())) ui->remove(*this);
}

void SpriteMask::describe(TypeBuilder<SpriteMask>& t) { t.field("sprite", &SpriteMask::sprite); }

}  // namespace bl
