// Sphere casts: a ball swept along a line finds what a ray would pass beside,
// skips triggers and the body it is told to, and reports how far it got.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace bl::test {
namespace {

TEST(PhysicsWorldSphereCast, FindsTheNearestSolidWithRoomForTheSphere) {
  struct Case {
    const char* name;
    Vec3 origin;
    float radius;
    RayQuery query;
    bool hits;
    const char* object;
    float distance;  // m the centre travels
  };
  RayQuery noTriggers;
  noTriggers.hitTriggers = false;
  RayQuery shortCast;
  shortCast.maxDistance = 5;
  const Case cases[] = {
      // The wall's near face is at z = 10.
      {"straight at the wall", {0, 1, 0}, 0.5f, {}, true, "Wall", 9.5f},
      {"beside a pole a ray would miss", {1.5f, 1, 0}, 0.5f, noTriggers, true, "Pole", 4.6f},
      {"a trigger counts when asked", {-3, 1, 0}, 0.5f, {}, true, "Trigger", 2.5f},
      {"triggers skipped", {-3, 1, 0}, 0.5f, noTriggers, true, "Wall", 9.5f},
      {"too short to reach the wall", {0, 1, 0}, 0.5f, shortCast, false, nullptr, 0},
      {"no room needed: zero radius", {0, 1, 0}, 0, {}, false, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsFixture f;
    f.box("Wall", {0, 1, 10.5f}, {20, 4, 1});
    f.box("Pole", {2, 1, 5}, {0.2f, 4, 0.2f});
    f.trigger("Trigger", {-3, 1, 3.5f}, {1, 4, 1});
    RaycastHit hit;
    ASSERT_EQ(f.world->sphereCast(c.origin, c.radius, {0, 0, 1}, hit, c.query), c.hits);
    if (!c.hits) continue;
    EXPECT_EQ(hit.object->name(), c.object);
    EXPECT_NEAR(hit.distance, c.distance, 0.05f);
    EXPECT_LT(hit.normal.z, 0) << "the normal faces back along the cast";
  }
}

TEST(PhysicsWorldSphereCast, SkipsTheIgnoredBodyAndWhatItCarries) {
  PhysicsFixture f;
  f.box("Wall", {0, 1, 10.5f}, {20, 4, 1});
  Object* bus = f.box("Bus", {0, 1, 3}, {2.5f, 3, 4}, 1000);
  f.box("Roof Box", {0, 3, 0}, {1, 1, 1}, 0, &bus->transform());
  RigidBody* body = bus->getComponent<RigidBody>();
  body->setKinematic(true);
  f.steps(1);
  RayQuery query;
  RaycastHit hit;
  ASSERT_TRUE(f.world->sphereCast({0, 1, -2}, 0.4f, {0, 0, 1}, hit, query));
  EXPECT_EQ(hit.rigidBody, body);
  query.ignoreBody = body;
  ASSERT_TRUE(f.world->sphereCast({0, 1, -2}, 0.4f, {0, 0, 1}, hit, query));
  EXPECT_EQ(hit.object->name(), "Wall");
  EXPECT_NEAR(hit.distance, 11.6f, 0.05f);
}

}  // namespace
}  // namespace bl::test
