#pragma once
// A picture for the UI and for world sprites: a rectangle of a texture, with
// a border that sliced images keep unstretched. Data names them
// "sprite:NAME"; see sprite_library.h for where they come from.
#include <memory>

#include "platform/core/asset_library.h"
#include "platform/math/geometry.h"
#include "platform/math/vec.h"
#include "platform/render/texture.h"

namespace bl {

struct Sprite : Asset {
  static constexpr const char* kAssetKind = "sprite";

  std::shared_ptr<Texture> texture;
  Rect rect;                  // px of the texture, from its bottom-left
  Vec4 border{0, 0, 0, 0};    // px kept unstretched: left, bottom, right, top
  Vec2 pivot{0.5f, 0.5f};     // fraction of the rectangle (world sprites turn about it)
  float pixelsPerUnit = 100;  // px per metre for world sprites

  // The rectangle in texture coordinates (0..1).
  Rect uv() const;
  Vec2 size() const { return {rect.width, rect.height}; }
  bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }

  // The whole texture as a sprite.
  static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<Texture> texture);
};

}  // namespace bl
