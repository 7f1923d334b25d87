#pragma once
// A police light bar: the key "h" switches it on and off; while on it flashes
// red twice, blue twice, then rests, in steps of 1/time seconds.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

enum class LightsMode { Active = 1, Inactive = 2 };

class PoliceLights : public bl::Component {
 public:
  static constexpr int kPatternSteps = 12;

  std::vector<bl::Ref<bl::Object>> RedLights;
  std::vector<bl::Ref<bl::Object>> BlueLights;
  float time = 20;   // pattern steps per second
  float timer = 0;   // what is left of the current step (1 = a whole step)
  int lightNum = 0;  // step of the pattern, 1 to 12 once running
  LightsMode lightsMode = LightsMode::Inactive;

  void everyFrame() override;

  static void describe(bl::TypeBuilder<PoliceLights>& t);

 private:
  void show(bool red, bool blue);
};

}  // namespace busline
