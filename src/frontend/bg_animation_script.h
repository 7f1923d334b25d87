#pragma once
// The menus' living backdrop: two stacked pictures on this holder; the front
// one pans slowly in a random direction, then fades (its animator's "doFade")
// while the one behind, given the next random picture, pans in from the
// opposite side. It needs two pictures and two children: with fewer it logs
// once and leaves the backdrop still.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"
#include "platform/ui/sprite.h"

namespace busline {

class BGAnimationScript : public bl::Component {
 public:
  std::vector<std::shared_ptr<bl::Sprite>> bgImages;  // at least 2
  float positionXMovement = 60;                       // canvas units panned sideways
  float positionYMovement = 40;                       // canvas units panned up or down
  float speed = 12;                                   // canvas units per second

  void Fade();

  int panDirection() const { return animNum; }
  int pansStarted() const { return pansStarted_; }

  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<BGAnimationScript>& t);

 private:
  bl::Sequence AnimateBg(float delay);
  void SetNextBg();
  std::shared_ptr<bl::Sprite> GetBg();
  bl::Vec3 panTarget() const;
  void setFade(bl::Object& picture, bool fading);

  int bgNum = 0;
  int animNum = 0;
  bl::Ref<bl::Object> selectedBg;
  int pansStarted_ = 0;
};

}  // namespace busline
