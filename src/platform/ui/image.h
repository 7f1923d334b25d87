#pragma once
// Draws a sprite in the element's rectangle, tinted by its colour: stretched
// (Simple), with its border kept (Sliced), or only a part of it (Filled: a
// horizontal, vertical or radial fill of fillAmount from fillOrigin). No
// sprite draws plain colour. In data the image type is "imageType":
//   {"type": "Image", "sprite": "sprite:panel", "imageType": "Sliced"}
#include <memory>

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_enums.h"

namespace bl {

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;  // see ui_geometry.h for each method's origins
  bool fillClockwise = true;
  bool preserveAspect = false;
  float pixelsPerUnitMultiplier = 1;  // canvas units per border pixel of a sliced sprite

  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);  // clamped to 0..1

  void draw(UiDrawContext& context) const override;

  static void describe(TypeBuilder<Image>& t);

 private:
  float fillAmount_ = 1;
};

}  // namespace bl
