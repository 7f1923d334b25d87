#pragma once
// A level's intro card: the menus' panning slideshow on the card's pictures (its children, one named "Bg2"),
// the level number and the stars earned on it. The card restarts from scratch each time it is switched on, so
// the scene sets the level first (SetLevelNum). The two kinds of card differ in where their pictures come
// from and how they show stars.
#include <memory>
#include <string>
#include <vector>

#include "frontend/panning_slideshow.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace busline {

class LevelIntroCard : public PanningSlideshow {
 public:
  bl::Ref<bl::Text> levelNumText;
  bl::Ref<bl::Object> stars;  // its first three children are the star images

  void SetLevelNum(int _levelNum) { levelNum = _levelNum; }

  int shownLevel() const { return levelNum; }
  int lastPictureNumber() const { return lastPicture_; }
  int picturesDrawn() const { return picturesDrawn_; }

  void onEnable() override;

  template <class Card>
  static void describeCard(bl::TypeBuilder<Card>& t) {
    describePanning(t);
    t.field("levelNumText", &Card::levelNumText)
        .field("stars", &Card::stars)
        .readout("levelNum", [](const Card& c) { return c.shownLevel(); })
        .message("SetLevelNum", &Card::SetLevelNum);
  }

 protected:
  static constexpr int kStarImages = 3;

  // Stars earned on the level, from the saved progress, never more than the card can show.
  int starsEarned() const;
  // Draws a picture number in [low, high] that differs from the last one drawn, and keeps it.
  int drawPictureNumber(int low, int high);
  virtual void showStars(int earned) = 0;

  int levelNum = 1;

 private:
  int lastPicture_ = 0;
  int picturesDrawn_ = 0;
};

// The card whose pictures are files of the streaming assets:
// LevelIntroImages/Level<n>-<k>.png, k from 1 to 3, on raw images.
class LevelIntroAnimationScript : public LevelIntroCard {
 public:
  static void describe(bl::TypeBuilder<LevelIntroAnimationScript>& t) { describeCard(t); }

  // The address of picture k of the level shown.
  std::string pictureAddress(int k) const;

 protected:
  void showStars(int earned) override;
  void loadPicture(bl::Object& picture, bool firstRun) override;
  void tintWhite(bl::Object& picture) override;

 private:
  bl::Sequence GetBg(bl::Ref<bl::Object> picture);
};

// The card whose pictures are sprites on images.
class LevelIntroAnimationSpriteScript : public LevelIntroCard {
 public:
  std::vector<std::shared_ptr<bl::Sprite>> levelImages;

  static void describe(bl::TypeBuilder<LevelIntroAnimationSpriteScript>& t) {
    describeCard(t);
    t.field("levelImages", &LevelIntroAnimationSpriteScript::levelImages);
  }

 protected:
  void showStars(int earned) override;
  void loadPicture(bl::Object& picture, bool firstRun) override;
  void tintWhite(bl::Object& picture) override;
};

}  // namespace busline
