/*
 * Runs an endless chain of pans over the holder's child pictures. AnimateBg starts a move whose
 * completion sends "Fade"; Fade fades that picture, has SetNextBg prepare the child at index 0,
 * and starts AnimateBg again. The direction and the selected picture carry over between rounds,
 * and sibling order decides which picture is next. A derived class supplies pictures and tint and
 * has to start the first round.
 */
#include "frontend/panning_slideshow.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/tween/tween_system.h"

namespace busline {

void PanningSlideshow::restartPans() {
  animNum_ = 0;
  selectedBg_ = nullptr;
}

bl::Vec3 PanningSlideshow::panTarget() const {
  switch (animNum_) {
    case 1:
      return {-positionXMovement, 0, 0};
    case 2:
      return {positionXMovement, 0, 0};
    case 3:
      return {0, -positionYMovement, 0};
    // Also taken while no direction has been drawn (animNum_ is 0), so the first pan goes towards
    // positive y.
    default:
      return {0, positionYMovement, 0};
  }
}

void PanningSlideshow::setFade(bl::Object& picture, bool fading) {
  if (auto* animator = picture.getComponent<bl::Animator>()) animator->setBool("doFade", fading);
}

bl::Sequence PanningSlideshow::AnimateBg(float delay) {
  co_await bl::waitSeconds(delay);
  bl::Ref<bl::Object> previous = selectedBg_;
  bl::Transform& holder = object().transform();
  // With nothing selected yet the last child, drawn in front, goes first; later rounds take child
  // 0, which SetNextBg has just placed and loaded.
  bl::Transform* next = previous ? holder.child(0) : holder.child(holder.childCount() - 1);
  if (!next) co_return;
  selectedBg_ = &next->object();
  ++pansStarted_;
  setFade(*selectedBg_, false);
  tintWhite(*selectedBg_);
  if (auto* tweens = engine().system<bl::TweenSystem>()) {
    tweens->moveLocal(selectedBg_, panTarget(), 1)
        .setSpeed(speed)
        .setEase(bl::Ease::Linear)
        .setOnCompleteTarget(bl::Ref<bl::Object>(&object()), "Fade");
  }
  co_await bl::waitSeconds(0.5f);
  if (previous) {
    // Index 0 also makes the old picture the one that the next round loads and pans.
    previous->transform().setSiblingIndex(0);  // drawn behind the new one
    setFade(*previous, false);
  }
}

void PanningSlideshow::Fade() {
  if (selectedBg_) setFade(*selectedBg_, true);
  SetNextBg();
  startSequence(AnimateBg(0.5f));
}

void PanningSlideshow::SetNextBg() {
  const int current = animNum_;
  // Redraws until the direction differs from the last one, so two pans in a row never go the same
  // way.
  do {
    animNum_ = engine().random().range(1, 5);
  } while (animNum_ == current);
  bl::Transform* behind = object().transform().child(0);
  if (!behind) return;
  // Starts at the mirror image of its target. With direction 1 and the default values it runs from
  // x = 60 to x = -60, 120 units at 12 per second, or 10 s.
  behind->setLocalPosition(panTarget() * -1.0f);
  loadPicture(behind->object(), false);
}

}  // namespace busline
