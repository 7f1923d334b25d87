#pragma once
// The root of a screen-space UI: its rectangle covers the screen, and its
// units are scaled from a reference resolution so that a layout made for
// 1920x1080 fits any screen. Canvases are drawn after every 3D camera, the
// lowest sort order first; a canvas below another canvas is drawn as part of
// the outer one.
#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"
#include "platform/ui/ui_enums.h"

namespace bl {

class Canvas : public Component {
 public:
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1920, 1080};  // px the layout was made for
  // 0 follows the width, 1 the height, between them a blend (in log scale).
  float matchWidthOrHeight = 0.5f;
  float constantScaleFactor = 1;  // screen px per canvas unit in ConstantPixelSize mode
  int sortOrder = 0;              // higher draws later, on top

  // Screen pixels per canvas unit for the screen now.
  float scaleFactor() const;
  // The screen in canvas units.
  Vec2 size() const;
  Vec2 screenSize() const;
  // True when no canvas is above this one.
  bool isRoot() const;

  static void describe(TypeBuilder<Canvas>& t);
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  mutable uint64_t seenStructure_ = 0;  // the engine's structure version `root_` was found for
  mutable bool root_ = true;
};

// Screen pixels per canvas unit for a screen of `screen` pixels.
float canvasScaleFor(Vec2 screen, Vec2 referenceResolution, float matchWidthOrHeight);

}  // namespace bl
