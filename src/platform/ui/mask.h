#pragma once
// Clips what is drawn below this element to its rectangle, and keeps
// pointers outside it from reaching the elements below. A turned mask
// clips to the screen rectangle around it.
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace bl {

class Mask : public Component {
 public:
  bool showMaskGraphic = true;  // draw the mask's own image too

  static void describe(TypeBuilder<Mask>& t) { t.field("showMaskGraphic", &Mask::showMaskGraphic); }
};

}  // namespace bl
