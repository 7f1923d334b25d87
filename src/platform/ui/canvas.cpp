/*
 * Works out how many screen pixels one canvas unit covers and, from that, the screen's size in
 * canvas units. Both start from the screen size the UI system reports, or a fallback without one,
 * and are computed anew on each call. A canvas joins the UI system when enabled and leaves it when
 * disabled.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace bl {

float canvasScaleFor(Vec2 screen, Vec2 reference, float match) {
  // A size of zero or less has no usable logarithm, so the scale falls back to 1.
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  // Blending in log scale keeps a screen twice as wide and half as high at scale 1.
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  const float t = std::clamp(match, 0.0f, 1.0f);
  // For 3840x1080 against 1920x1080 the logs are 1 and 0: a match of 0.5 gives 2^0.5, about 1.41,
  // while 0 gives 2 and 1 gives 1.
  return std::exp2(logWidth + (logHeight - logWidth) * t);
}

Vec2 Canvas::screenSize() const {
  const UiSystem* ui = UiSystem::find(engine());
  return ui ? ui->screenSize() : UiSystem::kFallbackScreen;
}

float Canvas::scaleFactor() const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1;
  return canvasScaleFor(screenSize(), referenceResolution, matchWidthOrHeight);
}

Vec2 Canvas::size() const {
  const Vec2 screen = screenSize();
  const float s = scaleFactor();
  return {screen.x / s, screen.y / s};
}

bool Canvas::isRoot() const {
  // The result of the walk up the parents is kept until the structure version changes, so that
  // version must change whenever a parent or a Canvas component does.
  const uint64_t structure = engine().structureVersion();
  if (seenStructure_ == structure) return root_;
  seenStructure_ = structure;
  root_ = true;
  for (Object* o = object().parent(); o; o = o->parent()) {
    if (o->getComponent<Canvas>()) root_ = false;
  }
  return root_;
}

void Canvas::onCreate() {
  if (!object().getComponent<RectTransform>()) object().addComponent<RectTransform>();
}

void Canvas::onEnable() {
  if (UiSystem* ui = UiSystem::find(engine())) ui->add(*this);
}

void Canvas::onDisable() {
  if (UiSystem* ui = UiSystem::find(engine())) ui->remove(*this);
}

void Canvas::describe(TypeBuilder<Canvas>& t) {
  t.field("scaleMode", &Canvas::scaleMode)
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("constantScaleFactor", &Canvas::constantScaleFactor)
      .field("sortOrder", &Canvas::sortOrder);
}

}  // namespace bl
