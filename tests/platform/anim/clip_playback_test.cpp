// Clips sampled by hand-computed values: interpolation between keys, and
// looping or once clips played by an animator for a number of frames.
#include <cmath>

#include "anim_test_support.h"

namespace bl::anim_test {
namespace {

// Times outside the keys clamp to the nearest end: -1 gives 0 and 9 gives 4. Linear at 1.5 s is 10
// + (4 - 10) * 0.5 = 7. Step keeps the earlier key until the next one's exact time, so 1.99 s
// still gives 10 and 2 s gives 4. Smooth agrees with linear half way between keys, hence 5 and 7.
TEST(AnimCurve, InterpolatesBetweenKeysAsAsked) {
  struct Case {
    Interpolation interpolation;
    float t;
    float expected;
  };
  // Keys: 0 s -> 0, 1 s -> 10, 2 s -> 4.
  const Case cases[] = {
      {Interpolation::Linear, -1, 0},   {Interpolation::Linear, 0.25f, 2.5f},
      {Interpolation::Linear, 1, 10},   {Interpolation::Linear, 1.5f, 7},
      {Interpolation::Linear, 9, 4},    {Interpolation::Step, 0.5f, 0},
      {Interpolation::Step, 1, 10},     {Interpolation::Step, 1.99f, 10},
      {Interpolation::Step, 2, 4},      {Interpolation::Smooth, 0.25f, 1.5625f},  // 10 * (0.25^2 * (3 - 0.5))
      {Interpolation::Smooth, 0.5f, 5}, {Interpolation::Smooth, 1.5f, 7},
  };
  for (const Case& c : cases) {
    // The helper is called by its qualified name because the variable being declared is also
    // called curve and would hide it in its own initialiser.
    AnimCurve curve = anim_test::curve("", AnimProperty::Position,
                                       {{0, {0, 0, 0}}, {1, {10, 0, 0}}, {2, {4, 0, 0}}}, c.interpolation);
    EXPECT_FLOAT_EQ(curve.sample(c.t).x, c.expected)
        << interpolationName(c.interpolation) << " at " << c.t << " s";
  }
}

// Two keys share 1 s. Up to that time the curve heads for the first of them, so 0.5 s gives 0.5;
// at exactly 1 s the later key wins with 5. A curve with one key has no span to interpolate and
// gives that key's value before and after its time.
TEST(AnimCurve, KeysAtTheSameTimeJumpAndOneKeyHolds) {
  AnimCurve jump =
      curve("", AnimProperty::Position, {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {1, {5, 0, 0}}, {2, {5, 0, 0}}});
  EXPECT_FLOAT_EQ(jump.sample(0.5f).x, 0.5f);
  EXPECT_FLOAT_EQ(jump.sample(1).x, 5);
  AnimCurve single = curve("", AnimProperty::Position, {{0.5f, {3, 0, 0}}});
  EXPECT_FLOAT_EQ(single.sample(0).x, 3);
  EXPECT_FLOAT_EQ(single.sample(7).x, 3);
}

class ClipPlayback : public AnimTest {};

// A frame is 0.125 s, so 20 frames are 2.5 s: 0.5 s into the second play, where x is 5. At 32
// frames, exactly two plays, a looping clip is back at its first key and gives 0, while a once
// clip past its end stays on the last key, 4.
TEST_F(ClipPlayback, LoopingAndOnceClipsAtSampleTimes) {
  struct Case {
    bool loop;
    int frames;  // of kFrame s
    float expectedX;
    // Time played divided by the clip's length, never wrapped or clamped: 26 frames of a once clip
    // are 3.25 s / 2 s = 1.625, although the pose stopped changing at 1.
    float expectedNormalized;
  };
  // Keys 0 s -> 0, 1 s -> 10, 2 s -> 4: the clip lasts 2 s.
  const Case cases[] = {
      {false, 4, 5, 0.25f},     {false, 12, 7, 0.75f}, {false, 16, 4, 1},    {false, 26, 4, 1.625f},
      {true, 4, 5, 0.25f},      {true, 20, 5, 1.25f},  {true, 28, 7, 1.75f}, {true, 32, 0, 2},
      {true, 46, 5.5f, 2.875f},  // 1.75 s into the third play: 10 + (4 - 10) * 0.75
  };
  for (const Case& c : cases) {
    Object* o = engine.createObject("Thing", &stage->transform());
    auto ramp =
        clip({curve("", AnimProperty::Position, {{0, {0, 0, 0}}, {1, {10, 0, 0}}, {2, {4, 0, 0}}})}, c.loop);
    Animator* a = animate(o, controller({}, {state("play", ramp)}, {}));
    runFrames(c.frames);
    SCOPED_TRACE(std::string(c.loop ? "looping" : "once") + " after " + std::to_string(c.frames) + " frames");
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, c.expectedX);
    EXPECT_FLOAT_EQ(a->normalizedTime(), c.expectedNormalized);
    engine.destroyImmediate(o);
  }
}

// The length of 2 s is given apart from the keys, which end at 1 s. If the loop came round at the
// last key instead, 1.5 s would be 0.5 s into the second play and x would be 4, not 8.
TEST_F(ClipPlayback, ClipLengthLongerThanItsKeysHoldsTheLastKey) {
  auto paused = clip({curve("", AnimProperty::Position, {{0, {0, 0, 0}}, {1, {8, 0, 0}}})}, true, 2);
  animate(person, controller({}, {state("play", paused)}, {}));
  runFrames(12);  // 1.5 s: past the last key, before the loop comes round
  EXPECT_FLOAT_EQ(x(), 8);
  runFrames(6);  // 2.25 s: 0.25 s into the second play
  EXPECT_FLOAT_EQ(x(), 2);
}

// Positions, rotations and scales are written to the transforms, while alpha and texture offset
// leave through the bound callbacks. All curves start and end on round values, so after 0.5 s each
// result is the midpoint of its two keys.
TEST_F(ClipPlayback, AnimatesEveryPropertyOfTheObjectOrAChild) {
  Object* arm = child(person, "Arm");
  Object* hand = child(arm, "Hand");
  // Starts outside the clip's range, as the offset does, so a callback that is never called cannot
  // pass for a sampled value.
  float alpha = -1;
  Vec2 offset{-1, -1};
  auto all = clip({curve("", AnimProperty::Position, {{0, {0, 0, 0}}, {1, {2, 4, 6}}}),
                   curve("Arm", AnimProperty::Rotation, {{0, {0, 0, 0}}, {1, {0, 90, 0}}}),
                   curve("Arm/Hand", AnimProperty::Scale, {{0, {1, 1, 1}}, {1, {3, 3, 3}}}),
                   curve("Arm/Hand", AnimProperty::ColorAlpha, {{0, {1, 0, 0}}, {1, {0, 0, 0}}}),
                   curve("", AnimProperty::TextureOffset, {{0, {0, 0, 0}}, {1, {0.5f, -1, 0}}})});
  Animator* a = animate(person, controller({}, {state("play", all)}, {}));
  a->bindColorAlpha("Arm/Hand", [&alpha](float v) { alpha = v; });
  a->bindTextureOffset("", [&offset](Vec2 v) { offset = v; });
  runFrames(4);  // 0.5 s
  EXPECT_TRUE(approximately(person->transform().localPosition(), Vec3{1, 2, 3}));
  EXPECT_TRUE(approximately(arm->transform().localRotation(), fromEuler(0, 45, 0), 1e-5f));
  EXPECT_TRUE(approximately(hand->transform().localScale(), Vec3{2, 2, 2}));
  EXPECT_FLOAT_EQ(alpha, 0.5f);
  EXPECT_FLOAT_EQ(offset.x, 0.25f);
  EXPECT_FLOAT_EQ(offset.y, -0.5f);
  EXPECT_TRUE(logged(LogLevel::Error).empty());
  EXPECT_TRUE(logged(LogLevel::Warning).empty());
}

// A relative curve adds to the pose found when it starts, not to the last frame's result. So y
// ends at 1 + 2 = 3 and does not pile up over eight frames.
TEST_F(ClipPlayback, RelativeCurvesBuildOnThePoseAndAxesLeaveTheRest) {
  person->transform().setLocalPosition({5, 1, 2});
  person->transform().setLocalRotation(fromEuler(0, 90, 0));
  AnimCurve rise =
      curve("", AnimProperty::Position, {{0, {0, 0, 0}}, {1, {9, 2, 9}}}, Interpolation::Linear, true);
  // The keys also hold 9 for x and z. With only the y axis enabled these must never reach the
  // object, which is why 7 and -3 set from outside survive.
  rise.axes = kAxisY;
  AnimCurve nod =
      curve("", AnimProperty::Rotation, {{0, {0, 0, 0}}, {1, {30, 0, 0}}}, Interpolation::Linear, true);
  animate(person, controller({}, {state("play", clip({rise, nod}))}, {}));
  runFrames(4);
  // Someone else moves the object along x and z meanwhile; the curve only writes y.
  person->transform().setLocalPosition({7, person->transform().localPosition().y, -3});
  runFrames(4);  // 1 s
  // The nod is multiplied on the right of the starting rotation, so it turns about the object's
  // own x axis after the 90 degree turn. The other order would tilt it about the parent's axis.
  EXPECT_TRUE(approximately(person->transform().localPosition(), Vec3{7, 3, -3}));
  EXPECT_TRUE(
      approximately(person->transform().localRotation(), fromEuler(0, 90, 0) * fromEuler(30, 0, 0), 1e-5f));
}

}  // namespace
}  // namespace bl::anim_test
