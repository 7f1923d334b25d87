#pragma once
// The logo's life on the menus: it slides in, then at random blinks three
// times, fills itself in (once its own way, three times vertically) or slides
// out and back in.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"

namespace busline {

class LogoAnimationScript : public bl::Component {
 public:
  static constexpr float kSlideX = 457;      // local x the logo slides from and to
  static constexpr float kSlideSeconds = 3;  // s of one slide
  static constexpr float kBlinkSeconds = 0.3f;
  static constexpr float kFillStepSeconds = 0.075f;

  bl::Ref<bl::Object> text;  // the logo: a UI image with fill settings
  int blinkCount = 0;
  int fillCount = 0;

  void MoveIn(float delay);
  void MoveOut();
  void SelectAnim();
  void StartBlink();
  void StartFill();

  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<LogoAnimationScript>& t);

 private:
  bl::Sequence Blink(float delay);
  bl::Sequence Fill(float delay, bool setZero);
};

}  // namespace busline
