/*
 * Drives the card shown before a level, the background switcher, and the opener that decides
 * whether a card appears. The card tests mostly write small pictures into the fixture's scratch
 * folder, build a switched-off card with cardMake, and start it by switching its root on.
 * Simulated time then passes through run(), while counters, textures and star switches are read
 * back. The opener takes its input from the statics in Constants, which outlive an engine, so they
 * are set anew for every case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/bg_change.h"
#include "frontend/frontend_fixture.h"
#include "frontend/level_intro_card.h"
#include "frontend/level_intro_card_opener.h"
#include "platform/render/image_file.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"

namespace busline {
namespace {

using test::FrontendFixture;

// LevelIntroImages/Level<level>-<k>.png, k = 1 ... 3, in a scratch streaming folder; red = 10 * k.
void cardWritePictures(FrontendFixture& f, int level) {
  const auto folder = f.folder.path() / "LevelIntroImages";
  std::filesystem::create_directories(folder);
  for (int k = 1; k <= 3; ++k) {
    auto picture = bl::Texture::create(2, 2);
    // The red value tells the pictures apart once loaded: 20 means picture 2. PNG is lossless, so
    // the exact value survives the trip through the file.
    picture->fill({static_cast<uint8_t>(k * 10), 0, 0, 255});
    std::string error;
    const std::string name = "Level" + std::to_string(level) + "-" + std::to_string(k) + ".png";
    // A failed ASSERT returns from this helper alone; the calling test carries on and will then
    // fail on its own checks as well.
    ASSERT_TRUE(bl::writeImageFile(*picture, (folder / name).string(), bl::ImageFileFormat::Png, 90, error))
        << error;
  }
  // Replaces the packaged assets folder that the fixture gave the web system. Without this the
  // card would look for its pictures there and not in the scratch folder.
  f.engine.system<bl::WebSystem>()->setStreamingAssetsPath(f.folder.path().string());
}

// Handles to one built card. They point into the fixture's engine, so a Card must not be used
// after its fixture is gone.
struct Card {
  bl::Object* root = nullptr;
  LevelIntroCard* card = nullptr;
  bl::Text* number = nullptr;
  std::vector<bl::Object*> stars;
  std::vector<bl::Object*> pictures;  // Bg1, Bg2
};

// A card of either kind, switched off; `starsOn`: how the three star images start.
template <class Kind>
Card cardMake(FrontendFixture& f, int level, bool starsOn) {
  Card c;
  // The root starts inactive so that the script does not start before its fields and level are
  // filled in below; the tests switch it on themselves.
  c.root = f.engine.createObject("Card", nullptr, false);
  for (const char* name : {"Bg1", "Bg2"}) {
    bl::Object* picture = f.engine.createObject(name, &c.root->transform());
    // The two kinds draw through different components: one puts a loaded texture on a RawImage,
    // the other uses an Image. The wrong component would leave the script nothing to draw on.
    if constexpr (std::is_same_v<Kind, LevelIntroAnimationScript>) {
      picture->addComponent<bl::RawImage>();
    } else {
      picture->addComponent<bl::Image>();
    }
    c.pictures.push_back(picture);
  }
  // The number and the star row are not children of the root, so switching the card on or off
  // leaves their own switches alone.
  bl::Object* text = f.engine.createObject("Number");
  c.number = text->addComponent<bl::Text>();
  bl::Object* row = f.engine.createObject("Stars");
  for (int i = 0; i < 3; ++i) c.stars.push_back(f.engine.createObject("Star", &row->transform(), starsOn));
  auto* card = c.root->addComponent<Kind>();
  card->positionXMovement = 10;
  card->positionYMovement = 10;
  // Distance over speed gives the time: 10 units at 20 per second is 0.5 s. The pan counts
  // expected below depend on these values.
  card->speed = 20;  // a pan takes half a second
  card->levelNumText = c.number;
  card->stars = row;
  card->SetLevelNum(level);
  c.card = card;
  return c;
}

// Reads each star's own switch, in child order, so the result does not depend on whether the row
// above them is active.
std::vector<bool> cardStarsShown(const Card& c) {
  std::vector<bool> shown;
  for (bl::Object* star : c.stars) shown.push_back(star->activeSelf());
  return shown;
}

TEST(LevelIntroCardTest, ShowsTheLevelNumberAndTheStarsEarnedClampedToThree) {
  struct Case {
    int earned;
    std::vector<bool> pictureCard;  // stars from all on
    std::vector<bool> spriteCard;   // stars from all off: only switched on
  };
  // With 7 stars saved, both kinds still show three. The two columns agree because the sprite card
  // begins with its stars off; the difference between the kinds appears in the third card below.
  const std::vector<Case> cases = {
      {0, {false, false, false}, {false, false, false}},
      {2, {true, true, false}, {true, true, false}},
      {3, {true, true, true}, {true, true, true}},
      {7, {true, true, true}, {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.earned) + " stars");
    FrontendFixture f;
    cardWritePictures(f, 3);
    f.progress().raiseLevelStars(3, c.earned);
    Card picture = cardMake<LevelIntroAnimationScript>(f, 3, true);
    picture.root->setActive(true);
    EXPECT_EQ(picture.number->text(), "Level 3");
    EXPECT_EQ(cardStarsShown(picture), c.pictureCard);

    Card sprite = cardMake<LevelIntroAnimationSpriteScript>(f, 3, false);
    sprite.root->setActive(true);
    EXPECT_EQ(cardStarsShown(sprite), c.spriteCard);
    // The same sprite card with its stars already on: even with 0 earned all three stay lit,
    // because this kind switches stars on but not off. A scene using it must start them off.
    Card spriteLit = cardMake<LevelIntroAnimationSpriteScript>(f, 3, true);
    spriteLit.root->setActive(true);
    EXPECT_EQ(cardStarsShown(spriteLit), (std::vector<bool>{true, true, true})) << "none is hidden";
  }
}

TEST(LevelIntroCardTest, LoadsTheLevelsPicturesNeverTheSameOneOrPanTwiceInARow) {
  FrontendFixture f;
  cardWritePictures(f, 5);
  Card c = cardMake<LevelIntroAnimationScript>(f, 5, true);
  auto* card = static_cast<LevelIntroAnimationScript*>(c.card);
  EXPECT_NE(card->pictureAddress(2).find("/LevelIntroImages/Level5-2.png"), std::string::npos);
  c.root->setActive(true);
  f.run(0.1);
  auto* front = c.pictures[0]->getComponent<bl::RawImage>();  // the last child is Bg1 once Bg2 goes first
  ASSERT_TRUE(front->texture) << "the first picture is loaded for the first pan";
  // Ties the texture on show to the number drawn: if picture 3 was drawn last, the red value must
  // be 30.
  EXPECT_EQ(front->texture->getPixel(0, 0).r, 10 * card->lastPictureNumber());

  int draws = card->picturesDrawn(), pans = card->pansStarted();
  int lastPicture = card->lastPictureNumber(), lastDirection = card->panDirection();
  // Sampled once per frame, so a new draw or pan is seen in the frame it happens and is compared
  // with the one before it. A coarser step could skip one and compare the wrong pair.
  for (double t = 0; t < 12; t += test::kLevelFrame) {
    f.run(test::kLevelFrame);
    if (card->picturesDrawn() != draws) {
      draws = card->picturesDrawn();
      EXPECT_NE(card->lastPictureNumber(), lastPicture) << "draw " << draws;
      lastPicture = card->lastPictureNumber();
    }
    if (card->pansStarted() != pans) {
      pans = card->pansStarted();
      EXPECT_NE(card->panDirection(), lastDirection) << "pan " << pans;
      lastDirection = card->panDirection();
    }
  }
  // Makes sure the loop had pans to compare; a slideshow that stood still would pass the checks
  // inside it.
  EXPECT_GT(pans, 5);
  EXPECT_EQ(f.errors(), 0);
}

TEST(LevelIntroCardTest, AMissingPictureKeepsTheOldOneAndLogsTheError) {
  FrontendFixture f;
  f.engine.system<bl::WebSystem>()->setStreamingAssetsPath(f.folder.path().string());  // no pictures
  Card c = cardMake<LevelIntroAnimationScript>(f, 4, true);
  auto old = bl::Texture::create(1, 1);
  // Both panels share one texture, so a replacement shows as an inequality, even if a failed load
  // were to put an empty texture there.
  for (bl::Object* picture : c.pictures) picture->getComponent<bl::RawImage>()->texture = old;
  c.root->setActive(true);
  f.run(2);
  for (bl::Object* picture : c.pictures) EXPECT_EQ(picture->getComponent<bl::RawImage>()->texture, old);
  EXPECT_TRUE(f.loggedError("LevelIntroImages/Level4-"));
}

TEST(LevelIntroCardTest, SwitchingTheCardOnAgainRestartsItForTheLevelSet) {
  FrontendFixture f;
  cardWritePictures(f, 2);
  // The level is part of the file name, so both sets can lie in the same folder.
  cardWritePictures(f, 7);
  Card c = cardMake<LevelIntroAnimationScript>(f, 2, true);
  c.root->setActive(true);
  // Stops the card well into its slideshow, at 1.3 s with pans of 0.5 s, so the restart has moved
  // pictures and a running sequence to clear up.
  f.run(1.3);
  c.root->setActive(false);
  c.card->SetLevelNum(7);
  c.root->setActive(true);
  EXPECT_EQ(c.number->text(), "Level 7");
  EXPECT_EQ(c.root->transform().child(0)->object().name(), "Bg2") << "Bg2 goes behind";
  for (bl::Object* picture : c.pictures) EXPECT_EQ(picture->transform().localPosition(), bl::Vec3(0, 0, 0));
  // Taken after the restart, so the limits below count just the pans of the next 3 s, whether or
  // not the counter was reset.
  const int pans = c.card->pansStarted();
  f.run(3);
  // One slideshow only: a second one left running would start about twice the pans.
  EXPECT_LE(c.card->pansStarted() - pans, 4);
  EXPECT_GE(c.card->pansStarted() - pans, 2);
  EXPECT_EQ(f.errors(), 0);
}

// One index, num, serves both the sprite list and the panel list, so a step in one list also moves
// the starting point of the other.
TEST(BgChangeTest, StepsRoundBothListsAndIgnoresAnIndexOutsideThem) {
  FrontendFixture f;
  bl::Object* o = f.engine.createObject("Backgrounds");
  auto* image = o->addComponent<bl::Image>();
  auto* change = o->addComponent<BgChange>();
  for (int i = 0; i < 3; ++i) change->bgs.push_back(std::make_shared<bl::Sprite>());
  std::vector<bl::Object*> panels;
  for (int i = 0; i < 2; ++i) {
    // Just the first panel starts on, which matches num at 0.
    panels.push_back(f.engine.createObject("Panel", nullptr, i == 0));
    change->bgs1.emplace_back(panels.back());
  }
  struct Step {
    bool sprites;  // ChangeBg, else ChangeBg1
    int num;       // index after the step
  };
  // Traced: three sprites give 0 to 1, 2, 0; two panels then give 1, 0; the last sprite step goes
  // on from that 0 to 1.
  const std::vector<Step> steps = {{true, 1}, {true, 2}, {true, 0}, {false, 1}, {false, 0}, {true, 1}};
  for (const Step& s : steps) {
    if (s.sprites) {
      change->ChangeBg();
      EXPECT_EQ(image->sprite, change->bgs[static_cast<size_t>(s.num)]);
    } else {
      change->ChangeBg1();
      EXPECT_TRUE(panels[static_cast<size_t>(s.num)]->activeSelf());
      // 1 - num is the other panel, which holds for exactly two panels.
      EXPECT_FALSE(panels[static_cast<size_t>(1 - s.num)]->activeSelf());
    }
    EXPECT_EQ(change->num, s.num);
  }
  // The shared index can point past the shorter list: it starts that list over.
  change->num = 2;
  change->ChangeBg1();
  EXPECT_EQ(change->num, 0);
  EXPECT_TRUE(panels[0]->activeSelf());
  change->bgs.clear();
  change->ChangeBg();
  EXPECT_EQ(change->num, 0) << "no pictures: nothing to step to";
}

}  // namespace
}  // namespace busline

namespace busline {
namespace {

// A card appears when the scene to load is "Level" and the level number is in range: 3 passes,
// while 0 and 14 fall outside at either end.
TEST(LevelIntroCardOpenerTest, ShowsTheCardOnlyOnTheWayIntoAKnownLevel) {
  struct Case {
    const char* sceneToLoad;
    int level;
    bool shown;
  };
  const std::vector<Case> cases = {
      {"Level", 3, true}, {"ModeSelection", 3, false}, {"Level", 0, false}, {"Level", 14, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sceneToLoad) + " " + std::to_string(c.level));
    test::FrontendFixture f;
    cardWritePictures(f, 3);
    Constants::SceneToLoad = c.sceneToLoad;
    Constants::levelNum = c.level;
    bl::Object* holder = f.engine.createObject("Level Intro Card", nullptr, false);
    // Built for level 1 on purpose: a caption of "Level 3" can then come only from the opener.
    Card card = cardMake<LevelIntroAnimationScript>(f, 1, true);
    card.root->transform().setParent(&holder->transform());
    holder->addComponent<LevelIntroCardOpener>()->card = card.card;
    // Switching the holder on runs the opener at once. When it refuses, the holder itself goes off
    // again, which the first check below reads.
    holder->setActive(true);
    EXPECT_EQ(holder->activeSelf(), c.shown);
    // True only if the card's root and the holder above it are both on, so this also proves that
    // the opener switched the card on.
    EXPECT_EQ(card.root->activeInHierarchy(), c.shown);
    if (c.shown) {
      EXPECT_EQ(card.card->shownLevel(), c.level);
      EXPECT_EQ(card.number->text(), "Level 3") << "told the level before it was switched on";
    }
  }
}

}  // namespace
}  // namespace busline
