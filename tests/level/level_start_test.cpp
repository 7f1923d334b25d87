/*
 * Checks what a level sets up as it starts: the level, map and extras switched on, the control
 * layout, the cover and objective dialog, and the pose of the bus. The helpers build an object
 * switched off, fill in its component's fields and switch it on last, so the component starts with
 * everything in place. Choices come in through Constants and saved progress, which a test sets
 * after making the LevelFixture, because its constructor resets Constants.
 */
#include <gtest/gtest.h>

#include "level/level_fixture.h"
#include "level/level_manager_script.h"
#include "level/level_script.h"
#include "level/player_car_spawner_script.h"
#include "platform/device/device_facts.h"
#include "platform/render/light.h"
#include "platform/ui/text.h"

namespace busline {
namespace {

using test::LevelFixture;

struct LevelScene {
  bl::Object* levels = nullptr;
  bl::Object* easyMap = nullptr;
  bl::Object* proMap = nullptr;
  bl::Object* menu = nullptr;
  bl::Object* traffic = nullptr;
  bl::Light* light = nullptr;
};

// Three level children, the maps, the menu, a light and the traffic root; LevelScript made last.
LevelScene makeLevelScene(LevelFixture& f, int memoryMb) {
  // The device's memory is an input of the scene, so the device system is added here before
  // LevelScript can start.
  f.engine.addSystem<bl::DeviceSystem>(memoryMb);
  LevelScene s;
  s.light = f.engine.createObject("Sun")->addComponent<bl::Light>();
  s.traffic = f.engine.createObject("Traffic");
  s.easyMap = f.engine.createObject("EasyMap", nullptr, false);
  s.proMap = f.engine.createObject("ProMap", nullptr, false);
  s.menu = f.engine.createObject("Menu");
  s.levels = f.engine.createObject("Levels", nullptr, false);
  // Named from 1 but indexed from 0: level n is child n - 1. All are off, so one that is on was
  // switched on by the script.
  for (int i = 1; i <= 3; ++i)
    f.engine.createObject("Level" + std::to_string(i), &s.levels->transform(), false);
  auto* script = s.levels->addComponent<LevelScript>();
  script->easyModeMap = s.easyMap;
  script->proModeMap = s.proMap;
  script->hudMenu = s.menu;
  s.levels->setActive(true);
  return s;
}

TEST(LevelScriptTest, SwitchesOnTheChosenLevelOrRefusesOneOutOfRange) {
  struct Case {
    int levelNum;
    int childOn;  // -1: none
  };
  // Level 3 is the last child, index 2. 0, 4 and -7 lie outside 1 to 3 and must leave all children
  // off and log an error.
  for (const Case c : {Case{1, 0}, Case{3, 2}, Case{0, -1}, Case{4, -1}, Case{-7, -1}}) {
    LevelFixture f;
    Constants::levelNum = c.levelNum;
    LevelScene s = makeLevelScene(f, 4000);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(s.levels->transform().child(i)->object().activeSelf(), i == c.childOn)
          << "level " << c.levelNum;
    }
    EXPECT_EQ(f.loggedError("does not exist"), c.childOn < 0) << "level " << c.levelNum;
  }
}

TEST(LevelScriptTest, ModeMapsAndLowMemoryCuts) {
  struct Case {
    bool easy;
    int memoryMb;
    bool easyMap, proMap, menu, shadows, traffic;
  };
  // 2001 and 2000 MB sit on either side of the cut: at 2000 and below, shadows and traffic go off.
  // The map and menu follow the mode alone.
  for (const Case c :
       {Case{true, 2001, true, false, true, true, true}, Case{false, 2001, false, true, false, true, true},
        Case{true, 2000, true, false, true, false, false},
        Case{false, 512, false, true, false, false, false}}) {
    LevelFixture f;
    Constants::easyModeSelected = c.easy;
    LevelScene s = makeLevelScene(f, c.memoryMb);
    const std::string what =
        std::string(c.easy ? "easy" : "pro") + " at " + std::to_string(c.memoryMb) + " MB";
    EXPECT_EQ(s.easyMap->activeSelf(), c.easyMap) << what;
    EXPECT_EQ(s.proMap->activeSelf(), c.proMap) << what;
    EXPECT_EQ(s.menu->activeSelf(), c.menu) << what;
    EXPECT_EQ(s.light->shadows != bl::LightShadows::None, c.shadows) << what;
    EXPECT_EQ(s.traffic->activeSelf(), c.traffic) << what;
  }
}

struct ManagerScene {
  LevelManagerScript* manager = nullptr;
  bl::Object* layouts[2] = {nullptr, nullptr};
  bl::Object* sheet = nullptr;
  bl::Object* dialog = nullptr;
  bl::Text* label = nullptr;
};

ManagerScene makeManager(LevelFixture& f, bool showObjective = true) {
  ManagerScene s;
  s.layouts[0] = f.engine.createObject("Layout1", nullptr, false);
  s.layouts[1] = f.engine.createObject("Layout2", nullptr, false);
  s.sheet = f.engine.createObject("Sheet");
  s.dialog = f.engine.createObject("ObjectiveDialog", nullptr, false);
  s.label = f.engine.createObject("LevelText")->addComponent<bl::Text>();
  bl::Object* o = f.engine.createObject("Level Manager", nullptr, false);
  s.manager = o->addComponent<LevelManagerScript>();
  s.manager->controls = {s.layouts[0], s.layouts[1]};
  s.manager->sheet = s.sheet;
  s.manager->objDialog = s.dialog;
  s.manager->levelText = s.label;
  s.manager->showObjcOnStart = showObjective;
  o->setActive(true);
  return s;
}

TEST(LevelManagerTest, TheStoredLayoutIsShownAndOneOutOfRangeFallsBackToLayoutOne) {
  struct Case {
    int stored;  // 0: absent
    int shown;
    bool error;
  };
  for (const Case c :
       {Case{0, 1, false}, Case{1, 1, false}, Case{2, 2, false}, Case{3, 1, true}, Case{-1, 1, true}}) {
    LevelFixture f;
    // Zero writes nothing, so that case tests a missing value and not a stored 0; a missing value
    // is no error, unlike 3 or -1.
    if (c.stored != 0) f.progress().setControls(c.stored);
    ManagerScene s = makeManager(f);
    EXPECT_EQ(s.layouts[0]->activeSelf(), c.shown == 1) << "stored " << c.stored;
    EXPECT_EQ(s.layouts[1]->activeSelf(), c.shown == 2) << "stored " << c.stored;
    EXPECT_EQ(f.loggedError("\"Controls\""), c.error) << "stored " << c.stored;
  }
}

TEST(LevelManagerTest, StartSequenceClearsLeftoverFlagsAndOpensTheObjectiveAfterTheCover) {
  LevelFixture f;
  Constants::levelNum = 7;
  // Set before the manager starts, as if the last level had ended midway through a sequence.
  Constants::ignoreCollision = Constants::isNeutral = Constants::isRewinding = true;
  // A Ref turns false once its object is destroyed, where a raw pointer would be left dangling.
  bl::Ref<bl::Object> music = f.engine.createObject("Music");
  ManagerScene s = makeManager(f);
  EXPECT_FALSE(Constants::ignoreCollision || Constants::isNeutral || Constants::isRewinding);
  EXPECT_TRUE(Constants::isFromGamePlay);
  EXPECT_NE(f.engine.find("AdsManager"), nullptr) << "a level started on its own makes the persistent facade";
  EXPECT_EQ(s.label->text(), "LEVEL 7");
  f.run(0.5);
  EXPECT_FALSE(music) << "the menu music ends with the level start";
  EXPECT_TRUE(s.sheet->activeSelf());
  // Together with the half second before, this is just past 1 s; the dialog is still closed then
  // and has to be open by about 2.06 s.
  f.run(0.55);
  EXPECT_FALSE(s.sheet->activeSelf()) << "the cover goes after levelStartDelay";
  EXPECT_FALSE(s.dialog->activeSelf());
  f.run(1.0);
  EXPECT_TRUE(s.dialog->activeSelf()) << "the objective opens a second after the cover";
}

TEST(LevelManagerTest, ACutSceneLevelLeavesTheObjectiveToTheCutScene) {
  LevelFixture f;
  ManagerScene s = makeManager(f, false);
  // Longer than the two seconds after which the test before finds the dialog open, so it would
  // show here if it were still scheduled.
  f.run(3);
  EXPECT_FALSE(s.sheet->activeSelf());
  EXPECT_FALSE(s.dialog->activeSelf());
  s.manager->ShowObjective();
  EXPECT_TRUE(s.dialog->activeSelf());
}

TEST(PlayerCarSpawnerTest, PutsTheBusOnItsPoseAfterAMoment) {
  LevelFixture f;
  bl::Object* bus = f.makeBus({0, 1, 0});
  bl::Object* start = f.engine.createObject("PlayerCarSpawner", nullptr, false);
  start->transform().setPosition({100, 2, -50});
  start->transform().setEulerAngles({0, 90, 0});
  start->addComponent<PlayerCarSpawnerScript>();
  start->setActive(true);
  // run() rounds up to whole frames: 0.03 s is 2 frames of 1/64 s, and 0.05 s adds 4. The bus must
  // still be at its old place after the second frame and moved by the sixth.
  f.run(0.03);
  EXPECT_NEAR(bus->transform().position().x, 0, 1e-4f);
  f.run(0.05);
  EXPECT_NEAR(bus->transform().position().x, 100, 1e-3f);
  EXPECT_NEAR(bus->transform().eulerAngles().y, 90, 1e-2f);
}

}  // namespace
}  // namespace busline
