// Sleeping bodies that touch nothing leave Bullet's world: they must still be hit,
// found, woken and reported exactly as if they had stayed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/raycast_hit.h"

namespace bl::test {
namespace {

// Small scenes with a single crate put to sleep in contact with nothing, then disturbed in one
// way: struck by a bullet, woken or moved by code, or entered by a trigger. parked() looks into
// the world's own bookkeeping, and the tests check it before the disturbance, since otherwise a
// pass would only show that an ordinary sleeping body works. shoot() runs the same collision with
// the crate asleep or awake, so that one run serves as the expected result for the other.
bool parked(PhysicsWorld& world, Object& o) {
  const auto& live = world.impl().liveBodies;
  const auto* record = physics_detail::recordOf(*o.getComponent<RigidBody>());
  // A parked body still has inWorld set and is missing only from liveBodies, so both conditions
  // are needed. A body without a record counts as not parked.
  return record && record->inWorld && std::find(live.begin(), live.end(), record) == live.end();
}

struct Shot {
  Vec3 targetPosition, targetVelocity, bulletVelocity;
  std::vector<std::string> log;
};

// A bullet box flies at a crate floating in empty space; the crate sleeps (and is
// parked) or is kept awake.
Shot shoot(float speed, bool asleep) {
  PhysicsFixture f;
  f.world->setGravity({0, 0, 0});
  Shot shot;
  Object* crate = f.box("Crate", {0, 0, 0}, {1, 1, 1}, 10);
  crate->addComponent<EventLog>()->out = &shot.log;
  Object* bullet = f.box("Bullet", {-5, 0.2f, 0}, {0.5f, 0.5f, 0.5f}, 50);
  auto* crateBody = crate->getComponent<RigidBody>();
  auto* bulletBody = bullet->getComponent<RigidBody>();
  f.steps(1);
  if (asleep) crateBody->sleep();
  f.steps(2);
  // Checks both premises: sleep() has led to parking within two steps, and three steps without it
  // have not.
  EXPECT_EQ(parked(*f.world, *crate), asleep);
  // At 40 m/s the bullet moves 0.8 m a 0.02 s step. The boxes overlap along x while their centres
  // are within 0.75 m, a 1.5 m stretch, so some step must land in it: -1.0, then -0.2.
  bulletBody->setVelocity({speed, 0, 0});
  for (int i = 0; i < 100; ++i) {
    // Repeated before each step, so the crate cannot doze off during the slow bullet's approach of
    // about 70 steps.
    if (!asleep) crateBody->wakeUp();
    f.steps(1);
  }
  shot.targetPosition = crate->transform().position();
  shot.targetVelocity = crateBody->velocity();
  shot.bulletVelocity = bulletBody->velocity();
  EXPECT_EQ(f.errors(), 0);
  return shot;
}

// Woken by the hit, a sleeper joins the solver in another order than one awake all
// along: a tumble later, millimetres apart.
void expectNear(Vec3 a, Vec3 b, const char* what) {
  constexpr float kTolerance = 0.02f;
  EXPECT_NEAR(a.x, b.x, kTolerance) << what;
  EXPECT_NEAR(a.y, b.y, kTolerance) << what;
  EXPECT_NEAR(a.z, b.z, kTolerance) << what;
}

}  // namespace

TEST(PhysicsParking, AParkedBodyIsHitAsAnAwakeOneIs) {
  // Slow, and nearly a metre a step.
  for (float speed : {3.0f, 40.0f}) {
    SCOPED_TRACE(speed);
    Shot asleep = shoot(speed, true), awake = shoot(speed, false);
    // Without this and the count below, two runs in which the bullet missed would agree with each
    // other and pass.
    EXPECT_GT(asleep.targetVelocity.x, 0.5f) << "the crate was hit";
    EXPECT_EQ(countOf(asleep.log, "Crate.CollisionEnter:Bullet"), 1u);
    EXPECT_EQ(asleep.log, awake.log);
    expectNear(asleep.targetPosition, awake.targetPosition, "crate position");
    expectNear(asleep.targetVelocity, awake.targetVelocity, "crate velocity");
    expectNear(asleep.bulletVelocity, awake.bulletVelocity, "bullet velocity");
  }
}

TEST(PhysicsParking, CodeWakesAParkedBody) {
  struct Case {
    const char* name;
    std::function<void(Object&)> wake;
  };
  const Case cases[] = {
      {"wakeUp", [](Object& o) { o.getComponent<RigidBody>()->wakeUp(); }},
      {"addForce",
       [](Object& o) {
         o.getComponent<RigidBody>()->addForce({0, -1, 0}, ForceMode::Impulse);
       }},
      {"setVelocity",
       [](Object& o) {
         o.getComponent<RigidBody>()->setVelocity({0, -1, 0});
       }},
      {"moved",
       [](Object& o) {
         o.transform().setPosition({3, 2, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsFixture f;
    f.ground();
    // Asleep a hand above the ground, touching nothing, as street furniture waits.
    Object* crate = f.box("Crate", {0, 0.6f, 0}, {1, 1, 1}, 10);
    auto* body = crate->getComponent<RigidBody>();
    f.steps(1);
    body->sleep();
    // Read after the first step, in which gravity may already have moved the crate a little.
    const float hover = crate->transform().position().y;
    f.steps(50);
    ASSERT_TRUE(parked(*f.world, *crate));
    EXPECT_TRUE(body->isSleeping());
    EXPECT_FLOAT_EQ(crate->transform().position().y, hover);
    RaycastHit hit;
    // The ground lies under the same ray, so a crate lost to ray casts would show up as a hit on
    // the ground instead.
    ASSERT_TRUE(f.world->raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->object().name(), "Crate") << "rays still find it";

    c.wake(*crate);
    f.steps(1);
    EXPECT_FALSE(body->isSleeping());
    f.steps(200);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f) << "it fell onto the ground";
    // Asleep again but not parked: sleep alone is not enough, the body must also be free of
    // contacts.
    EXPECT_TRUE(body->isSleeping());
    EXPECT_FALSE(parked(*f.world, *crate)) << "resting on something, it stays in the world";
    f.engine.destroyImmediate(crate);
    f.steps(1);
    EXPECT_EQ(f.errors(), 0);
  }
}

TEST(PhysicsParking, AStaticTriggerMovedOntoAParkedBodyReports) {
  std::vector<std::string> log;
  PhysicsFixture f;
  f.world->setGravity({0, 0, 0});
  Object* crate = f.box("Crate", {0, 0, 0}, {1, 1, 1}, 10);
  Object* zone = f.trigger("Zone", {30, 0, 0}, {4, 4, 4});
  zone->addComponent<EventLog>()->out = &log;
  f.steps(1);
  crate->getComponent<RigidBody>()->sleep();
  f.steps(3);
  ASSERT_TRUE(parked(*f.world, *crate));

  zone->transform().setPosition({0, 0, 0});
  f.steps(3);
  EXPECT_EQ(countOf(log, "Zone.TriggerEnter:Crate"), 1u);
  log.clear();
  zone->transform().setPosition({-30, 0, 0});
  f.steps(2);
  // Comparing the whole log also rules out a late stay or a second enter after the zone has gone.
  EXPECT_EQ(log, std::vector<std::string>{"Zone.TriggerExit:Crate"});
  EXPECT_EQ(f.errors(), 0);
}

}  // namespace bl::test
