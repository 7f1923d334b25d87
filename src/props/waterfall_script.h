#pragma once
// A waterfall: scrolls its material's main texture, down the picture by
// default or across it, keeping the other offset at 0.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/render/material.h"

namespace busline {

class WaterfallScript : public bl::Component {
 public:
  std::shared_ptr<bl::Material> _material;  // shared: every user of it scrolls
  float speed = 10;                         // texture coordinate units per second
  bool yAxis = true;                        // scroll vertically, else horizontally
  bool xAxis = false;                       // kept for the scenes; the direction is yAxis's

  void everyFrame() override;

  static void describe(bl::TypeBuilder<WaterfallScript>& t);
};

}  // namespace busline
