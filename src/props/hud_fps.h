#pragma once
// The frame-rate display: "FPS: n" from the unscaled frame time, refreshed
// once a second so that it can be read.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/text.h"

namespace busline {

class HUDFPS : public bl::Component {
 public:
  float updateInterval = 0.5f;  // s; kept for the scenes
  bl::Ref<bl::Text> txt;        // kept for the scenes; the object's own text is written
  bl::Ref<bl::Text> display_Text;
  float hudRefreshRate = 1.0f;  // s between updates

  void onFirstFrame() override;
  void everyFrame() override;

  static void describe(bl::TypeBuilder<HUDFPS>& t);

 private:
  bl::Ref<bl::Text> fpsText_;
  float timeLeft_ = 0;
  float timer_ = 0;  // unscaled time of the next update
};

// "FPS: " and the whole frames a second of one frame; "FPS: -" for a frame that took no time.
std::string fpsLabel(float unscaledFrameSeconds);

}  // namespace busline
