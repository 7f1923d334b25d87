/*
 * Animates the rating stars in two independent ways. StarAnimationScript sits on a star and scales
 * it in once, with a sequence for the sound; StarsAnimation sits over a row and restarts a bounce
 * on its children by a repeating message.
 */
#include "levelend/level_complete_stars.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/tween/tween_system.h"
#include "state/saved_progress.h"

namespace busline {

void StarAnimationScript::describe(bl::TypeBuilder<StarAnimationScript>& t) {
  t.field("delay", &StarAnimationScript::delay);
}

// The tween sets no starting scale, so the star grows from whatever scale it has in the scene; one
// already at full size would show no pop.
void StarAnimationScript::onFirstFrame() {
  if (auto* tweens = engine().system<bl::TweenSystem>()) {
    tweens->scale(&object(), bl::Vec3::one(), kPopSeconds).setDelay(delay).setEase(bl::Ease::BackOut);
  }
  startSequence(playSoundLater());
}

bl::Sequence StarAnimationScript::playSoundLater() {
  // The sound comes 0.1 s after the pop begins, not when it ends.
  co_await bl::waitSeconds(delay + 0.1);
  if (SavedProgress(engine()).sfx() != 0) co_return;
  if (auto* sound = object().getComponent<bl::AudioSource>()) sound->play();
}

void StarsAnimation::describe(bl::TypeBuilder<StarsAnimation>& t) {
  t.field("stars", &StarsAnimation::stars)
      .field("startDelay", &StarsAnimation::startDelay)
      .message("AnimateStars", &StarsAnimation::AnimateStars);
}

// The resting scales must be stored before the first AnimateStars, whose tweens start at 0.5 and
// would otherwise be measured in mid-bounce.
void StarsAnimation::onFirstFrame() {
  if (!stars) {
    engine().log().error("StarsAnimation on '" + object().path() + "': 'stars' is not set");
    return;
  }
  for (bl::Transform* star : stars->transform().children()) restScales_.push_back(star->localScale());
  AnimateStars();
  invokeRepeating("AnimateStars", kRepeatSeconds, kRepeatSeconds);
}

// startDelay carries on from star to star and from call to call. With three stars the first call
// uses 0.25, 0.375 and 0.5 s, and the next one begins at 0.625 s.
void StarsAnimation::AnimateStars() {
  auto* tweens = engine().system<bl::TweenSystem>();
  if (!stars || !tweens) return;
  const auto& children = stars->transform().children();
  for (size_t i = 0; i < children.size(); ++i) {
    // A child added after the first frame has no stored scale, so its current one is used.
    const bl::Vec3 rest = i < restScales_.size() ? restScales_[i] : children[i]->localScale();
    tweens->scale(&children[i]->object(), rest, kBounceSeconds)
        .setFrom(bl::Vec3{0.5f, 0.5f, rest.z})
        .setDelay(startDelay)
        .setEase(bl::Ease::ElasticOut);
    startDelay += kDelayStep;
  }
}

}  // namespace busline
