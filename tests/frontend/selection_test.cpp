/*
 * Walks through the screens between menu and level: mode, level and bus selection. Progress is
 * saved before a screen is built, because the screens read it when they start, and the clicks are
 * then made as direct method calls. A click that goes ahead sets Constants::SceneToLoad and loads
 * "LoadingScene", so the tests check both the active scene and the target handed on. Refused
 * clicks leave the active scene name empty, as these tests load no scene of their own.
 */
#include <gtest/gtest.h>

#include "frontend/car_selection_script.h"
#include "frontend/frontend_fixture.h"
#include "frontend/level_selection_script.h"
#include "frontend/mode_selection_script.h"
#include "platform/ui/image.h"
#include "platform/ui/number_format.h"
#include "platform/ui/sprite.h"

namespace busline {
namespace {

using test::FrontendFixture;

TEST(ModeSelectionTest, ProModeOpensOnlyBeyondTwelveUnlockedLevels) {
  struct Case {
    int unlocked;  // 0: key absent
    bool pro;
    bool lockedDialog;
    bool easyHandedOn;
  };
  // The limit lies between 12 and 13: at 12 pro mode is still refused, at 13 it opens. Easy mode
  // plays at any count, even with nothing saved.
  for (const Case c :
       {Case{0, true, true, true}, Case{0, false, false, true}, Case{5, false, false, true},
        Case{12, true, true, true}, Case{13, true, false, false}, Case{13, false, false, true}}) {
    SCOPED_TRACE(std::to_string(c.unlocked) + (c.pro ? " pro" : " easy"));
    FrontendFixture f;
    // Skipped for 0 so that the key stays absent, which must count as too few levels and not as an
    // error.
    if (c.unlocked > 0) f.progress().raiseUnlockedLevels(c.unlocked);
    Constants::easyModeSelected = true;
    bl::Object* dialog = f.engine.createObject("Locked", nullptr, false);
    auto* mode = f.engine.createObject("Mode")->addComponent<ModeSelectionScript>();
    mode->modeLockedDialog = dialog;
    if (c.pro) mode->ProModeClicked();
    // Play is pressed even after a refused pro click, and then no scene may load: the refusal must
    // not turn into a start in easy mode.
    mode->PlayClicked();
    // Read before the frame: loading the next scene unloads the dialog with the rest.
    const bool dialogShown = dialog->activeSelf();
    f.run(0.05);
    EXPECT_EQ(dialogShown, c.lockedDialog);
    EXPECT_EQ(f.scene(), c.lockedDialog ? "" : "LoadingScene");
    if (!c.lockedDialog) {
      EXPECT_EQ(Constants::SceneToLoad, "LevelSelection");
      EXPECT_EQ(Constants::easyModeSelected, c.easyHandedOn);
    }
  }
}

struct LevelList {
  LevelSelectionScript* script = nullptr;
  bl::Object* strip = nullptr;
  bl::Object* rateDialog = nullptr;
};

// Level buttons as the scene has them: a "disabled" cover, and child 1 holding "Stars" with three images.
LevelList makeLevelList(FrontendFixture& f, int buttons = 13) {
  LevelList l;
  l.strip = f.engine.createObject("Strip");
  for (int n = 1; n <= buttons; ++n) {
    bl::Object* button = f.engine.createObject("Level" + std::to_string(n), &l.strip->transform());
    // Created first so that it takes child 0 and "Rating" becomes child 1. Swapping the two would
    // move the stars to an index where they are not expected.
    f.engine.createObject("Caption", &button->transform());
    bl::Object* rating = f.engine.createObject("Rating", &button->transform());
    bl::Object* stars = f.engine.createObject("Stars", &rating->transform());
    for (int k = 0; k < 3; ++k) f.engine.createObject("Star", &stars->transform())->addComponent<bl::Image>();
    f.engine.createObject("disabled", &button->transform());
  }
  l.rateDialog = f.engine.createObject("RateDialog", nullptr, false);
  bl::Object* o = f.engine.createObject("Level Selection", nullptr, false);
  l.script = o->addComponent<LevelSelectionScript>();
  l.script->levels = l.strip;
  l.script->rateDialog = l.rateDialog;
  // Full and empty are two separate sprites, so starsShown can tell them apart by comparing
  // pointers, without any picture data.
  l.script->starFull = std::make_shared<bl::Sprite>();
  l.script->starEmpty = std::make_shared<bl::Sprite>();
  o->setActive(true);
  f.run(0.05);
  return l;
}

// Level numbers start at 1 and child indexes at 0, hence the - 1; the level counts as locked while
// its cover is active.
bool locked(LevelList& l, int levelNum) {
  return l.strip->transform().child(levelNum - 1)->find("disabled")->object().activeSelf();
}

int starsShown(LevelList& l, int levelNum) {
  bl::Transform* stars = l.strip->transform().child(levelNum - 1)->find("Rating/Stars");
  int shown = 0;
  for (int k = 0; k < stars->childCount(); ++k) {
    auto* image = stars->child(k)->object().getComponent<bl::Image>();
    // The comparison adds 1 for a star showing the full sprite and 0 otherwise.
    shown += image->sprite == l.script->starFull;
  }
  return shown;
}

TEST(LevelSelectionTest, UnlockedLevelsOpenTheirButtonsAndShowTheirStarsClamped) {
  FrontendFixture f;
  f.progress().raiseUnlockedLevels(3);
  f.progress().raiseLevelStars(1, 2);
  f.progress().raiseLevelStars(2, 9);  // an odd save: more stars than pictures
  LevelList l = makeLevelList(f);
  // With three levels unlocked, the covers of 1 to 3 are off and those of 4 to 13 stay on.
  for (int n = 1; n <= 13; ++n) EXPECT_EQ(locked(l, n), n > 3) << "level " << n;
  EXPECT_EQ(starsShown(l, 1), 2);
  EXPECT_EQ(starsShown(l, 2), 3);
  EXPECT_EQ(starsShown(l, 3), 0);
  // Opening the screen once raises the stored rate count to 1.
  EXPECT_EQ(f.progress().rateCount(), 1);
}

TEST(LevelSelectionTest, OnlyPlayableLevelNumbersStartALevel) {
  struct Case {
    int levelNum;
    bool starts;
  };
  // Five levels are unlocked, so 6 is refused as locked, while 0, -3 and 14 lie outside the
  // thirteen levels.
  for (const Case c :
       {Case{1, true}, Case{5, true}, Case{6, false}, Case{0, false}, Case{-3, false}, Case{14, false}}) {
    SCOPED_TRACE(c.levelNum);
    FrontendFixture f;
    f.progress().raiseUnlockedLevels(5);
    LevelList l = makeLevelList(f);
    l.script->LevelClicked(c.levelNum);
    f.run(0.05);
    EXPECT_EQ(f.scene(), c.starts ? "LoadingScene" : "");
    // A refused click must not pass on the number asked for: 6 leaves 1 here, although the case
    // before it put 5 into the same static.
    EXPECT_EQ(Constants::levelNum, c.starts ? c.levelNum : 1);
    if (c.starts) {
      EXPECT_EQ(Constants::SceneToLoad, "Level");
    }
  }
}

TEST(LevelSelectionTest, BackFromALevelOffersTheRateDialogAndTheMusicFollowsTheSoundSwitch) {
  struct Case {
    bool fromGamePlay;
    int sfx;
  };
  for (const Case c : {Case{true, 0}, Case{false, 0}, Case{true, 1}}) {
    SCOPED_TRACE(std::to_string(c.fromGamePlay) + " sfx " + std::to_string(c.sfx));
    FrontendFixture f;
    f.progress().setDidRate(1);  // this screen offers it whatever the player did before
    f.progress().setSfx(c.sfx);
    Constants::isFromGamePlay = c.fromGamePlay;
    LevelList l = makeLevelList(f);
    // 0.4 s and then 0.6 s lie on either side of the half second the dialog waits.
    f.run(0.4);
    EXPECT_FALSE(l.rateDialog->activeSelf());
    f.run(0.2);
    EXPECT_EQ(l.rateDialog->activeSelf(), c.fromGamePlay);
    // The music object is looked up by tag and exists only while the saved switch is 0, which
    // stands for sound on.
    EXPECT_EQ(f.engine.findWithTag("Music") != nullptr, c.sfx == 0);
    EXPECT_FALSE(Constants::isFromGamePlay);
  }
}

struct Showroom {
  CarSelectionScript* shop = nullptr;
  bl::Object* cam = nullptr;
  bl::Object* locked = nullptr;
  bl::Object* play = nullptr;
  bl::Object* watchVideo = nullptr;
  bl::Object* unlock = nullptr;
  bl::Text* money = nullptr;
  bl::Text* price = nullptr;
};

// Builds the screen while switched off and fills its fields before switching it on. The bus count
// is a parameter, so tests can wrap early with 3 or ask for more buses than there are prices.
Showroom makeShowroom(FrontendFixture& f, int buses = 6) {
  Showroom s;
  s.cam = f.engine.createObject("Cam Rig");
  s.locked = f.engine.createObject("Locked", nullptr, false);
  s.play = f.engine.createObject("Play");
  s.watchVideo = f.engine.createObject("WatchVideo", nullptr, false);
  s.unlock = f.engine.createObject("Unlock", nullptr, false);
  s.money = f.engine.createObject("Money")->addComponent<bl::Text>();
  s.price = f.engine.createObject("Price")->addComponent<bl::Text>();
  bl::Object* o = f.engine.createObject("Showroom", nullptr, false);
  s.shop = o->addComponent<CarSelectionScript>();
  s.shop->cam = s.cam;
  s.shop->numOfBuses = buses;
  s.shop->carLockedUI = s.locked;
  s.shop->playButton = s.play;
  s.shop->watchVideoDialog = s.watchVideo;
  s.shop->unlockDialog = s.unlock;
  s.shop->money = s.money;
  s.shop->price = s.price;
  o->setActive(true);
  return s;
}

TEST(CarSelectionTest, AFirstVisitShowsBusOneWithTheStartCoins) {
  FrontendFixture f;
  Showroom s = makeShowroom(f);
  // Long enough for the camera to come to rest at the selected bus.
  f.run(1.2);
  EXPECT_EQ(s.money->text(), "100");
  // Saved bus numbers start at 1 while selected() starts at 0, so bus 1 here is selection 0.
  EXPECT_EQ(f.progress().carUnlocked(1), 1);
  EXPECT_NEAR(s.cam->transform().localPosition().x, 38, 1e-3f);
  EXPECT_FALSE(s.locked->activeSelf());
  EXPECT_TRUE(s.play->activeSelf());
}

TEST(CarSelectionTest, NextWrapsToTheFirstBusAndPreviousStopsAtIt) {
  FrontendFixture f;
  Showroom s = makeShowroom(f, 3);
  // Previous at the first bus stays at 0, whereas next after the last one wraps: with three buses
  // the steps are 1, 2, 0.
  s.shop->PrevClicked();
  EXPECT_EQ(s.shop->selected(), 0);
  for (const int expected : {1, 2, 0}) {
    s.shop->NextClicked();
    EXPECT_EQ(s.shop->selected(), expected);
  }
  s.shop->NextClicked();
  f.run(1.2);
  // The camera rests at x 17 for the second bus and at 38 for the first.
  EXPECT_NEAR(s.cam->transform().localPosition().x, 17, 1e-3f);
  EXPECT_TRUE(s.locked->activeSelf());
  EXPECT_EQ(s.price->text(), "1,000");
  EXPECT_FALSE(s.play->activeSelf()) << "a locked bus cannot be taken into a level";
}

TEST(CarSelectionTest, UnlockingChargesThePriceOnceAndNeverGoesBelowZero) {
  struct Case {
    const char* name;
    int money;
    int taps;  // yes taps on the confirmation
    bool watchVideo;
    int left;
    int unlocked;
  };
  // The second bus costs 1,000. Exactly 1000 is enough and leaves 0; 999 leads to the video
  // dialog; two taps with 2500 leave 1500 and not 500, because the bus is already unlocked at the
  // second tap.
  for (const Case c : {Case{"exact money", 1000, 1, false, 0, 1}, Case{"short by one", 999, 1, true, 999, 0},
                       Case{"double tap", 2500, 2, false, 1500, 1}}) {
    SCOPED_TRACE(c.name);
    FrontendFixture f;
    f.progress().setMoney(c.money);
    Showroom s = makeShowroom(f);
    s.shop->NextClicked();
    s.shop->UnlockCarClicked();
    EXPECT_EQ(s.watchVideo->activeSelf(), c.watchVideo);
    EXPECT_EQ(s.unlock->activeSelf(), !c.watchVideo);
    // Called even when the confirmation was not shown, so UnlockCar must check the money itself:
    // with 999 it changes nothing.
    for (int i = 0; i < c.taps; ++i) s.shop->UnlockCar();
    EXPECT_EQ(f.progress().moneyForShop(), c.left);
    EXPECT_EQ(f.progress().carUnlocked(2), c.unlocked);
    EXPECT_EQ(s.money->text(), c.unlocked ? bl::withThousands(c.left) : bl::withThousands(c.money));
    EXPECT_EQ(s.play->activeSelf(), c.unlocked == 1);
  }
}

TEST(CarSelectionTest, PlayTakesOnlyAnUnlockedBus) {
  for (const bool unlocked : {true, false}) {
    SCOPED_TRACE(unlocked);
    FrontendFixture f;
    // Bus 3 in the save is selection 2, which the two next clicks below reach.
    if (unlocked) f.progress().setCarUnlocked(3, 1);
    Showroom s = makeShowroom(f);
    s.shop->NextClicked();
    s.shop->NextClicked();
    s.shop->PlayClicked();
    f.run(0.05);
    EXPECT_EQ(f.scene(), unlocked ? "LoadingScene" : "");
    // The chosen bus is stored counting from 0, so bus 3 is saved as 2. A refused click stores
    // nothing and the value stays 0.
    EXPECT_EQ(f.progress().car(), unlocked ? 2 : 0);
    if (unlocked) {
      EXPECT_EQ(Constants::SceneToLoad, "ModeSelection");
    }
  }
}

TEST(CarSelectionTest, MoreBusesThanPricesAreCutToThePriceTable) {
  FrontendFixture f;
  // Nine buses are asked for but the price table has six entries, so the count is cut to six and
  // an error names the field.
  Showroom s = makeShowroom(f, 9);
  EXPECT_TRUE(f.loggedError("numOfBuses"));
  for (int i = 0; i < 6; ++i) s.shop->NextClicked();
  EXPECT_EQ(s.shop->selected(), 0) << "the seventh bus has no price: next wraps after the sixth";
}

}  // namespace
}  // namespace busline
