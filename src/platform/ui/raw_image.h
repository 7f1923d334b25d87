#pragma once
// Draws a texture (a picture loaded at run time, a render texture) in the
// element's rectangle, showing the part uvRect of it.
#include <memory>

#include "platform/math/geometry.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace bl {

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};

  void draw(UiDrawContext& context) const override;
  static void describe(TypeBuilder<RawImage>& t);
};

template <>
struct FieldTraits<Rect> : DefaultCopy<Rect> {
  static constexpr const char* kind = "rect";
  static bool read(const Json& j, Rect& out, LoadContext& ctx) { return detail::readFloats(j, &out.x, 4, ctx); }
  static Json write(const Rect& v) { return Json::array({v.x, v.y, v.width, v.height}); }
};

}  // namespace bl
