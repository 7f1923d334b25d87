// Frame time, the time scale, the frame-time cap and the fixed physics step.
#include <vector>

#include <gtest/gtest.h>

#include "core_test_support.h"

namespace bl::test {
namespace {

// The step counts follow from game time divided by the 0.02 s step, with what is left over carried
// into the next frame. One frame cut to 1/3 s holds 16 whole steps (16.67), while three of them
// add up to 1.0 s and 50 steps.
TEST(FrameTime, IsScaledAndCapped) {
  struct Case {
    const char* name;
    double frameSeconds;  // real time of each frame
    float timeScale;
    int frames;
    float delta;       // game seconds of the last frame
    double gameTime;   // game seconds since start
    int physicsSteps;  // in all the frames
  };
  const std::vector<Case> cases = {
      {"60 frames of 1/60 s", 1.0 / 60, 1, 60, 1.0f / 60, 1.0, 50},
      {"30 frames of 1/30 s", 1.0 / 30, 1, 30, 1.0f / 30, 1.0, 50},
      {"a long frame is cut to a third of a second", 1.0, 1, 1, 1.0f / 3, 1.0 / 3, 16},
      {"three long frames", 0.5, 1, 3, 1.0f / 3, 1.0, 50},
      {"half the time scale halves game time and steps", 1.0 / 60, 0.5f, 60, 1.0f / 120, 0.5, 25},
      {"the cap applies to the scaled time", 0.25, 2, 1, 1.0f / 3, 1.0 / 3, 16},
      {"a slow-motion long frame is not cut", 1.0, 0.1f, 1, 0.1f, 0.1, 5},
      {"a stopped clock", 1.0 / 60, 0, 60, 0, 0, 0},
      {"frames shorter than a step", 1.0 / 240, 1, 240, 1.0f / 240, 1.0, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case starts the clocks, the frame count and the log from zero.
    World w;
    w.probe("X");
    w.engine.time().setTimeScale(c.timeScale);
    w.frames(c.frames, c.frameSeconds);
    const Time& t = w.engine.time();
    EXPECT_NEAR(t.deltaTime(), c.delta, 1e-6);
    EXPECT_NEAR(t.timePrecise(), c.gameTime, 1e-6);
    // The unscaled clocks ignore both the scale and the cap: a 1.0 s frame still reads 1.0 here
    // while deltaTime() reads 1/3.
    EXPECT_NEAR(t.unscaledDeltaTime(), c.frameSeconds, 1e-6);
    EXPECT_NEAR(t.unscaledTime(), c.frameSeconds * c.frames, 1e-5);
    EXPECT_NEAR(t.realtimeSinceStartup(), c.frameSeconds * c.frames, 1e-5);
    EXPECT_EQ(t.frameCount(), c.frames);
    EXPECT_EQ(w.log.count("X:physics"), c.physicsSteps);
  }
}

// Records what the clock says inside the hooks.
class Clock : public Component {
 public:
  std::vector<float> physicsDeltas, frameDeltas;
  std::vector<bool> inPhysics;
  void everyPhysicsStep() override {
    physicsDeltas.push_back(engine().time().deltaTime());
    inPhysics.push_back(engine().time().inPhysicsStep());
  }
  void everyFrame() override {
    frameDeltas.push_back(engine().time().deltaTime());
    inPhysics.push_back(engine().time().inPhysicsStep());
  }
  static void describe(TypeBuilder<Clock>&) {}
};

using GameTime = CoreTest;

TEST_F(GameTime, PhysicsStepsSeeTheFixedStepAndFramesTheFrameTime) {
  engine.types().add<Clock>("Clock");
  auto* clock = make("C")->addComponent<Clock>();
  engine.time().setTimeScale(0.5f);
  // 12 frames of 1/30 s are 0.4 s of real time, which half the time scale turns into 0.2 s of game
  // time, or 10 steps of 0.02 s.
  frames(12, 1.0 / 30);
  ASSERT_EQ(clock->physicsDeltas.size(), 10u);
  for (float d : clock->physicsDeltas) EXPECT_FLOAT_EQ(d, 0.02f);
  for (float d : clock->frameDeltas) EXPECT_FLOAT_EQ(d, 1.0f / 60);
  EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime(), 0.02f);
  // Both hooks append to inPhysics, so a count equal to the number of steps means the flag is set
  // in the physics hook and clear again in the frame hook.
  int inside = 0;
  for (bool b : clock->inPhysics) inside += b;
  EXPECT_EQ(inside, 10);
}

TEST_F(GameTime, SmoothedFrameTimeFollowsTheFrameTime) {
  frames(1, 0.1);
  // The first frame has no earlier value to blend with, so it is taken over whole.
  EXPECT_FLOAT_EQ(engine.time().smoothDeltaTime(), 0.1f);
  frames(100, 0.02);
  // A hundred frames are enough for the 0.1 s start to fade to within 1e-4 of the new frame time.
  EXPECT_NEAR(engine.time().smoothDeltaTime(), 0.02f, 1e-4);
}

TEST_F(GameTime, NegativeTimeScaleIsTakenAsZero) {
  engine.time().setTimeScale(-1);
  EXPECT_EQ(engine.time().timeScale(), 0);
}

}  // namespace
}  // namespace bl::test
