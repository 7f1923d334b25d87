#include "frontend/bg_animation_script.h"

#include "platform/core/engine.h"
#include "platform/ui/image.h"

namespace busline {

void BGAnimationScript::describe(bl::TypeBuilder<BGAnimationScript>& t) {
  describePanning(t);
  t.field("bgImages", &BGAnimationScript::bgImages);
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

void BGAnimationScript::loadPicture(bl::Object& picture, bool /*firstRun*/) {
  if (auto* image = picture.getComponent<bl::Image>()) image->sprite = GetBg();
}

void BGAnimationScript::tintWhite(bl::Object& picture) {
  if (auto* image = picture.getComponent<bl::Image>()) image->color = bl::Color::white();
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
