// When tweens start and end: delays, speed mode, zero durations, tweens made
// during a frame, and the time scale.
#include <cmath>
#include <functional>

#include "tween_test_support.h"

namespace bl::tween_test {
namespace {

using TweenTiming = TweenTest;

// Steps an engine by hand and checks at which frame a tween reads its start, moves, completes and
// stops being active. Tests with several variants keep them in a table of closures and place the
// item before a row's tween is made. Linear ease is set where a middle value is checked, so that
// it follows by proportion. In this first test the start is read at 0.5 s as 6, so half way is (6
// + 10) / 2 = 8, not the 5 or 7 that an earlier reading of 0 or 4 would give.
TEST_F(TweenTiming, DelayWaitsAndTheStartIsReadWhenItEnds) {
  Tween tween = tweens().moveLocalX(*item, 10, 1).setEase(Ease::Linear).setDelay(0.5f);
  item->transform().setLocalPosition({4, 0, 0});
  runFrames(1);  // 0.25 s: still waiting, and the object is left alone
  EXPECT_FLOAT_EQ(item->transform().localPosition().x, 4);
  EXPECT_TRUE(tweens().isTweening(*item));
  item->transform().setLocalPosition({6, 0, 0});
  runFrames(1);  // 0.5 s: starts from where the object is now
  EXPECT_FLOAT_EQ(item->transform().localPosition().x, 6);
  runFrames(2);  // half way
  EXPECT_FLOAT_EQ(item->transform().localPosition().x, 8);
  runFrames(2);
  EXPECT_FLOAT_EQ(item->transform().localPosition().x, 10);
  EXPECT_FALSE(tween.isActive());
}

TEST_F(TweenTiming, GivenStartIsTakenWhenTheDelayEnds) {
  struct Case {
    const char* name;
    std::function<Tween(TweenSystem&, Object&)> make;  // 1 s, linear, after 0.5 s
    std::function<Vec3(const Transform&)> read;
    // Expected after 0.25, 0.5 and 1 s: still waiting, just begun, and half way through the tween.
    Vec3 untouched, start, middle;
  };
  const Case cases[] = {
      {"scale from a vector",
       [](TweenSystem& t, Object& o) {
         return t.scale(o, {1, 1, 0}, 1).setFrom(Vec3{0.5f, 0.5f, 0});
       },
       [](const Transform& tf) { return tf.localScale(); },
       {1, 1, 1},
       {0.5f, 0.5f, 0},
       {0.75f, 0.75f, 0}},
      {"single axis from a float",
       [](TweenSystem& t, Object& o) { return t.moveLocalX(o, 10, 1).setFrom(-10.0f); },
       [](const Transform& tf) { return tf.localPosition(); },
       {0, 0, 0},
       {-10, 0, 0},
       {0, 0, 0}},
      {"rotation from Euler angles",
       [](TweenSystem& t, Object& o) {
         // From 40 to 80 degrees the middle is 60, whose forward axis is (sin 60, 0, cos 60) =
         // (0.866, 0, 0.5).
         return t.rotateLocal(o, {0, 80, 0}, 1).setFrom(Vec3{0, 40, 0});
       },
       // Read as the turned forward axis (sin y, 0, cos y): Euler read-back may wrap 0 to 360.
       [](const Transform& tf) { return tf.localRotation() * Vec3::forward(); },
       {0, 0, 1},
       {0.6427876f, 0, 0.7660444f},
       {0.8660254f, 0, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A row stops half way through its tween, which keeps running into the next row. The rows do
    // not disturb one another because one drives scale, one position and one rotation; a second
    // row on the same property would meet the leftover tween.
    item->transform().setLocalPosition({});
    item->transform().setLocalRotation(Quat::identity());
    item->transform().setLocalScale(Vec3::one());
    c.make(tweens(), *item).setEase(Ease::Linear).setDelay(0.5f);
    runFrames(1);
    EXPECT_TRUE(approximately(c.read(item->transform()), c.untouched, 1e-4f));
    runFrames(1);
    EXPECT_TRUE(approximately(c.read(item->transform()), c.start, 1e-4f));
    runFrames(2);
    EXPECT_TRUE(approximately(c.read(item->transform()), c.middle, 1e-4f));
  }
}

struct SpeedCase {
  const char* name;
  std::function<Tween(TweenSystem&, Object&, float& seen)> make;
  std::function<float(const Object&, float seen)> read;
  float middle, end;
  double startsAt, duration;  // s of game time, worked out from distance / speed
};

TEST_F(TweenTiming, SpeedModeTakesDistanceOverSpeed) {
  // A duration of 0 is passed along with setSpeed, since the time comes from distance / speed, for
  // example 15 / 2 = 7.5 s.
  const SpeedCase cases[] = {
      {"moveLocalZ 15 units at 2 units/s",
       [](TweenSystem& t, Object& o, float&) { return t.moveLocalZ(o, 15, 0).setSpeed(2); },
       [](const Object& o, float) { return o.transform().localPosition().z; }, 7.5f, 15, 0, 7.5},
      {"distance measured after the delay",
       [](TweenSystem& t, Object& o, float&) {
         // After the delay 10 units remain, from z 5 to 15, so the move takes 10 / 2 = 5 s and
         // passes z 10 half way; measured at creation it would take 7.5 s.
         Tween tween = t.moveLocalZ(o, 15, 0).setSpeed(2).setDelay(0.5f);
         o.transform().setLocalPosition({0, 0, 5});
         return tween;
       },
       [](const Object& o, float) { return o.transform().localPosition().z; }, 10, 15, 0.5, 5},
      {"rotateLocal 90 degrees at 45 degrees/s",
       [](TweenSystem& t, Object& o, float&) {
         return t.rotateLocal(o, {0, 90, 0}, 0).setSpeed(45);
       },
       [](const Object& o, float) { return o.transform().localEulerAngles().y; }, 45, 90, 0, 2},
      {"rotateAroundZ 270 degrees at 90 degrees/s",
       [](TweenSystem& t, Object& o, float&) { return t.rotateAroundZ(o, 270, 0).setSpeed(90); },
       [](const Object& o, float) { return o.transform().localEulerAngles().z; }, 135, 270, 0, 3},
      {"value 0 to -10 at 4/s",
       [](TweenSystem& t, Object& o, float& seen) {
         // The distance counts without its sign: 10 / 4 = 2.5 s, although the value falls.
         return t.value(o, 0, -10, 0).setSpeed(4).setOnUpdate([&seen](float v) { seen = v; });
       },
       [](const Object&, float seen) { return seen; }, -5, -10, 0, 2.5},
  };
  for (const SpeedCase& c : cases) {
    SCOPED_TRACE(c.name);
    item->transform().setLocalPosition({});
    item->transform().setLocalRotation(Quat::identity());
    // The update callback keeps a reference to this local, so the tween has to end before the pass
    // does.
    float seen = 0;
    Tween tween = c.make(tweens(), *item, seen).setEase(Ease::Linear);
    auto framesUntil = [](double seconds) { return static_cast<int>(std::lround(seconds / kFrame)); };
    int done = 0;
    // Takes a moment counted from the row's start and runs the frames still missing, so calls must
    // go forward in time. For the 7.5 s move the three calls run 15, 14 and 2 frames.
    auto runTo = [&](double seconds) {
      runFrames(framesUntil(seconds) - done);
      done = framesUntil(seconds);
    };
    runTo(c.startsAt + c.duration / 2);
    EXPECT_NEAR(c.read(*item, seen), c.middle, 1e-3f);
    runTo(c.startsAt + c.duration - kFrame);
    EXPECT_TRUE(tween.isActive());
    // One frame of slack: a rotation's angle comes out a hair off 90 or 270.
    runTo(c.startsAt + c.duration + kFrame);
    EXPECT_FALSE(tween.isActive());
    EXPECT_NEAR(c.read(*item, seen), c.end, 1e-3f);
  }
  EXPECT_EQ(problemsLogged(), 0);
}

TEST_F(TweenTiming, ZeroDurationCompletesInTheFirstStep) {
  struct Case {
    const char* name;
    Vec3 start;  // local position before the tween
    std::function<Tween(TweenSystem&, Object&)> make;
  };
  // Each row ends with x at 3, the delayed call by starting there and not moving, so one check
  // serves the table. In the speed row the 9 s given does not count: no distance at 5 units/s
  // takes 0 s.
  const Case cases[] = {
      {"moveLocal",
       {0, 0, 0},
       [](TweenSystem& t, Object& o) {
         return t.moveLocal(o, {3, 0, 0}, 0);
       }},
      {"no distance at a speed",
       {3, 0, 0},
       [](TweenSystem& t, Object& o) { return t.moveLocalX(o, 3, 9).setSpeed(5); }},
      {"delayedCall", {3, 0, 0}, [](TweenSystem& t, Object& o) { return t.delayedCall(o, 0, [] {}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    item->transform().setLocalPosition(c.start);
    int completions = 0;
    c.make(tweens(), *item).setOnComplete([&completions] { ++completions; });
    runFrames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(item->transform().localPosition().x, 3);
    EXPECT_FALSE(tweens().isTweening(*item));
    // A second frame shows that the completion callback is not run again.
    runFrames(1);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenTiming, FloatTimesEndOnTheFrameTheyAddUpTo) {
  // At 1/60 s a frame, 0.05f + 0.1f is nine frames, although 0.05f and 0.1f
  // are each a hair over 3 and 6 frames: the tween must not wait a tenth.
  Tween move = tweens().moveLocalX(*item, 1, 0.1f).setDelay(0.05f);
  for (int frame = 1; frame <= 9; ++frame) {
    engine.runFrame(1.0 / 60);
    // Active through frame 8 and ended at 9, since (0.05 + 0.1) * 60 = 9.
    EXPECT_EQ(move.isActive(), frame < 9) << "after frame " << frame;
  }
  EXPECT_FLOAT_EQ(item->transform().localPosition().x, 1);
}

// Makes a one-second move in its first every-frame step.
class StartsATween : public Component {
 public:
  Tween tween;
  void everyFrame() override {
    // A default-made handle has id 0, so this creates one tween and leaves it alone in later
    // frames.
    if (tween.id() == 0)
      tween = engine().system<TweenSystem>()->moveLocalX(object(), 4, 1).setEase(Ease::Linear);
  }
  static void describe(TypeBuilder<StartsATween>&) {}
};

TEST_F(TweenTiming, TweenMadeDuringTheFrameStepsInThatFrameFromZero) {
  auto* starter = item->addComponent<StartsATween>();
  runFrames(1);  // made and stepped at its own moment: nothing has passed yet
  ASSERT_TRUE(starter->tween.isActive());
  EXPECT_FLOAT_EQ(item->transform().localPosition().x, 0);
  // A quarter of a second has now passed, so x is 4 * 0.25 = 1; counting the creation frame as
  // well would give 2.
  runFrames(1);
  EXPECT_FLOAT_EQ(item->transform().localPosition().x, 1);
}

TEST_F(TweenTiming, HalfTimeScaleDoublesTheRealDuration) {
  engine.time().setTimeScale(0.5f);
  bool called = false;
  Tween move = tweens().moveLocalX(*item, 8, 1).setEase(Ease::Linear);
  // A delayed call runs beside the move, so both are shown to follow game time.
  tweens().delayedCall(*stage, 1, [&called] { called = true; });
  runFrames(4);  // 1 s of real time is 0.5 s of game time
  EXPECT_FLOAT_EQ(item->transform().localPosition().x, 4);
  EXPECT_FALSE(called);
  EXPECT_TRUE(move.isActive());
  // Eight frames are 2 s of real time and 1 s of game time, the full duration of both.
  runFrames(4);
  EXPECT_FLOAT_EQ(item->transform().localPosition().x, 8);
  EXPECT_TRUE(called);
  EXPECT_FALSE(move.isActive());
}

}  // namespace
}  // namespace bl::tween_test
