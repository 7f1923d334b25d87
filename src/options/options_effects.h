#pragma once
// Puts the player's options that act on the whole screen into effect in a
// scene: the frame-rate cap, larger interface text and the gates' palette.
// One per scene; the settings panel calls Apply() after every change.
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/text.h"

namespace busline {

class OptionsEffects : public bl::Component {
 public:
  static constexpr int kCappedFrameRate = 30;    // frames/s
  static constexpr int kUncappedFrameRate = 60;  // frames/s

  void Apply();

  void onEnable() override;
  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<OptionsEffects>& t);

 private:
  void applyFrameCap(bool capped);
  void applyTextSize(float scale);
  void applyGatePalette(bool colourBlindSafe);

  struct TextRest {
    bl::Ref<bl::Text> text;
    float fontSize, minSize, maxSize;  // canvas units
  };
  // Each text's own sizes, taken the first time it is scaled.
  std::vector<TextRest> textRests_;
};

}  // namespace busline
