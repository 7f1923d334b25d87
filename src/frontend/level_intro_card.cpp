/*
 * Restarts an intro card whenever it is enabled and supplies its pictures to the inherited
 * slideshow. The base class clears the last showing, fills in level number and stars, then starts
 * AnimateBg; the two subclasses decide how a picture is loaded and how stars are shown. Both take
 * their picture numbers from one shared draw that avoids repeating the last number. The level has
 * to be set before the card is enabled, because onEnable reads it at once.
 */
#include "frontend/level_intro_card.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/web/web_system.h"
#include "state/saved_progress.h"

namespace busline {

namespace {
constexpr const char* kCardBackChild = "Bg2";
constexpr int kPicturesPerLevel = 3;
}  // namespace

// Works in a fixed order: cancel old tweens, reset the pictures, stop old sequences, then start
// new ones.
void LevelIntroCard::onEnable() {
  bl::Transform& holder = object().transform();
  if (auto* tweens = engine().system<bl::TweenSystem>()) {
    // A pan left over from the card's last showing would start a second slideshow.
    for (int i = 0; i < holder.childCount(); ++i)
      tweens->cancel(bl::Ref<bl::Object>(&holder.child(i)->object()));
  }
  for (int i = 0; i < holder.childCount(); ++i) {
    bl::Object& picture = holder.child(i)->object();
    setFade(picture, false);
    picture.transform().setLocalPosition({0, 0, 0});
  }
  restartPans();
  // With the back picture at index 0, the last child of a two-picture card is the other one, and
  // that is the one loaded first below.
  if (bl::Transform* back = holder.find(kCardBackChild)) {
    back->setSiblingIndex(0);
    setFade(back->object(), false);
  }
  // Has to run before loadPicture and AnimateBg start their sequences, or it would stop those as
  // well.
  stopAllSequences();

  if (levelNumText) levelNumText->setText("Level " + std::to_string(levelNum));
  showStars(starsEarned());
  // The check comes after the text and stars are set, so a card short of pictures still shows
  // both.
  if (holder.childCount() < 2) {
    engine().log().error("level intro card on '" + object().path() + "': needs 2 pictures as children, has " +
                         std::to_string(holder.childCount()) + "; the card stays still");
    return;
  }
  loadPicture(holder.child(holder.childCount() - 1)->object(), true);
  startSequence(AnimateBg(0));
}

// A card without a star row counts as 0 stars. With 3 stars saved and only 2 star images, the
// result is 2.
int LevelIntroCard::starsEarned() const {
  const int shown = stars ? std::min(kStarImages, stars->transform().childCount()) : 0;
  return std::clamp(SavedProgress(engine()).levelStars(levelNum), 0, shown);
}

int LevelIntroCard::drawPictureNumber(int low, int high) {
  int k = lastPicture_;
  // With one choice the draw could never differ from the last one.
  if (high <= low) {
    // The same number may come twice in a row here.
    k = low;
  } else {
    while (k == lastPicture_) k = engine().random().range(low, high + 1);
  }
  lastPicture_ = k;
  ++picturesDrawn_;
  return k;
}

// For level 4 and picture 2 the address ends in /LevelIntroImages/Level4-2.png.
std::string LevelIntroAnimationScript::pictureAddress(int k) const {
  bl::WebSystem* web = bl::webSystem(engine());
  const std::string folder = web ? web->streamingAssetsPath() : std::string();
  return folder + "/LevelIntroImages/Level" + std::to_string(levelNum) + "-" + std::to_string(k) + ".png";
}

void LevelIntroAnimationScript::showStars(int earned) {
  if (!stars) return;
  bl::Transform& row = stars->transform();
  for (int i = 0; i < std::min(kStarImages, row.childCount()); ++i)
    row.child(i)->object().setActive(i < earned);
}

void LevelIntroAnimationScript::loadPicture(bl::Object& picture, bool /*firstRun*/) {
  startSequence(GetBg(bl::Ref<bl::Object>(&picture)));
}

void LevelIntroAnimationScript::tintWhite(bl::Object& picture) {
  if (auto* image = picture.getComponent<bl::RawImage>()) image->color = bl::Color::white();
}

// Loads without blocking: the picture keeps its old texture until the request is done, and also
// when it fails.
bl::Sequence LevelIntroAnimationScript::GetBg(bl::Ref<bl::Object> picture) {
  const int k = drawPictureNumber(1, kPicturesPerLevel);
  bl::WebSystem* web = bl::webSystem(engine());
  if (!web) {
    engine().log().error("LevelIntroAnimationScript on '" + object().path() +
                         "': no web requests in this engine");
    co_return;
  }
  std::shared_ptr<bl::WebRequest> request = web->getTexture(pictureAddress(k));
  while (!request->isDone()) co_await bl::nextFrame();
  if (!request->succeeded()) {
    engine().log().error("LevelIntroAnimationScript on '" + object().path() + "': " + request->error());
    co_return;
  }
  // The picture may have been destroyed during the wait, so the reference is checked again before
  // use.
  if (!picture) co_return;
  if (auto* image = picture->getComponent<bl::RawImage>()) image->texture = request->texture();
}

void LevelIntroAnimationSpriteScript::showStars(int earned) {
  if (!stars) return;
  bl::Transform& row = stars->transform();
  for (int i = 0; i < std::min(earned, row.childCount()); ++i) row.child(i)->object().setActive(true);
}

void LevelIntroAnimationSpriteScript::loadPicture(bl::Object& picture, bool firstRun) {
  // The first picture keeps the sprite it already has, and no number is drawn for it.
  if (firstRun) return;
  const int k = drawPictureNumber(levelNum, levelNum + kPicturesPerLevel - 1);
  // The drawn number picks one of the level's pictures when the card has them.
  if (levelImages.empty()) return;
  // Level 4 draws from 4 to 6, giving indexes 0 to 2; with only two sprites, 6 wraps around to
  // index 0.
  const size_t index = static_cast<size_t>(k - levelNum) % levelImages.size();
  if (auto* image = picture.getComponent<bl::Image>()) image->sprite = levelImages[index];
}

void LevelIntroAnimationSpriteScript::tintWhite(bl::Object& picture) {
  if (auto* image = picture.getComponent<bl::Image>()) image->color = bl::Color::white();
}

}  // namespace busline
