// The ghost in a level: the run is recorded from the stopwatch's start, kept
// only when it beats the best kept run, and the best run drives alongside as
// a see-through bus without colliders; the player's switch hides it, and a
// damaged file only costs the ghost, with a warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "ghost/ghost_file.h"
#include "ghost/ghost_run.h"
#include "level/level_fixture.h"
#include "missions/time_script.h"
#include "options/player_options.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/storage/app_folders.h"
#include "platform/ui/text.h"

namespace busline {
namespace {

constexpr float kGhostSpeed = 8;  // m/s the test bus drives along +z

struct GhostFixture {
  test::LevelFixture f;
  bl::Object* bus = nullptr;
  TimeScript* timer = nullptr;
  GhostRun* ghost = nullptr;

  // `data`: the data folder, so that a second run finds what the first left.
  explicit GhostFixture(const std::filesystem::path& data) {
    f.engine.addSystem<bl::AppFolderSystem>(bl::appFoldersFor(data));
    Constants::levelNum = 4;
    bus = f.makeBus({0, 0, 0});
    bl::Object* body = f.engine.createObject("Body", &bus->transform());
    body->transform().setLocalPosition({0, 1.5f, 0});
    bl::MeshBuilder b;
    b.addBox({0, 0, 0}, {2.5f, 3, 11});
    auto* renderer = body->addComponent<bl::MeshRenderer>();
    renderer->setMesh(b.build());

    bl::Object* time = f.engine.createObject("Time");
    bl::Object* text = f.engine.createObject("Timer");
    text->addComponent<bl::Text>();
    timer = time->addComponent<TimeScript>();
    timer->timeText = text->getComponent<bl::Text>();
    timer->stars = f.engine.createObject("Stars");
    ghost = f.engine.createObject("PlayerAids")->addComponent<GhostRun>();
    f.engine.runFrame(test::kLevelFrame);
  }

  // Starts the stopwatch and drives for `seconds`.
  void drive(float seconds) {
    timer->StartTimer();
    for (float t = 0; t < seconds; t += static_cast<float>(test::kLevelFrame)) {
      bus->transform().setPosition({0, 0, kGhostSpeed * timer->gameTime});
      f.engine.runFrame(test::kLevelFrame);
    }
  }
  void complete() {
    Constants::isLevelComplete = true;
    f.engine.runFrame(test::kLevelFrame);
  }
};

TEST(GhostRun, AFirstCompletedRunIsKeptAndDrivesAlongsideInTheNextAttempt) {
  test::ScratchFolder data;
  {
    GhostFixture g(data.path());
    EXPECT_FALSE(g.ghost->hasBestRun());
    g.f.engine.runFrame(test::kLevelFrame);
    EXPECT_EQ(g.ghost->recorded().samples.size(), 0u) << "nothing is recorded before the stopwatch starts";
    g.drive(3);
    EXPECT_NEAR(static_cast<float>(g.ghost->recorded().samples.size()), 30, 1);
    EXPECT_FALSE(g.ghost->ghostShown()) << "no best run yet: no ghost";
    g.complete();
  }
  const GhostRead kept = readGhost(ghostFile(data.path(), 4, true), 4, true);
  ASSERT_TRUE(kept.track) << kept.problem;
  EXPECT_NEAR(kept.track->runSeconds, 3, 0.05f);

  Constants::resetForTests();
  GhostFixture next(data.path());
  EXPECT_TRUE(next.ghost->hasBestRun());
  EXPECT_FALSE(next.ghost->ghostShown()) << "the ghost waits for the stopwatch";
  next.timer->StartTimer();
  // The player stands still; the ghost drives its run on the stopwatch.
  for (int i = 0; i < 96; ++i) next.f.engine.runFrame(test::kLevelFrame);
  ASSERT_TRUE(next.ghost->ghostShown());
  bl::Object* shown = next.ghost->ghost();
  EXPECT_NEAR(shown->transform().position().z, kGhostSpeed * next.timer->gameTime, 0.2f);

  // A see-through copy of the bus's look, that nothing can hit.
  const auto renderers = shown->getComponentsInChildren<bl::MeshRenderer>();
  ASSERT_EQ(renderers.size(), 1u);
  EXPECT_TRUE(renderers[0]->sharedMaterial()->isBlended());
  EXPECT_LT(renderers[0]->sharedMaterial()->color.a, 1);
  EXPECT_NEAR(renderers[0]->object().transform().position().y, 1.5f, 1e-4f);
  EXPECT_TRUE(shown->getComponentsInChildren<bl::Collider>(true).empty());

  // The player's switch hides it at once.
  PlayerOptions(next.f.engine).set(Option::Ghost, 0);
  next.f.engine.runFrame(test::kLevelFrame);
  EXPECT_FALSE(next.ghost->ghostShown());
}

TEST(GhostRun, OnlyAFasterCompletedRunReplacesTheBestRun) {
  struct Case {
    const char* what;
    float seconds;
    bool failed;
    float keptSeconds;
  };
  const Case cases[] = {
      {"faster", 1.5f, false, 1.5f},
      {"slower", 3, false, 2},
      {"faster but failed", 1, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchFolder data;
    PoseTrack best;
    best.runSeconds = 2;
    best.samples.assign(21, Pose{});
    ASSERT_EQ(writeGhost(ghostFile(data.path(), 4, true), 4, true, best), "");
    Constants::resetForTests();
    GhostFixture g(data.path());
    g.drive(c.seconds);
    if (c.failed) {
      Constants::isLevelFail = true;
      g.f.engine.runFrame(test::kLevelFrame);
      Constants::isLevelComplete = true;
    }
    g.complete();
    const GhostRead kept = readGhost(ghostFile(data.path(), 4, true), 4, true);
    ASSERT_TRUE(kept.track);
    EXPECT_NEAR(kept.track->runSeconds, c.keptSeconds, 0.05f);
  }
}

TEST(GhostRun, ADamagedBestRunIsIgnoredWithAWarningAndReplacedByTheNextCompletedRun) {
  test::ScratchFolder data;
  const auto file = ghostFile(data.path(), 4, true);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file)
      << R"({"format": "busline ghost", "version": 1, "level": 4, "mode": "easy", "poses": [)";
  Constants::resetForTests();
  GhostFixture g(data.path());
  EXPECT_FALSE(g.ghost->hasBestRun());
  bool warned = false;
  for (const auto& e : g.f.engine.log().entries()) {
    warned =
        warned || (e.level == bl::LogLevel::Warning && e.text.find("level04-easy.json") != std::string::npos);
  }
  EXPECT_TRUE(warned) << "the warning names the file";
  EXPECT_EQ(g.f.errors(), 0);
  g.drive(1);
  g.complete();
  EXPECT_TRUE(readGhost(file, 4, true).track) << "the damaged file gave way to the completed run";
}

}  // namespace
}  // namespace busline
