/*
 * Follows the camera flight at the end of a level: it takes over from the driving camera, flies to
 * a viewpoint on the bus and then opens the level-complete dialog, with or without letting
 * passengers off first. makeCompleteFlight builds the scene and sends "AnimateCamera" before it
 * returns, so the time a test runs counts from the start of the flight.
 */
#include <gtest/gtest.h>

#include "level/level_fixture.h"
#include "level/level_manager_script.h"
#include "levelend/level_complete_camera_orbit_script.h"
#include "platform/render/camera.h"

namespace busline {
namespace {

using test::LevelFixture;

// Records when the "SpawnPassengers" message arrives. A time below 0 means that it has not come.
class CompleteCameraSpawnerProbe : public bl::Component {
 public:
  double spawnedAt = -1;  // s of game time
  void SpawnPassengers() { spawnedAt = engine().time().time(); }
  static void describe(bl::TypeBuilder<CompleteCameraSpawnerProbe>& t) {
    t.message("SpawnPassengers", &CompleteCameraSpawnerProbe::SpawnPassengers);
  }
};

struct CompleteFlightScene {
  bl::Object* mainCamera = nullptr;
  bl::Object* viewpoint = nullptr;
  bl::Object* dialog = nullptr;
  bl::Object* camera = nullptr;
  LevelCompleteCameraOrbitScript* flight = nullptr;
  CompleteCameraSpawnerProbe* spawner = nullptr;
};

CompleteFlightScene makeCompleteFlight(LevelFixture& f, bool passengersGetOff, bool busHasViewpoint = true) {
  CompleteFlightScene s;
  f.engine.types().add<CompleteCameraSpawnerProbe>("CompleteCameraSpawnerProbe");
  s.mainCamera = f.engine.createObject("Main Camera");
  s.mainCamera->setTag("MainCamera");
  s.mainCamera->addComponent<bl::Camera>();
  s.mainCamera->transform().setPosition({3, 5, -12});
  s.mainCamera->transform().setEulerAngles({12, 30, 0});
  bl::Object* bus = f.makeBus({10, 1, 10});
  if (busHasViewpoint) {
    s.viewpoint = f.engine.createObject("LevelCompleteCameraPos", &bus->transform());
    s.viewpoint->transform().setLocalPosition({8, 3, 9});
    s.viewpoint->transform().setLocalEulerAngles({10, 220, 0});
  }
  f.engine.createObject("COM", &bus->transform());
  s.spawner = f.engine.createObject("PassengersSpawner")->addComponent<CompleteCameraSpawnerProbe>();
  // Left switched off: the flight is given it for its passenger flag, and the manager's own start
  // sequence stays out of the test.
  bl::Object* manager = f.engine.createObject("Level Manager", nullptr, false);
  auto* level = manager->addComponent<LevelManagerScript>();
  level->showPassengersOnLevelComplete = passengersGetOff;
  s.dialog = f.engine.createObject("LevelComplete", nullptr, false);
  s.camera = f.engine.createObject("LevelCompleteCamera", nullptr, false);
  s.flight = s.camera->addComponent<LevelCompleteCameraOrbitScript>();
  s.flight->levelCompleteDialog = s.dialog;
  s.flight->levelManager = level;
  s.camera->setActive(true);
  s.camera->sendMessage("AnimateCamera");
  return s;
}

TEST(LevelCompleteCameraTest, StartsAtTheDrivingCameraAndFliesToTheBussViewpoint) {
  LevelFixture f;
  CompleteFlightScene s = makeCompleteFlight(f, false);
  // No frame has run yet, so this compares the pose taken over from the driving camera.
  EXPECT_LT(bl::distance(s.camera->transform().position(), {3, 5, -12}), 1e-4f) << "no jump at the switch";
  EXPECT_LT(bl::distance(s.camera->transform().eulerAngles(), {12, 30, 0}), 1e-3f);
  EXPECT_FALSE(s.mainCamera->activeSelf());
  EXPECT_NE(s.camera->tag(), "MainCamera");
  EXPECT_EQ(s.flight->target->name(), "COM");
  f.run(1.1);
  EXPECT_GT(bl::distance(s.camera->transform().position(), {3, 5, -12}), 1.0f);
  f.run(1.2);
  // The bus stands unturned at (10, 1, 10) with the viewpoint at (8, 3, 9) from it, so the flight
  // ends at (18, 4, 19), here checked about 2.3 s after it began.
  EXPECT_LT(bl::distance(s.camera->transform().position(), s.viewpoint->transform().position()), 1e-3f);
  EXPECT_NEAR(s.camera->transform().eulerAngles().y, s.viewpoint->transform().eulerAngles().y, 0.05f);
}

TEST(LevelCompleteCameraTest, OpensTheScreenAfterTheFlightOrAfterThePassengersGotOff) {
  struct Case {
    bool passengers;
    double opensAt;  // s after AnimateCamera
    double spawnAt;  // s, < 0: nobody is let out
  };
  for (const Case& c : {Case{false, 3.3, -1}, Case{true, 5.2, 2.2}}) {
    SCOPED_TRACE(c.passengers ? "passengers get off" : "nobody gets off");
    LevelFixture f;
    const double start = f.engine.time().time();
    CompleteFlightScene s = makeCompleteFlight(f, c.passengers);
    // The dialog must open in a window of about 0.15 s round opensAt: for 3.3 s it is closed after
    // 3.2 s and open by about 3.36 s.
    f.run(c.opensAt - 0.1);
    EXPECT_FALSE(s.dialog->activeSelf());
    f.run(0.15);
    EXPECT_TRUE(s.dialog->activeSelf());
    if (c.spawnAt < 0) {
      EXPECT_LT(s.spawner->spawnedAt, 0);
    } else {
      EXPECT_NEAR(s.spawner->spawnedAt - start, c.spawnAt, 0.05);
    }
  }
}

TEST(LevelCompleteCameraTest, ABusWithoutItsViewpointStillOpensTheScreen) {
  LevelFixture f;
  CompleteFlightScene s = makeCompleteFlight(f, false, false);
  // Opened within the "AnimateCamera" call, as no frame has run; the driving camera stays on
  // because no flight takes its place.
  EXPECT_TRUE(s.dialog->activeSelf()) << "the flight is skipped, never the level's end";
  EXPECT_TRUE(s.mainCamera->activeSelf());
}

}  // namespace
}  // namespace busline
