#include "props/hud_fps.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace busline {

void HUDFPS::describe(bl::TypeBuilder<HUDFPS>& t) {
  t.field("updateInterval", &HUDFPS::updateInterval)
      .field("txt", &HUDFPS::txt)
      .field("display_Text", &HUDFPS::display_Text)
      .field("_hudRefreshRate", &HUDFPS::hudRefreshRate);
}

std::string fpsLabel(float unscaledFrameSeconds) {
  // The first frame, a paused clock or a very fast headless step can report no time at all.
  if (!(unscaledFrameSeconds > 0)) return "FPS: -";
  return "FPS: " + std::to_string(static_cast<long long>(1.0 / unscaledFrameSeconds));
}

void HUDFPS::onFirstFrame() {
  fpsText_ = object().getComponent<bl::Text>();
  timeLeft_ = updateInterval;
}

void HUDFPS::everyFrame() {
  const bl::Time& time = engine().time();
  if (time.unscaledTime() <= timer_) return;
  if (fpsText_) fpsText_->setText(fpsLabel(time.unscaledDeltaTime()));
  timer_ = time.unscaledTime() + hudRefreshRate;
}

}  // namespace busline
