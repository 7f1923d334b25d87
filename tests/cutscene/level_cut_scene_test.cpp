// The level start hands a level with a cut-scene to the cut-scene set-up and
// leaves the objective to it; other levels keep opening their own.
#include <gtest/gtest.h>

#include "cutscene_fixture.h"
#include "level/level_content.h"
#include "level/level_script.h"

namespace busline {
namespace {

using test::CutsceneFixture;

TEST(LevelCutSceneStartTest, OnlyALevelWithPathsSwitchesTheCutSceneOnAndLeavesTheObjectiveToIt) {
  struct Case {
    const char* name;
    std::vector<std::string> paths;
    bool cutSceneObject;
    bool cutSceneOn, objectiveByLevelStart, error;
  };
  for (const Case& c :
       {Case{"paths", {"Town"}, true, true, false, false}, Case{"no paths", {}, true, false, true, false},
        Case{"paths but no cut-scene object", {"Town"}, false, false, true, true}}) {
    CutsceneFixture f;
    Constants::levelNum = 1;
    bl::Object* cutScene = f.engine.createObject("Cut Scene", nullptr, false);
    auto* start = f.engine.createObject("Level Manager", nullptr, false)->addComponent<LevelManagerScript>();
    start->showObjcOnStart = true;
    bl::Object* levels = f.engine.createObject("Levels", nullptr, false);
    bl::Object* level = f.engine.createObject("Level1", &levels->transform(), false);
    level->addComponent<LevelContent>()->cutScene = c.paths;
    auto* script = levels->addComponent<LevelScript>();
    if (c.cutSceneObject) script->cutScene = cutScene;
    script->levelManager = start;
    levels->setActive(true);
    EXPECT_TRUE(level->activeSelf()) << c.name;
    EXPECT_EQ(cutScene->activeSelf(), c.cutSceneOn) << c.name;
    EXPECT_EQ(start->showObjcOnStart, c.objectiveByLevelStart) << c.name;
    EXPECT_EQ(f.loggedError("no cut-scene object"), c.error) << c.name;
  }
}

}  // namespace
}  // namespace busline
