#include "frontend/bg_animation_script.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/image.h"

namespace busline {

void BGAnimationScript::describe(bl::TypeBuilder<BGAnimationScript>& t) {
  t.field("bgImages", &BGAnimationScript::bgImages)
      .field("positionXMovement", &BGAnimationScript::positionXMovement)
      .field("positionYMovement", &BGAnimationScript::positionYMovement)
      .field("speed", &BGAnimationScript::speed)
      .readout("animNum", [](const BGAnimationScript& b) { return b.animNum; })
      .message("Fade", &BGAnimationScript::Fade);
}

void BGAnimationScript::onFirstFrame() {
  bgNum = 0;
  // The next picture must differ from the last: with one picture the draw would never end.
  if (bgImages.size() < 2 || object().transform().childCount() < 2) {
    engine().log().error("BGAnimationScript on '" + object().path() +
                         "': needs 2 pictures and 2 children, has " + std::to_string(bgImages.size()) +
                         " and " + std::to_string(object().transform().childCount()) +
                         "; the backdrop stays still");
    return;
  }
  startSequence(AnimateBg(1));
}

bl::Vec3 BGAnimationScript::panTarget() const {
  switch (animNum) {
    case 1:
      return {-positionXMovement, 0, 0};
    case 2:
      return {positionXMovement, 0, 0};
    case 3:
      return {0, -positionYMovement, 0};
    default:
      return {0, positionYMovement, 0};
  }
}

void BGAnimationScript::setFade(bl::Object& picture, bool fading) {
  if (auto* animator = picture.getComponent<bl::Animator>()) animator->setBool("doFade", fading);
}

bl::Sequence BGAnimationScript::AnimateBg(float delay) {
  co_await bl::waitSeconds(delay);
  bl::Ref<bl::Object> previous = selectedBg;
  bl::Transform& holder = object().transform();
  bl::Transform* next = previous ? holder.child(0) : holder.child(holder.childCount() - 1);
  if (!next) co_return;
  selectedBg = &next->object();
  ++pansStarted_;
  setFade(*selectedBg, false);
  if (auto* image = selectedBg->getComponent<bl::Image>()) image->color = bl::Color::white();
  if (auto* tweens = engine().system<bl::TweenSystem>()) {
    tweens->moveLocal(selectedBg, panTarget(), 1)
        .setSpeed(speed)
        .setEase(bl::Ease::Linear)
        .setOnCompleteTarget(bl::Ref<bl::Object>(&object()), "Fade");
  }
  co_await bl::waitSeconds(0.5f);
  if (previous) {
    previous->transform().setSiblingIndex(0);  // drawn behind the new one
    setFade(*previous, false);
  }
}

void BGAnimationScript::Fade() {
  if (selectedBg) setFade(*selectedBg, true);
  SetNextBg();
  startSequence(AnimateBg(0.5f));
}

void BGAnimationScript::SetNextBg() {
  const int current = animNum;
  do {
    animNum = engine().random().range(1, 5);
  } while (animNum == current);
  bl::Transform* behind = object().transform().child(0);
  if (!behind) return;
  behind->setLocalPosition(panTarget() * -1.0f);
  if (auto* image = behind->object().getComponent<bl::Image>()) image->sprite = GetBg();
}

std::shared_ptr<bl::Sprite> BGAnimationScript::GetBg() {
  const int count = static_cast<int>(bgImages.size());
  const int first = engine().random().range(0, count);
  int picked = first;
  while (picked == bgNum) picked = engine().random().range(0, count);
  // The number kept is the first one drawn, as the pictures always have been chosen.
  bgNum = first;
  return bgImages[static_cast<size_t>(picked)];
}

}  // namespace busline
