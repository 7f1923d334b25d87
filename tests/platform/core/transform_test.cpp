// World and local poses through parents, re-parenting, and Euler angles read back in 0..360.
#include <vector>

#include <gtest/gtest.h>

#include "core_test_support.h"

namespace bl::test {
namespace {

// Commas inside braces split macro arguments, so a Vec3 written in place needs its own
// parentheses, as in (Vec3{7, -2, 4}). On failure both vectors are printed.
#define EXPECT_VEC3_NEAR(a, b) EXPECT_TRUE(approximately((a), (b), 1e-4f)) << (a) << " vs " << (b)

// Angles are in degrees. A row that gives just position and angles keeps a scale of one, and empty
// braces mean zero.
struct Pose {
  Vec3 position;
  Vec3 euler;
  Vec3 scale = Vec3::one();
};

struct ChainCase {
  const char* name;
  Pose parent;
  Pose child;    // local
  Vec3 world;    // the child's world position, worked out by hand
  Vec3 forward;  // the child's world forward axis
};

// A child's world position is its local position scaled, then turned, then moved by the parent. In
// the turned and scaled case (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0) and moves by 10 to
// (12, 0, 0). In the last case (0, 0, 2) turns down to (0, -2, 0) and moves up by 5 to (0, 3, 0).
TEST(Transforms, ChildPosesFollowTheParent) {
  const std::vector<ChainCase> cases = {
      {"translation only", {{1, 2, 3}, {}}, {{0, 1, 0}, {}}, {1, 3, 3}, {0, 0, 1}},
      // +90 about y turns forward (z) into right (x) and right into back.
      {"parent turned about y", {{0, 0, 0}, {0, 90, 0}}, {{1, 0, 0}, {}}, {0, 0, -1}, {1, 0, 0}},
      {"parent turned and scaled",
       {{10, 0, 0}, {0, 90, 0}, {2, 2, 2}},
       {{0, 0, 1}, {}},
       {12, 0, 0},
       {1, 0, 0}},
      {"non-uniform scale", {{0, 0, 0}, {}, {1, 3, 1}}, {{1, 1, 1}, {}}, {1, 3, 1}, {0, 0, 1}},
      // +90 about x turns forward into down.
      {"both turned", {{0, 5, 0}, {90, 0, 0}}, {{0, 0, 2}, {0, 90, 0}}, {0, 3, 0}, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    Object* parent = w.make("P");
    parent->transform().setLocalPosition(c.parent.position);
    parent->transform().setLocalEulerAngles(c.parent.euler);
    parent->transform().setLocalScale(c.parent.scale);
    Object* child = w.make("C", parent);
    Transform& t = child->transform();
    t.setLocalPosition(c.child.position);
    t.setLocalEulerAngles(c.child.euler);
    EXPECT_VEC3_NEAR(t.position(), c.world);
    EXPECT_VEC3_NEAR(t.forward(), c.forward);
    // The parent's point conversion must agree with the child's own position, and its inverse must
    // undo the scale and the turn as well as the move.
    EXPECT_VEC3_NEAR(parent->transform().transformPoint(c.child.position), c.world);
    EXPECT_VEC3_NEAR(parent->transform().inverseTransformPoint(c.world), c.child.position);

    // Round trips: setting the world pose gives back the same local pose.
    Quat worldRotation = t.rotation();
    // World setters have to convert back through the parent, so writing the pose just read must
    // leave the local values as they were set.
    t.setPosition(c.world);
    t.setRotation(worldRotation);
    EXPECT_VEC3_NEAR(t.localPosition(), c.child.position);
    EXPECT_TRUE(approximately(t.localRotation(), fromEuler(c.child.euler), 1e-4f));
    t.setPosition({7, -2, 4});
    EXPECT_VEC3_NEAR(t.position(), (Vec3{7, -2, 4}));

    // Moving the parent moves the child.
    parent->transform().setPosition(c.parent.position + Vec3{0, 10, 0});
    // The parent's turn and scale are unchanged, so its move of 10 up carries over one to one: y
    // goes from -2 to 8.
    EXPECT_VEC3_NEAR(t.position(), (Vec3{7, 8, 4}));
  }
}

// With the world pose kept, the local values are recomputed for the new parent. Without it they
// stay and are read in the parent's space: (1, 2, 3) doubled and moved by (5, 0, 0) gives (7, 4,
// 6).
TEST(Transforms, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
  struct Case {
    const char* name;
    Pose newParent;
    bool keepWorldPose;
    Vec3 position;  // the child's world position afterwards
  };
  const std::vector<Case> cases = {
      {"kept under a turned, scaled parent", {{5, 0, 0}, {0, 90, 0}, {2, 2, 2}}, true, {1, 2, 3}},
      {"kept under a plain parent", {{-1, -1, -1}, {}}, true, {1, 2, 3}},
      {"local pose kept instead", {{5, 0, 0}, {}, {2, 2, 2}}, false, {7, 4, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    Object* parent = w.make("P");
    parent->transform().setLocalPosition(c.newParent.position);
    parent->transform().setLocalEulerAngles(c.newParent.euler);
    parent->transform().setLocalScale(c.newParent.scale);
    Object* child = w.make("C");
    Transform& t = child->transform();
    // The child has no parent yet, so this world pose is its local pose too, which the third case
    // relies on.
    t.setPose({1, 2, 3}, fromEuler(0, 30, 0));
    t.setParent(&parent->transform(), c.keepWorldPose);
    EXPECT_EQ(t.parent(), &parent->transform());
    EXPECT_VEC3_NEAR(t.position(), c.position);
    if (c.keepWorldPose) {
      EXPECT_TRUE(approximately(t.rotation(), fromEuler(0, 30, 0), 1e-4f));
      // Under the parent of scale 2 this holds only if the child's local scale was changed to a
      // half.
      EXPECT_VEC3_NEAR(t.lossyScale(), Vec3::one());
    }
    // And back to the root, keeping the world pose.
    Vec3 before = t.position();
    // The second argument is left out here, and the unchanged position below shows that keeping
    // the world pose is the default.
    t.setParent(nullptr);
    EXPECT_EQ(t.parent(), nullptr);
    EXPECT_VEC3_NEAR(t.position(), before);
    // The child must still be found by name after leaving its parent for the root.
    EXPECT_EQ(w.engine.find("C"), child);
  }
}

// Moving an object under its own child or under itself would make a loop that a walk up the
// parents never leaves. Both calls must leave the tree as it was, with A at the root and B under
// A.
TEST(Transforms, SetParentRefusesCycles) {
  World w;
  Object* a = w.make("A");
  Object* b = w.make("B", a);
  a->transform().setParent(&b->transform());
  a->transform().setParent(&a->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_EQ(b->transform().parent(), &a->transform());
}

// Each angle is brought into the range from 0 up to but not including 360: 370 reads as 10, -5 as
// 355 and 720 as 0.
TEST(Transforms, EulerAnglesReadBackFrom0To360) {
  struct Case {
    Vec3 set;
    Vec3 read;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, {0, 0, 0}},         {{-90, 0, 0}, {270, 0, 0}},   {{0, -45, 0}, {0, 315, 0}},
      {{10, 370, -5}, {10, 10, 355}}, {{30, 60, 90}, {30, 60, 90}}, {{0, 720, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.set);
    World w;
    Object* parent = w.make("P");
    Object* child = w.make("C", parent);
    child->transform().setLocalEulerAngles(c.set);
    Vec3 local = child->transform().localEulerAngles();
    Vec3 world = child->transform().eulerAngles();
    // The parent is still unturned here, so local and world angles must read the same.
    for (Vec3 e : {local, world}) {
      for (int i = 0; i < 3; ++i) {
        EXPECT_GE(e[i], 0);
        EXPECT_LT(e[i], 360);
        float d = std::fabs(e[i] - c.read[i]);
        // The distance is measured around the circle, because rounding can turn an expected 0 into
        // 359.9995. There d is 359.9995 and 360 - d is 0.0005, which passes.
        EXPECT_LT(std::min(d, 360 - d), 1e-3f) << e;
      }
    }
    // Under a turned parent the world angles add up about y.
    parent->transform().setEulerAngles({0, 100, 0});
    child->transform().setLocalEulerAngles({0, 300, 0});
    // 100 + 300 = 400, which wraps to 40.
    EXPECT_VEC3_NEAR(child->transform().eulerAngles(), (Vec3{0, 40, 0}));
  }
}

// The steps build on each other: each expected value depends on the pose left by the calls before
// it.
TEST(Transforms, RotateAndTranslateInOwnOrWorldAxes) {
  World w;
  Object* o = w.make("O");
  Transform& t = o->transform();
  t.setEulerAngles({0, 90, 0});
  t.translate({0, 0, 2});  // own forward is world right
  EXPECT_VEC3_NEAR(t.position(), (Vec3{2, 0, 0}));
  t.translate({0, 0, 2}, Space::World);
  EXPECT_VEC3_NEAR(t.position(), (Vec3{2, 0, 2}));
  t.rotate(Vec3{90, 0, 0});  // pitch about own right: forward goes down
  EXPECT_VEC3_NEAR(t.forward(), (Vec3{0, -1, 0}));
  t.setEulerAngles({0, 0, 0});
  t.rotate(Vec3{0, 0, 90}, Space::World);
  // A quarter turn about world z carries right (x) into up (y).
  EXPECT_VEC3_NEAR(t.right(), (Vec3{0, 1, 0}));
  // The object still stands at (2, 0, 2), so the target lies 8 straight ahead along world z.
  t.lookAt({2, 0, 10});
  EXPECT_VEC3_NEAR(t.forward(), (Vec3{0, 0, 1}));
}

TEST(Transforms, ChildOrder) {
  World w;
  Object* p = w.make("P");
  Object* a = w.make("A", p);
  Object* b = w.make("B", p);
  Object* c = w.make("C", p);
  // Moving C to the front shifts the others back by one: the order becomes C, A, B, and the later
  // move to the end restores A, B, C.
  c->transform().setSiblingIndex(0);
  EXPECT_EQ(&p->transform().child(0)->object(), c);
  EXPECT_EQ(a->transform().siblingIndex(), 1);
  c->transform().setAsLastSibling();
  EXPECT_EQ(&p->transform().child(2)->object(), c);
  EXPECT_EQ(b->transform().siblingIndex(), 1);
  EXPECT_TRUE(c->transform().isChildOf(p->transform()));
}

}  // namespace
}  // namespace bl::test
