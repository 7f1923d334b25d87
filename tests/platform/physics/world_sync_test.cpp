// Keeping the simulation in step with what code moves, switches off and
// removes: moved colliders are found again, static triggers report like any
// other, and removing one collider among many leaves the rest as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace bl::test {
namespace {

// The object a downward ray at (x, z) hits first, or "" for none.
std::string hitBelow(PhysicsWorld& world, float x, float z) {
  RaycastHit hit;
  if (!world.raycast({x, 50, z}, {0, -1, 0}, hit)) return "";
  return hit.collider ? hit.collider->object().name() : "";
}

TEST(PhysicsSync, MovedCollidersAreFoundWhereTheyWentNow) {
  PhysicsFixture f;
  Object* post = f.box("Post", {0, 0, 0}, {1, 1, 1});
  Object* holder = f.engine.createObject("Holder");
  f.box("Held", {0, 0, 0}, {1, 1, 1}, 0, &holder->transform());
  holder->transform().setPosition({20, 0, 0});
  f.steps(2);
  ASSERT_EQ(hitBelow(*f.world, 0, 0), "Post");
  ASSERT_EQ(hitBelow(*f.world, 20, 0), "Held");

  // Moved by code in the middle of a frame: seen at once after syncTransforms.
  post->transform().setPosition({10, 0, 0});
  f.world->syncTransforms();
  EXPECT_EQ(hitBelow(*f.world, 10, 0), "Post");
  EXPECT_EQ(hitBelow(*f.world, 0, 0), "");

  // A collider moves with its parent's transform; rays see it from the next frame on.
  holder->transform().setPosition({-20, 0, 5});
  f.steps(1);
  EXPECT_EQ(hitBelow(*f.world, -20, 5), "Held");
  EXPECT_EQ(hitBelow(*f.world, 20, 0), "");
  EXPECT_EQ(f.errors(), 0);
}

TEST(PhysicsSync, RemovingOneColliderAmongManyLeavesTheOthers) {
  PhysicsFixture f;
  std::vector<Object*> posts;
  for (int i = 0; i < 300; ++i)
    posts.push_back(f.box("Post" + std::to_string(i), {i * 3.0f, 0, 0}, {1, 1, 1}));
  f.steps(3);  // enough for the statics to settle into the broad phase's static tree
  // One from the middle switched off, one destroyed, and one moved and switched off in the same frame.
  posts[57]->setActive(false);
  f.engine.destroyImmediate(posts[120]);
  posts[33]->transform().setPosition({0, 0, 40});
  posts[33]->getComponent<Collider>()->setEnabled(false);
  f.steps(1);
  EXPECT_EQ(f.world->colliderCount(), 297);
  EXPECT_EQ(hitBelow(*f.world, 57 * 3.0f, 0), "");
  EXPECT_EQ(hitBelow(*f.world, 120 * 3.0f, 0), "");
  EXPECT_EQ(hitBelow(*f.world, 0, 40), "");
  for (int i : {0, 32, 34, 56, 58, 119, 121, 298, 299}) {
    EXPECT_EQ(hitBelow(*f.world, i * 3.0f, 0), "Post" + std::to_string(i)) << i;
  }
  // The last one took a freed place in the world's list: it still follows its transform.
  posts[299]->transform().setPosition({0, 0, -30});
  f.steps(1);
  EXPECT_EQ(hitBelow(*f.world, 0, -30), "Post299");
  // Switched on again, it is back.
  posts[57]->setActive(true);
  f.steps(1);
  EXPECT_EQ(hitBelow(*f.world, 57 * 3.0f, 0), "Post57");
  EXPECT_EQ(f.world->colliderCount(), 298);
  EXPECT_EQ(f.errors(), 0);
}

TEST(PhysicsSync, StaticTriggerMovedOntoARestingBodyReports) {
  std::vector<std::string> log;
  PhysicsFixture f;
  f.ground();
  Object* crate = f.box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 10);
  auto* body = crate->getComponent<RigidBody>();
  Object* zone = f.trigger("Zone", {30, 1, 0}, {4, 4, 4});
  zone->addComponent<EventLog>()->out = &log;
  f.steps(200);
  ASSERT_TRUE(body->isSleeping());
  ASSERT_TRUE(log.empty());

  zone->transform().setPosition({0, 1, 0});
  f.steps(5);
  EXPECT_EQ(countOf(log, "Zone.TriggerEnter:Crate"), 1u);
  EXPECT_EQ(countOf(log, "Zone.TriggerStay:Crate"), 4u);  // every step after the enter, asleep or not
  EXPECT_TRUE(body->isSleeping());

  log.clear();
  zone->transform().setPosition({-30, 1, 0});
  f.steps(2);
  EXPECT_EQ(log, std::vector<std::string>{"Zone.TriggerExit:Crate"});
  EXPECT_EQ(f.errors(), 0);
}

TEST(PhysicsSync, KinematicBodyLeftStillSleepsAndStillReports) {
  std::vector<std::string> log;
  PhysicsFixture f;
  Object* zone = f.trigger("Zone", {20, 0, 0}, {6, 6, 6});
  zone->addComponent<EventLog>()->out = &log;
  Object* block = f.box("Block", {20, 0, 0}, {2, 1, 2}, 100);
  auto* body = block->getComponent<RigidBody>();
  body->setKinematic(true);
  f.steps(1);
  // Built far from the origin, it has not come flying from there.
  EXPECT_LT(length(body->velocity()), 0.01f);
  f.steps(150);  // long enough to fall asleep
  log.clear();
  f.steps(10);
  EXPECT_EQ(countOf(log, "Zone.TriggerStay:Block"), 10u);
  // Moved by code it wakes, has the velocity of its move, and leaves.
  block->transform().setPosition({20, 0, 20});
  f.steps(1);
  EXPECT_GT(length(body->velocity()), 100.0f);  // 20 m in one 0.02 s step
  f.steps(2);
  EXPECT_EQ(countOf(log, "Zone.TriggerExit:Block"), 1u);
  EXPECT_EQ(f.errors(), 0);
}

// Which body a collider belongs to follows its re-parenting, however far up the change is.
TEST(PhysicsSync, ReparentedCollidersBelongToTheirNearestBody) {
  struct Case {
    const char* what;
    const char* partUnder;   // where the part hangs at first: "Car", "Mount" or "" for the root
    const char* mountUnder;  // where its mount hangs: "Car", "Truck" or "" for the root
    const char* moved;       // "Part" or "Mount"
    const char* movedTo;     // "Car", "Truck" or "" for the root
    const char* expected;    // the body it belongs to afterwards, "" for none
  };
  const Case cases[] = {
      {"a static part hung under a body", "", "", "Part", "Car", "Car"},
      {"a part moved from one body to another", "Car", "", "Part", "Truck", "Truck"},
      {"a part taken out of its body", "Car", "", "Part", "", ""},
      {"its mount hung under a body", "Mount", "", "Mount", "Car", "Car"},
      {"its mount moved between bodies", "Mount", "Car", "Mount", "Truck", "Truck"},
      {"its mount taken out of its body", "Mount", "Car", "Mount", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsFixture f;
    std::map<std::string, Object*> objects;
    for (const char* name : {"Car", "Truck"}) {
      objects[name] = f.box(name, {name[0] == 'C' ? 10.0f : -10.0f, 5, 0}, {2, 1, 4}, 100);
      objects[name]->getComponent<RigidBody>()->setKinematic(true);
    }
    auto place = [&](const char* name) { return *name ? &objects[name]->transform() : nullptr; };
    objects["Mount"] = f.engine.createObject("Mount", place(c.mountUnder));
    objects["Part"] = f.box("Part", {0, 1, 0}, {1, 1, 1}, 0, place(c.partUnder));
    f.steps(1);
    objects[c.moved]->transform().setParent(place(c.movedTo));
    f.steps(1);
    RigidBody* body = objects["Part"]->getComponent<BoxCollider>()->attachedRigidBody();
    EXPECT_EQ(body ? body->object().name() : "", c.expected);
    EXPECT_EQ(f.errors(), 0);
  }
}

// Broad-phase boxes of moving things reach ahead of them: that alone never makes a touch.
TEST(PhysicsSync, MovingTriggerReportsOnlyRealTouches) {
  std::vector<std::string> log;
  PhysicsFixture f;
  f.box("Wall", {0, 0, 0}, {1, 4, 4});
  Object* car = f.box("Car", {-10, 0, 0}, {2, 1, 1}, 100);
  car->getComponent<RigidBody>()->setKinematic(true);
  Object* nose = f.engine.createObject("Nose", &car->transform(), false);
  auto* sensor = nose->addComponent<BoxCollider>();
  sensor->setSize({1, 1, 1});
  sensor->setCenter({1.5f, 0, 0});  // the sensor's front face 2 m ahead of the car's centre
  sensor->setTrigger(true);
  nose->addComponent<EventLog>()->out = &log;
  nose->setActive(true);
  // At 10 m/s up to 0.2 m short of the wall (front face at -0.7), then held there.
  for (float x = -10; x < -2.7f; x += 0.2f) {
    car->transform().setPosition({x, 0, 0});
    f.steps(1);
  }
  car->transform().setPosition({-2.7f, 0, 0});
  f.steps(20);
  EXPECT_EQ(countOf(log, "Nose.TriggerEnter:Wall"), 0u);
  car->transform().setPosition({-2.3f, 0, 0});
  f.steps(3);
  EXPECT_EQ(countOf(log, "Nose.TriggerEnter:Wall"), 1u);
  car->transform().setPosition({-2.7f, 0, 0});
  f.steps(3);
  EXPECT_EQ(countOf(log, "Nose.TriggerExit:Wall"), 1u);
  EXPECT_EQ(f.errors(), 0);
}

}  // namespace
}  // namespace bl::test
