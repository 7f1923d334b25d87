#pragma once
// A directional light (the sun): it shines along its object's forward axis.
// The first enabled light lights the scene and casts its shadows; turning its
// shadows off saves the shadow pass (slow phones).
#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/math/color.h"
#include "platform/math/vec.h"

namespace bl {

enum class LightShadows { None, Hard, Soft };

class Light : public Component {
 public:
  Color color{1, 0.96f, 0.88f, 1};
  float intensity = 1;  // multiplies the colour
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 0.75f;  // 0: shadows invisible, 1: only ambient light in shadow

  Vec3 direction() const;  // unit, the way the light travels

  static void describe(TypeBuilder<Light>& t);
  void onEnable() override;
  void onDisable() override;
};

}  // namespace bl
