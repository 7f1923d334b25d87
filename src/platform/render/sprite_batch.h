#pragma once
// 2D quads drawn over the 3D picture after every camera (the UI draws with
// this). Coordinates are screen pixels from the bottom-left corner, y up.
#include <array>
#include <memory>
#include <optional>

#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/math/vec.h"
#include "platform/render/pixel_size.h"
#include "platform/render/texture.h"

namespace bl {

class SpriteBatch {
 public:
  virtual ~SpriteBatch() = default;

  virtual PixelSize screenSize() const = 0;
  // Corners bottom-left, top-left, top-right, bottom-right of the unrotated
  // quad (any rotation allowed); uv the same corners in the texture. A null
  // texture draws plain colour. Quads are blended by alpha in the order given.
  virtual void drawQuad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uv, Color color,
                        const std::shared_ptr<Texture>& texture) = 0;
  // Clips later quads to a rectangle in screen pixels (masks); nullopt clips to the screen.
  virtual void setClipRect(std::optional<Rect> rect) = 0;

  // An upright rectangle showing the part `uv` of the texture (0..1 from its bottom-left).
  void drawRect(const Rect& rect, Color color, const std::shared_ptr<Texture>& texture = nullptr,
                const Rect& uv = {0, 0, 1, 1}) {
    drawQuad({Vec2{rect.x, rect.y}, Vec2{rect.x, rect.y + rect.height},
              Vec2{rect.x + rect.width, rect.y + rect.height}, Vec2{rect.x + rect.width, rect.y}},
             {Vec2{uv.x, uv.y}, Vec2{uv.x, uv.y + uv.height}, Vec2{uv.x + uv.width, uv.y + uv.height},
              Vec2{uv.x + uv.width, uv.y}},
             color, texture);
  }
};

}  // namespace bl
