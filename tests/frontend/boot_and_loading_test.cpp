/*
 * Runs the boot screen, the loading screen and the menu shortcuts in a fixture engine, and checks
 * when each one changes scene. Every wait is bracketed by two runs, one ending just before the
 * change is due and one just after it. The loading screen takes its target from the static
 * Constants::SceneToLoad, which outlives a fixture, so a test must set it, directly or through the
 * function it calls, before the screen starts.
 */
#include <gtest/gtest.h>

#include "ads/ads_lookup.h"
#include "frontend/frontend_fixture.h"
#include "frontend/loading_script.h"
#include "frontend/main_loading_scene.h"
#include "frontend/memory_info.h"
#include "frontend/scene_flow.h"
#include "platform/device/device_facts.h"
#include "platform/render/render_world.h"

namespace busline {
namespace {

using test::FrontendFixture;

TEST(BootTest, LowMemoryTurnsAntiAliasingOffAndTheMenuFollowsAfterOneAndAHalfSeconds) {
  struct Case {
    int memoryMb;
    bool antiAliasingKept;
  };
  // The limit is tested from both sides: 3499 MB loses anti-aliasing and 3500 MB keeps it.
  for (const Case c : {Case{3499, false}, Case{3500, true}, Case{8000, true}}) {
    SCOPED_TRACE(c.memoryMb);
    FrontendFixture f;
    f.engine.addSystem<bl::DeviceSystem>(c.memoryMb);
    bl::RenderWorld* world = bl::RenderWorld::find(f.engine);
    ASSERT_NE(world, nullptr);
    // Both values differ from what the boot screen may set, 0 and 60, so a change can be told from
    // a default.
    world->quality().antiAliasing = 4;
    world->quality().targetFrameRate = 30;
    bl::Object* boot = f.engine.createObject("Boot");
    boot->addComponent<MainLoadingScene>();
    auto* memory = boot->addComponent<MemoryInfo>();
    EXPECT_EQ(memory->getTotalMemory(), c.memoryMb);
    f.run(1.4);
    EXPECT_EQ(world->quality().antiAliasing, c.antiAliasingKept ? 4 : 0);
    EXPECT_EQ(world->quality().targetFrameRate, 60);
    EXPECT_NE(f.scene(), "MainMenu") << "too early";
    // 1.4 + 0.2 = 1.6 s, just past the wait of 1.5 s.
    f.run(0.2);
    EXPECT_EQ(f.scene(), "MainMenu");
  }
}

struct LoadingCase {
  const char* name;
  std::string sceneToLoad;
  bool withAds;
  float timeScale;  // what the last scene left
  std::string lands;
  bool error;
};

TEST(LoadingScreenTest, WaitsFourSecondsThenLoadsTheSceneOrTheMainMenuForABadName) {
  for (const LoadingCase& c : {
           LoadingCase{"level, with ads", "Level", true, 1, "Level", false},
           LoadingCase{"level, no ads yet", "Level", false, 1, "Level", false},
           LoadingCase{"left in slow motion", "ModeSelection", true, 0.1f, "ModeSelection", false},
           LoadingCase{"left paused", "Level", false, 0.00005f, "Level", false},
           LoadingCase{"empty name", "", true, 1, "MainMenu", true},
           LoadingCase{"unknown name", "Nowhere", true, 1, "MainMenu", true},
       }) {
    SCOPED_TRACE(c.name);
    FrontendFixture f;
    if (c.withAds) {
      ASSERT_NE(ensureAdsManager(f.engine), nullptr);
    }
    Constants::SceneToLoad = c.sceneToLoad;
    // A wait in scaled time would take 40 s at 0.1 and 80,000 s at 0.00005, so the screen has to
    // put the scale back to 1 to leave on time.
    f.engine.time().setTimeScale(c.timeScale);
    f.engine.createObject("Loading")->addComponent<LoadingScript>();
    f.run(3.9);
    EXPECT_FLOAT_EQ(f.engine.time().timeScale(), 1);
    EXPECT_EQ(f.scene(), "");
    f.run(0.2);
    EXPECT_EQ(f.scene(), c.lands);
    // A bad name is reported as an error as well as replaced by the main menu.
    EXPECT_EQ(f.errors() > 0, c.error);
  }
}

TEST(SceneFlowTest, TheLevelEndScreensReachTheMenusThroughTheLoadingScreen) {
  struct Case {
    void (*go)(bl::Engine&);
    const char* lands;
  };
  for (const Case c : {Case{goToMainMenu, "MainMenu"}, Case{goToLevelSelection, "LevelSelection"}}) {
    SCOPED_TRACE(c.lands);
    FrontendFixture f;
    // A loading scene with nothing but the script is enough, since the script does the waiting and
    // the loading.
    f.engine.scenes().addScene("LoadingScene", [](bl::Engine& engine, bl::LoadContext&) {
      engine.createObject("Loading")->addComponent<LoadingScript>();
    });
    c.go(f.engine);
    f.run(0.05);
    EXPECT_EQ(f.scene(), "LoadingScene");
    // The four seconds count from the loading scene's start, which falls within the 0.05 s already
    // run.
    f.run(4.05);
    EXPECT_EQ(f.scene(), c.lands);
  }
}

}  // namespace
}  // namespace busline
