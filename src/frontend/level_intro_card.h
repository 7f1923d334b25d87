#pragma once
// A level's intro card: the menus' panning, cross-fading slideshow on the
// card's pictures (its children, one named "Bg2"), the level number and the
// stars earned on it. The card restarts from scratch each time it is
// switched on, so the scene sets the level first (SetLevelNum). The two kinds
// of card differ in where their pictures come from and how they show stars.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace busline {

class LevelIntroCard : public bl::Component {
 public:
  float positionXMovement = 60;  // canvas units panned sideways
  float positionYMovement = 40;  // canvas units panned up or down
  float speed = 12;              // canvas units per second
  bl::Ref<bl::Text> levelNumText;
  bl::Ref<bl::Object> stars;  // its first three children are the star images

  void SetLevelNum(int _levelNum) { levelNum = _levelNum; }
  void Fade();

  int shownLevel() const { return levelNum; }
  int panDirection() const { return animNum; }
  int lastPictureNumber() const { return lastPicture_; }
  int picturesDrawn() const { return picturesDrawn_; }
  int pansStarted() const { return pansStarted_; }

  void onEnable() override;

  template <class Card>
  static void describeCard(bl::TypeBuilder<Card>& t) {
    t.field("positionXMovement", &Card::positionXMovement)
        .field("positionYMovement", &Card::positionYMovement)
        .field("speed", &Card::speed)
        .field("levelNumText", &Card::levelNumText)
        .field("stars", &Card::stars)
        .readout("levelNum", [](const Card& c) { return c.shownLevel(); })
        .readout("animNum", [](const Card& c) { return c.panDirection(); })
        .message("SetLevelNum", &Card::SetLevelNum)
        .message("Fade", &Card::Fade);
  }

 protected:
  static constexpr int kStarImages = 3;

  // Stars earned on the level, from the saved progress, never more than the card can show.
  int starsEarned() const;
  // Draws a picture number in [low, high] that differs from the last one drawn, and keeps it.
  int drawPictureNumber(int low, int high);
  virtual void showStars(int earned) = 0;
  // Gives the picture about to pan in its next picture.
  virtual void loadPicture(bl::Object& picture, bool firstRun) = 0;
  virtual void tintWhite(bl::Object& picture) = 0;

  int levelNum = 1;

 private:
  bl::Sequence AnimateBg(float delay);
  void SetNextBg();
  bl::Vec3 panTarget() const;
  static void setFade(bl::Object& picture, bool fading);

  int bgNum = 0;
  int animNum = 0;
  bl::Ref<bl::Object> selectedBg;
  int lastPicture_ = 0;
  int picturesDrawn_ = 0;
  int pansStarted_ = 0;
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
