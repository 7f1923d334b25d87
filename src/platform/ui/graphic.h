#pragma once
// Something a canvas draws in an element's rectangle (image, raw image,
// text). Its colour is what the game sets; the tint is what a button's
// states multiply it by. Raycast targets catch pointers.
#include <array>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/math/mat4.h"
#include "platform/render/sprite_batch.h"
#include "platform/render/texture.h"

namespace bl {

class RectTransform;

// Draws quads given in an element's own space onto the screen.
class UiDrawContext {
 public:
  UiDrawContext(SpriteBatch& batch, const Mat4& toScreen) : batch_(batch), toScreen_(toScreen) {}

  // Corners bottom-left, top-left, top-right, bottom-right.
  void quad(const std::array<Vec2, 4>& local, const std::array<Vec2, 4>& uv, Color color,
            const std::shared_ptr<Texture>& texture);
  void rect(const Rect& local, const Rect& uv, Color color, const std::shared_ptr<Texture>& texture);
  void triangle(const std::array<Vec2, 3>& local, const std::array<Vec2, 3>& uv, Color color,
                const std::shared_ptr<Texture>& texture);
  // Screen pixels per own unit (the canvas scale times the element's scale).
  float pixelsPerUnit() const;
  const Mat4& toScreen() const { return toScreen_; }

 private:
  Vec2 screen(Vec2 local) const;
  SpriteBatch& batch_;
  Mat4 toScreen_;
};

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  Color tint() const { return tint_; }
  void setTint(Color tint) { tint_ = tint; }
  // Colour times tint: what is drawn.
  Color drawColor() const { return color * tint_; }

  // The element's rectangle (added on creation when the object has none).
  RectTransform& rectTransform() const;

  virtual void draw(UiDrawContext& context) const = 0;

  static void describe(TypeBuilder<Graphic>& t);
  void onCreate() override;

 private:
  Color tint_ = Color::white();
  mutable Ref<RectTransform> rect_;
};

}  // namespace bl
