/*
 * Checks the main menu, its settings panel, the rate dialog, and the rule for which outside
 * addresses may be opened. Cases start from a fresh fixture, store progress or static flags first,
 * and then start the script, in most tests by switching on an object that was assembled while off.
 * Delays and slides are passed with run(), often sampled shortly before and after the moment
 * something should change. The opener's list shows which addresses a click led to.
 */
#include <gtest/gtest.h>

#include "frontend/frontend_fixture.h"
#include "frontend/main_menu_script.h"
#include "frontend/mm_settings.h"
#include "frontend/rate_script.h"

namespace busline {
namespace {

using test::FrontendFixture;

struct MenuScene {
  MainMenuScript* menu = nullptr;
  bl::Object* rateDialog = nullptr;
};

MenuScene makeMenu(FrontendFixture& f) {
  MenuScene s;
  s.rateDialog = f.engine.createObject("RateDialog", nullptr, false);
  // Kept off until rateDialog is assigned, so the script does not start with a null dialog.
  bl::Object* o = f.engine.createObject("Main Menu", nullptr, false);
  s.menu = o->addComponent<MainMenuScript>();
  s.menu->rateDialog = s.rateDialog;
  o->setActive(true);
  return s;
}

// Looks by name among the root objects, so a manager placed under another object would not be
// counted.
int adsManagers(FrontendFixture& f) {
  int count = 0;
  for (bl::Object* o : f.engine.roots()) count += o->name() == "AdsManager";
  return count;
}

TEST(MainMenuTest, MakesOneAdsManagerAndOffersTheRateDialogOnlyBackFromALevelBeforeRating) {
  struct Case {
    const char* name;
    bool fromGamePlay;
    int didRate;
    bool rateDialog;
  };
  for (const Case c : {Case{"after boot", false, 0, false}, Case{"back, not rated", true, 0, true},
                       Case{"back, rated", true, 1, false}}) {
    SCOPED_TRACE(c.name);
    FrontendFixture f;
    f.progress().setDidRate(c.didRate);
    Constants::isFromGamePlay = c.fromGamePlay;
    MenuScene s = makeMenu(f);
    // 2.9 s and then 3.1 s lie on either side of the dialog's 3 s delay.
    f.run(2.9);
    EXPECT_FALSE(s.rateDialog->activeSelf());
    f.run(0.2);
    EXPECT_EQ(s.rateDialog->activeSelf(), c.rateDialog);
    // The menu uses the flag up. Left set, it would make a later visit offer the dialog although
    // no level was played in between.
    EXPECT_FALSE(Constants::isFromGamePlay);
    EXPECT_EQ(adsManagers(f), 1);
  }
}

TEST(MainMenuTest, ASecondVisitReusesTheAdsManager) {
  FrontendFixture f;
  f.engine.scenes().addScene("Menu", [](bl::Engine& engine, bl::LoadContext&) {
    engine.createObject("Main Menu")->addComponent<MainMenuScript>();
  });
  // Each load starts a new menu script. One that made a manager without looking for an existing
  // one could leave several behind.
  for (int visit = 0; visit < 3; ++visit) {
    f.engine.scenes().loadScene("Menu");
    f.run(0.1);
  }
  EXPECT_EQ(adsManagers(f), 1);
}

TEST(MainMenuTest, ControlLayoutsOtherThanTheTwoAreRefusedAndNotSaved) {
  struct Case {
    int layout;
    int saved;
  };
  // Layout 2 is saved beforehand, so a refused 0, 3 or -1 must still read 2 afterwards, while
  // layout 1 must overwrite it.
  for (const Case c : {Case{1, 1}, Case{2, 2}, Case{0, 2}, Case{3, 2}, Case{-1, 2}}) {
    SCOPED_TRACE(c.layout);
    FrontendFixture f;
    f.progress().setControls(2);
    MenuScene s = makeMenu(f);
    s.menu->ControlsClicked(c.layout);
    bl::Object* settings = f.engine.createObject("Settings");
    auto* panel = settings->addComponent<MMSettings>();
    panel->ControlsClicked(c.layout);
    EXPECT_EQ(f.progress().controls(), c.saved);
    // The same layout goes through the menu and the settings panel, and each logs its own refusal,
    // hence two errors.
    EXPECT_EQ(f.errors(), c.saved == c.layout ? 0 : 2);
  }
}

TEST(MainMenuTest, TheOutsideLinksOpenTheBuildsAddresses) {
  FrontendFixture f;
  MenuScene s = makeMenu(f);
  s.menu->RateUsClicked();
  s.menu->FBLikedClicked();
  s.menu->MoreAppsClicked();
  // An ASSERT, because the lines below index the list and would read past its end if a click had
  // opened nothing.
  ASSERT_EQ(f.opened().size(), 3u);
  EXPECT_EQ(f.opened()[0], "market://details?id=com.buslinegames.busline");
  // rfind with start position 0 can match only at the front, so a result of 0 means the address
  // begins with that scheme.
  EXPECT_EQ(f.opened()[1].rfind("https://", 0), 0u);
  EXPECT_EQ(f.opened()[2].rfind("market://", 0), 0u);
}

struct SettingsScene {
  MMSettings* settings = nullptr;
  bl::Object* soundOn = nullptr;
  bl::Object* soundOff = nullptr;
};

SettingsScene makeSettings(FrontendFixture& f) {
  SettingsScene s;
  bl::Object* o = f.engine.createObject("Settings", nullptr, false);
  s.soundOn = f.engine.createObject("SoundOn", &o->transform());
  s.soundOff = f.engine.createObject("SoundOff", &o->transform());
  s.settings = o->addComponent<MMSettings>();
  s.settings->soundOnBtn = s.soundOn;
  s.settings->soundOffBtn = s.soundOff;
  o->setActive(true);
  return s;
}

TEST(MMSettingsTest, ShowsTheSavedSoundSwitchAndWritesItBack) {
  for (const int sfx : {0, 1}) {
    SCOPED_TRACE(sfx);
    FrontendFixture f;
    f.progress().setSfx(sfx);
    SettingsScene s = makeSettings(f);
    // The saved value is inverted: 1 means the sound is off. The button on show names the current
    // state, so the "off" button is visible for 1.
    EXPECT_EQ(s.soundOff->activeSelf(), sfx == 1);
    EXPECT_EQ(s.soundOn->activeSelf(), sfx == 0);
    if (sfx == 1) {
      s.settings->TurnOnSound();
    } else {
      s.settings->TurnOffSound();
    }
    EXPECT_EQ(f.progress().sfx(), 1 - sfx);
    EXPECT_EQ(s.soundOff->activeSelf(), sfx == 0);
  }
}

TEST(MMSettingsTest, ASecondGearClickDuringTheAnimationIsIgnored) {
  FrontendFixture f;
  SettingsScene s = makeSettings(f);
  s.settings->SettingsClicked();
  // At 0.2 s the opening animation still runs. Had the second click counted, the panel would read
  // as closed at 0.7 s.
  f.run(0.2);
  s.settings->SettingsClicked();
  f.run(0.5);
  EXPECT_TRUE(s.settings->panelIsOpen());
  s.settings->SettingsClicked();
  EXPECT_FALSE(s.settings->panelIsOpen()) << "after the animation the gear acts again";
}

TEST(RateScriptTest, RateSavesAndOpensTheStoreNotNowSlidesOutAndKeepsTheOffer) {
  struct Case {
    bool rate;
    int didRate;
  };
  for (const Case c : {Case{true, 1}, Case{false, 0}}) {
    SCOPED_TRACE(c.rate);
    FrontendFixture f;
    bl::Object* o = f.engine.createObject("RateDialog", nullptr, false);
    bl::Object* box = f.engine.createObject("Box", &o->transform());
    // The box starts 620 units below its resting place, and the slide brings y to 0 within 0.9 s.
    box->transform().setLocalPosition({0, -620, 0});
    auto* rate = o->addComponent<RateScript>();
    rate->dialog = box;
    o->setActive(true);
    f.run(0.9);
    EXPECT_NEAR(box->transform().localPosition().y, 0, 1e-2f) << "slid in";
    if (c.rate) {
      // Rating closes the dialog at once, with no time run before the checks; declining keeps it
      // active until the slide out has ended.
      rate->RateClicked();
    } else {
      rate->NotNowClicked();
      EXPECT_TRUE(o->activeSelf()) << "still sliding out";
      f.run(0.9);
    }
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(f.progress().didRate(), c.didRate);
    EXPECT_EQ(f.opened().size(), c.rate ? 1u : 0u);
  }
}

TEST(AddressOpenerTest, OnlyHttpsAndStoreAddressesAreOpened) {
  struct Case {
    const char* address;
    bool opened;
  };
  for (const Case c :
       {Case{"https://example.org/page", true}, Case{"market://details?id=a.b", true},
        Case{"http://example.org", false}, Case{"file:///etc/passwd", false}, Case{"https://", false},
        Case{"https:///etc", false}, Case{"market://", false}, Case{"https://a.org/x y", false},
        Case{"https://a.org/\n", false}, Case{"javascript:alert(1)", false}, Case{"", false}}) {
    SCOPED_TRACE(c.address);
    FrontendFixture f;
    EXPECT_EQ(bl::openAddress(f.engine, c.address), c.opened);
    EXPECT_EQ(f.opened().size(), c.opened ? 1u : 0u);
    // A refusal logs exactly one error and adds nothing to the opened list.
    EXPECT_EQ(f.errors(), c.opened ? 0 : 1);
  }
}

}  // namespace
}  // namespace busline
