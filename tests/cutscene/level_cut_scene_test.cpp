// The level start hands a level with a cut-scene to the cut-scene set-up and
// leaves the objective to it; other levels keep opening their own.
#include <gtest/gtest.h>

#include <memory>

#include "content/city/city_info.h"
#include "content/city/city_model.h"
#include "cutscene/level_cut_scene.h"
#include "cutscene_fixture.h"
#include "level/level_content.h"
#include "level/level_script.h"

namespace busline {
namespace {

using test::CutsceneFixture;

// Covers both conditions for the hand-over: the level names paths, and the level script has a
// cut-scene object to switch on. If either is lacking, the level start keeps its own objective,
// and only the missing object is logged as an error.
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
    // A global that outlives the test, so it is set for each case before the levels wake; it
    // matches the child named "Level1".
    Constants::levelNum = 1;
    bl::Object* cutScene = f.engine.createObject("Cut Scene", nullptr, false);
    // Kept switched off so that the level start does not act by itself; the test only reads the
    // flag that the level script may clear.
    auto* start = f.engine.createObject("Level Manager", nullptr, false)->addComponent<LevelManagerScript>();
    start->showObjcOnStart = true;
    bl::Object* levels = f.engine.createObject("Levels", nullptr, false);
    bl::Object* level = f.engine.createObject("Level1", &levels->transform(), false);
    level->addComponent<LevelContent>()->cutScene = c.paths;
    auto* script = levels->addComponent<LevelScript>();
    // In the third case the object exists but the script is not told of it, so the check that it
    // stayed off still has something to look at.
    if (c.cutSceneObject) script->cutScene = cutScene;
    script->levelManager = start;
    // Waking the parent runs the level script at once, which is why all the wiring comes first and
    // no frame is needed.
    levels->setActive(true);
    EXPECT_TRUE(level->activeSelf()) << c.name;
    EXPECT_EQ(cutScene->activeSelf(), c.cutSceneOn) << c.name;
    EXPECT_EQ(start->showObjcOnStart, c.objectiveByLevelStart) << c.name;
    EXPECT_EQ(f.loggedError("no cut-scene object"), c.error) << c.name;
  }
}

// A city whose model has the camera paths "Town" (with its markers and focus
// in the scene) and "Farm" (in the model only), and the level's cut-scene set-up.
struct CityCutScene {
  // The scene objects that the finished path must point at: the markers to fly along and the point
  // to look at.
  bl::Object* townMarkers = nullptr;
  bl::Object* townFocus = nullptr;
  bl::Object* setUp = nullptr;
  bl::Object* gameCamera = nullptr;
  // Starts switched on, to be hidden during the flight and brought back afterwards.
  bl::Object* drivingUi = nullptr;
  SplinePathManager* director = nullptr;
  // Sits on the set-up object itself, above the director whose path list it fills.
  LevelCutScene* builder = nullptr;

  // Everything is wired while the set-up is off; a test switches it on to make the builder run.
  CityCutScene(CutsceneFixture& f, const std::vector<std::string>& levelPaths) {
    auto model = std::make_shared<CityModel>();
    model->cameraPaths.push_back(
        lookingPath("Town", {{0, 40, 0}, {20, 20, 0}, {40, 8, 0}}, {60, 0, 0}, 6, false));
    // Gets no marker objects below, so the model knows this path but the scene cannot fly it.
    model->cameraPaths.push_back(lookingPath("Farm", {{0, 40, 0}, {0, 20, 20}}, {0, 0, 60}, 8, false));
    bl::Object* city = f.engine.createObject("City");
    city->addComponent<CityInfo>()->model = model;
    bl::Object* paths = f.engine.createObject("Camera Paths", &city->transform());
    townMarkers = f.engine.createObject("Town", &paths->transform());
    for (const CameraMarker& m : model->cameraPaths[0].markers) {
      // The scene markers take their poses from the model, so the two descriptions of "Town"
      // agree.
      f.engine.createObject("Marker", &townMarkers->transform())->transform().setPose(m.position, m.rotation);
    }
    bl::Object* targets = f.engine.createObject("Camera Targets", &city->transform());
    townFocus = f.engine.createObject("Town", &targets->transform());

    bl::Object* levels = f.engine.createObject("Levels");
    // Only Level2 is switched on and only it carries content, so the path names can come from
    // nowhere else.
    f.engine.createObject("Level1", &levels->transform(), false);
    bl::Object* level = f.engine.createObject("Level2", &levels->transform());
    level->addComponent<LevelContent>()->cutScene = levelPaths;

    gameCamera = f.engine.createObject("CameraRig");
    drivingUi = f.engine.createObject("HUD");
    setUp = f.engine.createObject("Cut Scene", nullptr, false);
    // The builder has to fill the path list before the director wakes, because the director copies
    // its first path into the camera on creation.
    builder = setUp->addComponent<LevelCutScene>();
    SplineController* camera = f.makeCamera(&setUp->transform());
    director = f.engine.createObject(SplineInterpolator::kDirectorName, &setUp->transform())
                   ->addComponent<SplinePathManager>();
    director->target = camera;
    director->mainCamera = gameCamera;
    builder->director = director;
    builder->levels = levels;
    builder->city = city;
    builder->hideWhilePlaying = {drivingUi};
  }
};

// Three names go in and one path comes out. "Town" has both model and markers, "Nowhere" is not in
// the model, and "Farm" has no markers. Each of the two failures gets its own message and does not
// hold up the rest.
TEST(LevelCutSceneTest, TheLevelsNamedPathsBecomeTheDirectorsPathsAndTheMissingOnesAreReported) {
  CutsceneFixture f;
  CityCutScene s(f, {"Town", "Nowhere", "Farm"});
  s.setUp->setActive(true);
  // Stops the test on an empty list, as the first entry is used right below.
  ASSERT_EQ(s.director->paths.size(), 1u);
  const SplinePathProps& town = *s.director->paths[0];
  EXPECT_EQ(town.SplineRoot.get(), s.townMarkers);
  // The duration given to the model's path when the scene was built.
  EXPECT_EQ(town.Duration, 6);
  EXPECT_EQ(town.WrapMode, eWrapMode::ONCE);
  EXPECT_FALSE(town.HideOnExecute);
  EXPECT_TRUE(town.lookAtTarget);
  EXPECT_EQ(town.target.get(), s.townFocus);
  EXPECT_TRUE(f.loggedError("'Nowhere', which the city does not have"));
  EXPECT_TRUE(f.loggedError("no markers 'Camera Paths/Farm'"));
  EXPECT_EQ(s.director->target->SplineRoot.get(), s.townMarkers) << "copied into the camera on creation";

  // Half a second is past the start of the flight and far from the end of a 6 s path.
  f.run(0.5);
  EXPECT_FALSE(s.gameCamera->activeSelf()) << "the flight has the screen";
  EXPECT_FALSE(s.drivingUi->activeSelf());
  EXPECT_TRUE(s.director->target->mSplineInterp->isMoving());
  // Switching the set-up off is enough to restore the driving display; the flight need not reach
  // its end.
  s.setUp->setActive(false);
  EXPECT_TRUE(s.drivingUi->activeSelf()) << "back once the set-up is switched off";
}

// With no usable path the builder must leave the screen alone, or the player would be left with
// neither a flight nor a driving view.
TEST(LevelCutSceneTest, ALevelWhosePathsAreAllMissingOpensItsObjectiveAtOnce) {
  CutsceneFixture f;
  CityCutScene s(f, {"Nowhere"});
  bl::Object* dialog = f.engine.createObject("ObjectiveDialog", nullptr, false);
  auto* start = f.engine.createObject("Level Manager", nullptr, false)->addComponent<LevelManagerScript>();
  start->objDialog = dialog;
  s.director->levelManager = start;
  s.director->thingsToShowOnComplete = {s.gameCamera};
  s.setUp->setActive(true);
  // A few frames only, less than the 0.15 s that a playable path waits before it starts, so the
  // objective has to open without any delay.
  f.run(0.05);
  EXPECT_TRUE(dialog->activeSelf());
  EXPECT_TRUE(s.gameCamera->activeSelf()) << "the driving camera is left on";
  EXPECT_TRUE(s.drivingUi->activeSelf());
}

}  // namespace
}  // namespace busline
