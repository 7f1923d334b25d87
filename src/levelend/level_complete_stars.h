#pragma once
// The star animations of the level-complete screen. StarAnimationScript pops
// one star in after its delay, with its sound. StarsAnimation bounces a row of
// stars in again every 2 seconds; each star's resting scale is taken once, on
// the first frame, so bounces that overlap never shrink the row.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"

namespace busline {

class StarAnimationScript : public bl::Component {
 public:
  static constexpr float kPopSeconds = 0.5f;
  float delay = 0;  // s before the star pops in

  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<StarAnimationScript>& t);

 private:
  bl::Sequence playSoundLater();
};

class StarsAnimation : public bl::Component {
 public:
  static constexpr float kRepeatSeconds = 2;
  static constexpr float kBounceSeconds = 0.85f;
  static constexpr float kDelayStep = 0.125f;  // s added to the start delay per star, never reset

  bl::Ref<bl::Object> stars;  // its children are the stars
  float startDelay = 0.25f;   // s, for the next star's bounce

  void AnimateStars();

  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<StarsAnimation>& t);

 private:
  std::vector<bl::Vec3> restScales_;  // per child, taken on the first frame
};

}  // namespace busline
