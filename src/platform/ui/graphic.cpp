/*
 * Carries UI shapes from an element's own space to the screen and into a sprite batch. rect() and
 * triangle() both reduce to quad(), which drops fully transparent shapes and transforms each
 * corner with the matrix given at construction. Graphic adds the data fields for colour and
 * raycasts and makes sure its object has a rectangle to draw in.
 */
#include "platform/ui/graphic.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace bl {

Vec2 UiDrawContext::screen(Vec2 local) const {
  const Vec3 p = toScreen_.transformPoint3x4({local.x, local.y, 0});
  return {p.x, p.y};
}

void UiDrawContext::quad(const std::array<Vec2, 4>& local, const std::array<Vec2, 4>& uv, Color color,
                         const std::shared_ptr<Texture>& texture) {
  if (color.a <= 0) return;
  batch_.drawQuad({screen(local[0]), screen(local[1]), screen(local[2]), screen(local[3])}, uv, color, texture);
}

void UiDrawContext::rect(const Rect& r, const Rect& uv, Color color, const std::shared_ptr<Texture>& texture) {
  if (r.width <= 0 || r.height <= 0) return;
  quad({Vec2{r.x, r.y}, Vec2{r.x, r.y + r.height}, Vec2{r.x + r.width, r.y + r.height}, Vec2{r.x + r.width, r.y}},
       {Vec2{uv.x, uv.y}, Vec2{uv.x, uv.y + uv.height}, Vec2{uv.x + uv.width, uv.y + uv.height},
        Vec2{uv.x + uv.width, uv.y}},
       color, texture);
}

void UiDrawContext::triangle(const std::array<Vec2, 3>& local, const std::array<Vec2, 3>& uv, Color color,
                             const std::shared_ptr<Texture>& texture) {
  // A quad with its last corner doubled is the triangle.
  quad({local[0], local[1], local[2], local[2]}, {uv[0], uv[1], uv[2], uv[2]}, color, texture);
}

float UiDrawContext::pixelsPerUnit() const {
  // The length of the transformed y axis leaves out translation and is unchanged by rotation; a
  // canvas scale of 2 and an element scale of 1.5 give 3.
  const Vec3 y = toScreen_.transformVector({0, 1, 0});
  return std::sqrt(y.x * y.x + y.y * y.y);
}

RectTransform& Graphic::rectTransform() const {
  // Looked up again once the reference is empty, and added to the object if it has none, even
  // though the method is const.
  if (!rect_) {
    rect_ = object().getComponent<RectTransform>();
    if (!rect_) rect_ = object().addComponent<RectTransform>();
  }
  return *rect_;
}

void Graphic::onCreate() { rectTransform(); }

void Graphic::describe(TypeBuilder<Graphic>& t) {
  t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace bl
