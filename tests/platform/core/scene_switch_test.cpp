// A scene change frees the running scene before the next one's heavy content
// is made, when the next scene's file is known to build; when it then fails
// after all, the scene that ran is loaded again.
#include <string>

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "data_test_types.h"

namespace bl::test {
namespace {

class SceneSwitch : public CoreTest {
 protected:
  SceneSwitch() {
    addDataTypes(engine);
    engine.templates().addGenerator("town",
                                    [this](Object& target, const nlohmann::json& params, LoadContext& ctx) {
                                      ++townsMade;
                                      // The order can only be seen from inside the generator.
                                      // After loadSceneNow returns, Old is gone whether it was
                                      // freed before or after the town was made.
                                      runningSceneAliveWhileMade = engine.find("Old") != nullptr;
                                      engine.createObject("Hall", &target.transform(), false);
                                      // The error comes after Hall was created, so a failing run
                                      // leaves a partly built scene that the engine has to clear
                                      // away.
                                      if (params.value("flooded", false) || floodsNow)
                                        ctx.error("the town is flooded");
                                    });
    // Hall exists only once the generator has run, so Sign's Gauge can resolve "@/Town/Hall" only
    // if references are bound after the generators.
    const std::string sign =
        R"({"name": "Sign", "components": [{"type": "Probe"}, {"type": "Gauge", "target": "@/Town/Hall"}]})";
    folder.write("scenes/Town.json", R"({"objects": [{"name": "Town", "generator": "town"}, )" + sign + "]}");
    folder.write(
        "scenes/Flood.json",
        R"({"objects": [{"name": "Town", "generator": "town", "params": {"flooded": true}}, )" + sign + "]}");
    engine.scenes().addFolder(folder.path() / "scenes");
    engine.scenes().addScene("Start",
                             [](Engine& e, LoadContext&) { e.createObject("Old")->addComponent<Probe>(); });
    EXPECT_TRUE(engine.scenes().loadSceneNow("Start")) << logged();
    frames(1);
    // Drops the hook lines from loading Start, so a count such as "Old:destroy" covers the test's
    // own switch alone.
    log.take();
  }

  ScratchFolder folder;
  int townsMade = 0;
  bool floodsNow = false;  // a failure that comes from the state of the game, not from the file
  // Starts as true, so the check for false passes only if the generator ran and found Old gone.
  bool runningSceneAliveWhileMade = true;
};

TEST_F(SceneSwitch, AFileThatBuildsReplacesTheRunningSceneBeforeItsGeneratorsRun) {
  ASSERT_TRUE(engine.scenes().loadSceneNow("Town")) << logged();
  EXPECT_EQ(townsMade, 1) << "the check before the switch leaves generators out";
  EXPECT_FALSE(runningSceneAliveWhileMade);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Town");
  EXPECT_EQ(engine.find("Old"), nullptr);
  Object* sign = engine.find("Sign");
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->getComponent<Gauge>()->target.get(),
            &engine.find("Town")->transform().find("Hall")->object())
      << "a reference into what the generator made resolves";
  EXPECT_EQ(log.of("Sign"), (Lines{"create", "enable"})) << "the check's own objects run no hooks";
  EXPECT_EQ(log.count("Old:destroy"), 1);
}

// Flood.json passes the check before the switch because generators do not run in it. Start is
// therefore already unloaded when the generator reports its error, and the Old found afterwards is
// one that Start's builder made anew.
TEST_F(SceneSwitch, AFileThatFailsOnceTheRunningSceneIsGoneBringsThatSceneBack) {
  EXPECT_FALSE(engine.scenes().loadSceneNow("Flood"));
  const std::string file = (folder.path() / "scenes/Flood.json").generic_string();
  EXPECT_NE(loggedWith({file, "/objects/0/params", "the town is flooded"}), "") << logged();
  EXPECT_NE(loggedWith({"scene 'Flood' was not loaded"}), "") << logged();
  EXPECT_NE(loggedWith({"scene 'Start' is loaded again"}), "") << logged();
  EXPECT_EQ(engine.scenes().activeSceneName(), "Start");
  EXPECT_NE(engine.find("Old"), nullptr);
  EXPECT_EQ(engine.find("Sign"), nullptr);
  EXPECT_EQ(engine.find("Town"), nullptr);
  EXPECT_EQ(log.of("Sign"), Lines{});
  // The scene that came back runs on as before.
  ASSERT_TRUE(engine.scenes().loadSceneNow("Town")) << logged();
  EXPECT_EQ(engine.scenes().activeSceneName(), "Town");
}

// Town is both the scene asked for and the one to go back to. With floodsNow still set its
// generator would fail again, so there is nothing to fall back on and the engine is left without a
// scene.
TEST_F(SceneSwitch, ASceneThatFailsWhenLoadedAgainSaysThatNothingRuns) {
  ASSERT_TRUE(engine.scenes().loadSceneNow("Town")) << logged();
  floodsNow = true;
  EXPECT_FALSE(engine.scenes().loadSceneNow("Town"));
  EXPECT_NE(
      loggedWith({"scene 'Town' failed after the running copy of it was unloaded", "no scene is running"}),
      "")
      << logged();
  EXPECT_EQ(engine.scenes().activeSceneName(), "");
  EXPECT_EQ(engine.find("Town"), nullptr);
  // With the cause gone the same name loads again, which shows that having no running scene does
  // not block later loads.
  floodsNow = false;
  EXPECT_TRUE(engine.scenes().loadSceneNow("Town")) << logged();
}

}  // namespace
}  // namespace bl::test
