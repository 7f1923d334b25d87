/*
 * Converts a sprite's pixel rectangle to texture coordinates and wraps a whole texture as a
 * sprite.
 */
#include "platform/ui/sprite.h"

namespace bl {

Rect Sprite::uv() const {
  // Without a texture of positive size there is nothing to divide by.
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0, 1, 1};
  const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

std::shared_ptr<Sprite> Sprite::fromTexture(std::shared_ptr<Texture> texture) {
  auto sprite = std::make_shared<Sprite>();
  // The size is read before the pointer is moved away.
  if (texture) sprite->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  sprite->texture = std::move(texture);
  return sprite;
}

}  // namespace bl
