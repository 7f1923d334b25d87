/*
 * Chooses how a sprite is laid over the element's rectangle and hands the resulting shapes to the
 * draw context. Filled images become triangles, sliced ones with a border a set of rectangles, and
 * the rest a single rectangle. Without a sprite the texture is null and the UVs span 0 to 1.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_geometry.h"

namespace bl {

void Image::setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::draw(UiDrawContext& context) const {
  const Color c = drawColor();
  if (c.a <= 0) return;
  Rect r = rectTransform().rect();
  const std::shared_ptr<Texture> texture = sprite ? sprite->texture : nullptr;
  const Rect uv = sprite ? sprite->uv() : Rect{0, 0, 1, 1};
  if (sprite && preserveAspect && type != ImageType::Sliced) r = fitAspect(r, sprite->size(), rectTransform().pivot());

  if (type == ImageType::Filled) {
    for (const UiTriangle& t : fillTriangles(r, uv, fillMethod, fillOrigin, fillAmount_, fillClockwise)) {
      context.triangle({t[0].position, t[1].position, t[2].position}, {t[0].uv, t[1].uv, t[2].uv}, c, texture);
    }
    return;
  }
  // Without a border or a texture, a sliced image falls through to the single rectangle; the
  // texture's size is also the divisor for the UV borders.
  if (type == ImageType::Sliced && sprite && sprite->hasBorder() && texture) {
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    const Vec4 b = sprite->border;
    // A larger multiplier makes a thinner border: at 2, a 10 px border takes 5 units, while in a
    // texture 200 px wide its UV width stays 10 / 200 = 0.05.
    const float k = pixelsPerUnitMultiplier > 0 ? 1 / pixelsPerUnitMultiplier : 1;
    for (const UiQuad& q : slicedQuads(r, uv, {b.x * k, b.y * k, b.z * k, b.w * k}, {b.x / w, b.y / h, b.z / w, b.w / h})) {
      context.rect(q.rect, q.uv, c, texture);
    }
    return;
  }
  context.rect(r, uv, c, texture);
}

void Image::describe(TypeBuilder<Image>& t) {
  t.inherit<Graphic>()
      .field("sprite", &Image::sprite)
      .field("imageType", &Image::type)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillAmount", &Image::fillAmount_)
      .field("fillClockwise", &Image::fillClockwise)
      .field("preserveAspect", &Image::preserveAspect)
      .field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

}  // namespace bl
