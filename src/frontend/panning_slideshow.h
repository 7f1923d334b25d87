#pragma once
// The menus' panning, cross-fading slideshow over the pictures that are this
// holder's children: the front one pans slowly in a random direction, then
// fades (its animator's "doFade") while the one behind, given its next
// picture, pans in from the opposite side. The backdrop and the level intro
// cards differ only in where a picture comes from and how it is tinted.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"

namespace busline {

class PanningSlideshow : public bl::Component {
 public:
  float positionXMovement = 60;  // canvas units panned sideways
  float positionYMovement = 40;  // canvas units panned up or down
  float speed = 12;              // canvas units per second

  // The front picture has panned its way: it fades and the next one pans in.
  void Fade();

  int panDirection() const { return animNum_; }
  int pansStarted() const { return pansStarted_; }

  template <class Show>
  static void describePanning(bl::TypeBuilder<Show>& t) {
    t.field("positionXMovement", &Show::positionXMovement)
        .field("positionYMovement", &Show::positionYMovement)
        .field("speed", &Show::speed)
        .readout("animNum", [](const Show& s) { return s.panDirection(); })
        .message("Fade", &Show::Fade);
  }

 protected:
  bl::Sequence AnimateBg(float delay);
  // From the start again: no picture panning, no direction drawn yet.
  void restartPans();
  static void setFade(bl::Object& picture, bool fading);
  // Gives the picture about to pan in its next picture.
  virtual void loadPicture(bl::Object& picture, bool firstRun) = 0;
  virtual void tintWhite(bl::Object& picture) = 0;

 private:
  void SetNextBg();
  bl::Vec3 panTarget() const;

  int animNum_ = 0;
  bl::Ref<bl::Object> selectedBg_;
  int pansStarted_ = 0;
};

}  // namespace busline
