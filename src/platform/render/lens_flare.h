#pragma once
// A glow sprite drawn over the picture where its object appears on screen
// (street lamps, the sun). Brightness scales its size and strength; 0 hides it.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/math/color.h"
#include "platform/render/texture.h"

namespace bl {

class LensFlare : public Component {
 public:
  float brightness = 1;
  Color color{1, 0.94f, 0.8f, 1};
  float size = 0.25f;                // fraction of the screen height at brightness 1
  std::shared_ptr<Texture> texture;  // nullptr: a soft round glow

  static void describe(TypeBuilder<LensFlare>& t);
  void onEnable() override;
  void onDisable() override;
};

}  // namespace bl
