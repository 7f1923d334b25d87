// Reading the level's goals from the scene, and when a gate counts as passed.
#include "autopilot/level_goals.h"

#include <gtest/gtest.h>

#include "autopilot/autopilot_fixture.h"

namespace busline::test {
namespace {

using bl::Vec2;

// No bus is created here: `from` and `to` are handed to the goals directly. A passed first gate
// shows as 1 passed and 1 left, otherwise 0 and 2.
TEST(LevelGoals, AGateIsPassedByCrossingItCloseByOrByTheGameTakingItAway) {
  struct Case {
    const char* what;
    Vec2 from, to;  // the bus's move, plan view; the gate stands at (0, 0) facing +z
    int gameDoes;   // 0 nothing, 1 destroys the gate, 2 switches it off, 3 hides it from the start
    bool passed;
  };
  const Case cases[] = {
      {"driven through", {1, -1}, {1, 0.5f}, 0, true},
      {"crossed well aside", {15, -1}, {15, 1}, 0, false},
      {"crossed backwards", {0, 1}, {0, -1}, 0, false},
      {"not reached yet", {0, -10}, {0, -5}, 0, false},
      {"removed by the game", {0, -10}, {0, -5}, 1, true},
      {"switched off by the game", {0, -10}, {0, -5}, 2, true},
      {"hidden until its turn", {0, -10}, {0, -5}, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AutopilotFixture f;
    f.streets({{{0, -100}, {0, 100}}});
    f.gate({0, 0}, 0);
    f.gate({0, 60}, 0);
    f.addCity();
    bl::Object* gate = &f.route->transform().child(0)->object();
    // Switched off before the goals are read, so they never see this gate on. That alone separates
    // this case from 2, where it goes off after they have seen it.
    if (c.gameDoes == 3) gate->setActive(false);
    LevelGoals goals = LevelGoals::find(f.engine);
    ASSERT_TRUE(goals.found()) << goals.problem();
    ASSERT_EQ(goals.gateCount(), 2);
    // A move from a point to itself crosses nothing; it gives the goals one look at the gate
    // before the game acts on it.
    goals.update(c.from, c.from);
    if (c.gameDoes == 1) {
      f.engine.destroy(gate);
      f.frames(1);
    } else if (c.gameDoes == 2) {
      gate->setActive(false);
    }
    goals.update(c.from, c.to);
    EXPECT_EQ(goals.gatesPassed(), c.passed ? 1 : 0);
    EXPECT_EQ(goals.gatesLeft().size(), c.passed ? 1u : 2u);
  }
}

TEST(LevelGoals, TheSpotsBayComesFromTheCityAndAMissingLevelIsNamed) {
  AutopilotFixture f;
  f.streets({{{0, -100}, {0, 100}}});
  // With the northbound lane at x = 1.75, the default offset of 3.8 m puts the bay's centre at
  // (5.55, 20).
  const OrientedRect bay = f.bay(f.onLane({0, 20}, 0), 0);
  f.addCity();
  LevelGoals goals = LevelGoals::find(f.engine);
  ASSERT_TRUE(goals.currentBay().has_value());
  EXPECT_NEAR(bl::distance(goals.currentBay()->area.center, bay.center), 0, 1e-4f);
  EXPECT_GE(goals.currentBay()->accessLane, 0);
  EXPECT_TRUE(goals.gatesDone());

  // Level1 is the only child of "Levels", so switching it off leaves none for a fresh search to
  // find.
  f.level->setActive(false);
  const LevelGoals none = LevelGoals::find(f.engine);
  EXPECT_FALSE(none.found());
  EXPECT_NE(none.problem().find("no level under 'Levels' is switched on"), std::string::npos)
      << none.problem();
}

}  // namespace
}  // namespace busline::test
