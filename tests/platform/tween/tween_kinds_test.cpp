// Every kind of tween at its start, middle and end, against values worked out
// by hand. "Item" sits under a parent at world (10, 0, 0), turned 90 degrees
// about y and scaled 2, so world and local values differ: local (1, 2, 3) is
// world (16, 4, -2).
#include <functional>

#include "tween_test_support.h"

namespace bl::tween_test {
namespace {

// Runs a table of tweens through one loop and compares the item, or the value a tween reports,
// with hand-worked numbers at three moments. A row brings a closure that makes its tween, an
// optional one that poses the item first, and a Read that picks what expectAt looks at; Seen
// stands for tweens that report through a callback into the fixture's seen vector instead of
// moving the transform. The loop sets linear ease and a delay of one frame, so the checks fall
// after frames 1, 3 and 5.
enum class Read { WorldPosition, LocalPosition, WorldRotation, LocalRotation, LocalScale, Seen };

// Vec4 lets one table hold positions, angles, scales and colours. Rows with three numbers rely on
// w being zero, which is also what v4 gives for a Vec3.
struct KindCase {
  const char* name;
  std::function<void(Transform&)> prepare;  // before the tween is made; may be empty
  // The loop passes the fixture's own member as seen, so update callbacks can keep the reference
  // after make has returned.
  std::function<Tween(TweenSystem&, Object&, Vec4& seen)> make;
  Read read;
  Vec4 start, middle, end;  // rotations as Euler angles in degrees
};

Vec4 v4(Vec3 v) {
  return {v.x, v.y, v.z, 0};
}
Vec3 v3(Vec4 v) {
  return {v.x, v.y, v.z};
}

class TweenKinds : public TweenTest {
 protected:
  TweenKinds() {
    // Worked through for local (1, 2, 3): doubled it is (2, 4, 6), the quarter turn about y makes
    // that (6, 4, -2), and the offset gives (16, 4, -2).
    stage->transform().setLocalPosition({10, 0, 0});
    stage->transform().setLocalEulerAngles({0, 90, 0});
    stage->transform().setLocalScale({2, 2, 2});
    item->transform().setLocalPosition({1, 2, 3});
  }

  void expectAt(const KindCase& c, const char* moment, const Vec4& expected) {
    SCOPED_TRACE(std::string(c.name) + " at its " + moment);
    const Transform& tf = item->transform();
    switch (c.read) {
      case Read::WorldRotation:
      case Read::LocalRotation: {
        // Rotations are compared as quaternions because Euler angles are not unique: 270 degrees
        // about y may read back as -90. The angles are printed just to help with a failure.
        const Quat q = c.read == Read::WorldRotation ? tf.rotation() : tf.localRotation();
        EXPECT_TRUE(approximately(q, fromEuler(v3(expected)), 1e-4f))
            << "euler read back " << toEuler(q).x << ", " << toEuler(q).y << ", " << toEuler(q).z;
        return;
      }
      case Read::WorldPosition:
        return expectNear(v4(tf.position()), expected);
      case Read::LocalPosition:
        return expectNear(v4(tf.localPosition()), expected);
      case Read::LocalScale:
        return expectNear(v4(tf.localScale()), expected);
      case Read::Seen:
        return expectNear(seen, expected);
    }
  }
  static void expectNear(const Vec4& got, const Vec4& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
    EXPECT_NEAR(got.w, want.w, 1e-4f);
  }

  Vec4 seen;
};

TEST_F(TweenKinds, StartMiddleAndEndOfEveryKind) {
  const std::vector<KindCase> cases = {
      {"move",
       {},
       [](TweenSystem& t, Object& o, Vec4&) {
         // World x is 10 plus twice local z here, so these 4 units are local z going from 3 to 5.
         return t.move(o, {20, 4, -2}, 1);
       },
       Read::WorldPosition,
       {16, 4, -2},
       {18, 4, -2},
       {20, 4, -2}},
      {"moveLocal",
       {},
       [](TweenSystem& t, Object& o, Vec4&) {
         return t.moveLocal(o, {5, 6, 7}, 1);
       },
       Read::LocalPosition,
       {1, 2, 3},
       {3, 4, 5},
       {5, 6, 7}},
      // World z grows by 4, which is local x shrinking by 2 under the turned, doubled parent.
      {"moveZ",
       {},
       [](TweenSystem& t, Object& o, Vec4&) { return t.moveZ(o, 2, 1); },
       Read::LocalPosition,
       {1, 2, 3},
       {0, 2, 3},
       {-1, 2, 3}},
      {"moveLocalX",
       {},
       [](TweenSystem& t, Object& o, Vec4&) { return t.moveLocalX(o, 5, 1); },
       Read::LocalPosition,
       {1, 2, 3},
       {3, 2, 3},
       {5, 2, 3}},
      {"moveLocalY",
       {},
       [](TweenSystem& t, Object& o, Vec4&) { return t.moveLocalY(o, -2, 1); },
       Read::LocalPosition,
       {1, 2, 3},
       {1, 0, 3},
       {1, -2, 3}},
      {"moveLocalZ",
       {},
       [](TweenSystem& t, Object& o, Vec4&) { return t.moveLocalZ(o, 7, 1); },
       Read::LocalPosition,
       {1, 2, 3},
       {1, 2, 5},
       {1, 2, 7}},
      // The parent's 90 degrees count: world y goes 90 -> 180 while local goes 0 -> 90.
      {"rotate",
       {},
       [](TweenSystem& t, Object& o, Vec4&) {
         return t.rotate(o, {0, 180, 0}, 1);
       },
       Read::WorldRotation,
       {0, 90, 0},
       {0, 135, 0},
       {0, 180, 0}},
      {"rotateLocal",
       {},
       [](TweenSystem& t, Object& o, Vec4&) {
         return t.rotateLocal(o, {0, 90, 0}, 1);
       },
       Read::LocalRotation,
       {0, 0, 0},
       {0, 45, 0},
       {0, 90, 0}},
      {"rotateLocalZ keeps x",
       [](Transform& tf) {
         // The tilt about x makes the row fail if turning z resets the other axes.
         tf.setLocalEulerAngles({20, 0, 0});
       },
       [](TweenSystem& t, Object& o, Vec4&) { return t.rotateLocalZ(o, 30, 1); },
       Read::LocalRotation,
       {20, 0, 0},
       {20, 0, 15},
       {20, 0, 30}},
      // By an angle, not to one: 270 degrees the long way round.
      {"rotateAround",
       {},
       [](TweenSystem& t, Object& o, Vec4&) {
         // Going to the same end pose by the shortest way would be -90 degrees and pass -45 in the
         // middle, not 135.
         return t.rotateAround(o, {0, 1, 0}, 270, 1);
       },
       Read::LocalRotation,
       {0, 0, 0},
       {0, 135, 0},
       {0, 270, 0}},
      {"rotateAroundZ",
       [](Transform& tf) {
         // Starting at 10 tells adding from replacing: 10 - 45 = -35 half way and 10 - 90 = -80 at
         // the end.
         tf.setLocalEulerAngles({0, 0, 10});
       },
       [](TweenSystem& t, Object& o, Vec4&) { return t.rotateAroundZ(o, -90, 1); },
       Read::LocalRotation,
       {0, 0, 10},
       {0, 0, -35},
       {0, 0, -80}},
      {"scale",
       {},
       [](TweenSystem& t, Object& o, Vec4&) {
         return t.scale(o, {3, 3, 3}, 1);
       },
       Read::LocalScale,
       {1, 1, 1},
       {2, 2, 2},
       {3, 3, 3}},
      {"value",
       {},
       [](TweenSystem& t, Object& o, Vec4& seen) {
         return t.value(o, 10, 20, 1).setOnUpdate([&seen](float v) { seen.x = v; });
       },
       Read::Seen,
       {10, 0, 0, 0},
       {15, 0, 0, 0},
       {20, 0, 0, 0}},
      {"custom Vec2",
       {},
       [](TweenSystem& t, Object& o, Vec4& seen) {
         return t.custom<Vec2>(o, 1, {0, 0}, {4, 8}, [&seen](Vec2 v) { seen = {v.x, v.y, 0, 0}; });
       },
       Read::Seen,
       {0, 0, 0, 0},
       {2, 4, 0, 0},
       {4, 8, 0, 0}},
      {"custom Color",
       {},
       [](TweenSystem& t, Object& o, Vec4& seen) {
         return t.custom<Color>(o, 1, Color{0, 0, 0, 0}, Color{1, 0.5f, 0.25f, 1}, [&seen](Color c) {
           seen = {c.r, c.g, c.b, c.a};
         });
       },
       Read::Seen,
       {0, 0, 0, 0},
       {0.5f, 0.25f, 0.125f, 0.5f},
       {1, 0.5f, 0.25f, 1}},
      // The getter runs at the start, so the x set after creation is where it starts.
      {"custom with a start getter",
       {},
       [](TweenSystem& t, Object& o, Vec4& seen) {
         // From the later x of 6 the middle is (6 + 10) / 2 = 8; an x read at creation would be 1
         // and give 5.5.
         Tween tween = t.custom<float>(
             o, 1, [&o] { return o.transform().localPosition().x; }, 10.0f, [&seen](float v) { seen.x = v; });
         o.transform().setLocalPosition({6, 2, 3});
         return tween;
       },
       Read::Seen,
       {6, 0, 0, 0},
       {8, 0, 0, 0},
       {10, 0, 0, 0}},
  };

  for (const KindCase& c : cases) {
    // The previous row leaves the item in its end pose, so the pose is reset before prepare
    // adjusts it and before the tween can read a start.
    item->transform().setLocalPosition({1, 2, 3});
    item->transform().setLocalRotation(Quat::identity());
    item->transform().setLocalScale(Vec3::one());
    seen = {};
    // Calling an empty std::function throws, so rows without a prepare are skipped here.
    if (c.prepare) c.prepare(item->transform());
    // The delay puts the start exactly on the first frame: fraction 0 there, 0.5 two frames on.
    Tween tween = c.make(tweens(), *item, seen).setEase(Ease::Linear).setDelay(0.25f);
    runFrames(1);
    expectAt(c, "start", c.start);
    runFrames(2);
    expectAt(c, "middle", c.middle);
    // Half a second is left at this point; the next two frames bring the total to 0.25 + 1 = 1.25
    // s, where the tween must have ended.
    EXPECT_TRUE(tween.isActive()) << c.name;
    runFrames(2);
    expectAt(c, "end", c.end);
    EXPECT_FALSE(tween.isActive()) << c.name;
  }
  // Checked once after the loop, so an error or warning logged by any row fails the test.
  EXPECT_EQ(problemsLogged(), 0);
}

}  // namespace
}  // namespace bl::tween_test
