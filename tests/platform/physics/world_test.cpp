// Rigid bodies, colliders, ray casts and events on small fixtures.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/wheel_collider.h"

namespace bl::test {
namespace {

// Each test builds its own small world, advances it in fixed 0.02 s steps and compares poses,
// velocities, ray hits or logged events with values worked out by hand. Objects that need several
// components are created inactive and switched on once complete, so the simulation first meets
// them fully set up. EventLog components write into a string log shared by both sides of a
// contact, which makes the order of delivery testable as well as the counts. Tables of cases
// rebuild the world for each row where a row changes it; the ray table shares one.
TEST(PhysicsBodies, ShapesDroppedOnTheGroundRestAtTheirHeight) {
  struct Case {
    const char* name;
    bool meshGround;
    int shape;  // 0 box, 1 sphere, 2 capsule standing up
    float restHeight;
  };
  // Box and sphere keep their default sizes, so 0.5 is half a 1 m edge or the default radius. The
  // capsule's height is also left alone: its centre rests at 1.0, half of 2 m, whatever the radius
  // set below.
  const Case cases[] = {
      {"box on a box", false, 0, 0.5f},     {"sphere on a box", false, 1, 0.5f},
      {"capsule on a box", false, 2, 1.0f}, {"box on a mesh", true, 0, 0.5f},
      {"sphere on a mesh", true, 1, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsFixture f;
    if (c.meshGround) {
      Object* g = f.engine.createObject("Ground", nullptr, false);
      // The height function returns 0 everywhere, which makes the mesh a flat floor at y = 0, so
      // the same rest heights apply as on the box.
      g->addComponent<MeshCollider>()->setMesh(
          PhysicsMeshData::grid(20, 20, 5, [](float, float) { return 0.0f; }));
      g->setActive(true);
    } else {
      f.ground();
    }
    Object* o = f.engine.createObject("Body", nullptr, false);
    // Boxes land across the mesh's inner edges; spheres (which roll on) inside a triangle.
    o->transform().setPosition(c.shape == 1 ? Vec3{3.5f, 4, 1} : Vec3{0.3f, 4, -0.2f});
    if (c.shape == 0) o->addComponent<BoxCollider>();
    if (c.shape == 1) o->addComponent<SphereCollider>();
    if (c.shape == 2) o->addComponent<CapsuleCollider>()->setRadius(0.4f);
    auto* rb = o->addComponent<RigidBody>();
    rb->setMass(10);
    o->setActive(true);
    // 4 s: the fall of at most 3.5 m takes under 0.9 s, and the rest is for settling.
    f.steps(200);
    EXPECT_NEAR(o->transform().position().y, c.restHeight, 0.03f);
    EXPECT_LT(length(rb->velocity()), 0.05f);
    EXPECT_EQ(f.errors(), 0);
  }
}

TEST(PhysicsBodies, CollidersOnChildrenFormOneBody) {
  PhysicsFixture f;
  f.ground();
  Object* root = f.engine.createObject("Cart", nullptr, false);
  root->transform().setPosition({0, 3, 0});
  auto* rb = root->addComponent<RigidBody>();
  rb->setMass(100);
  // A mass of 0 gives the box a collider but no rigid body of its own, so it joins the nearest
  // body above it, here the cart's.
  Object* left = f.box("Left", {-2, 0, 0}, {1, 1, 1}, 0, &root->transform());
  Object* right = f.box("Right", {2, 0, 0}, {1, 1, 1}, 0, &root->transform());
  // Two levels below the body, to show that the search for it goes past the direct parent.
  Object* leaf = f.engine.createObject("Leaf", &right->transform());
  auto* sphere = leaf->addComponent<SphereCollider>();
  root->setActive(true);
  f.steps(1);
  EXPECT_EQ(f.world->bodyCount(), 1);
  EXPECT_EQ(left->getComponent<Collider>()->attachedRigidBody(), rb);
  EXPECT_EQ(sphere->attachedRigidBody(), rb);
  // Volume-weighted: two unit boxes at -2 and +2, a sphere of radius 0.5 at +2.
  float sphereVolume = 4.18879f * 0.125f;
  // The two boxes cancel out, leaving 2 * 0.5236 / 2.5236 = 0.415 m towards the side with the
  // sphere.
  EXPECT_NEAR(rb->centerOfMass().x, 2 * sphereVolume / (2 + sphereVolume), 1e-4f);
  f.steps(200);
  // Both ends rest on the ground together, level, as one body.
  EXPECT_NEAR(left->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(right->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(right->transform().position().x - left->transform().position().x, 4.0f, 1e-3f);

  // Without its rigid body the colliders become static and stay where they are.
  f.engine.destroy(rb);
  f.steps(1);
  EXPECT_EQ(left->getComponent<Collider>()->attachedRigidBody(), nullptr);
  // Taken after the step in which the body goes, then compared exactly: a static collider's
  // transform must not be written to at all, not even by a rounding error.
  Vec3 before = left->transform().position();
  f.steps(20);
  EXPECT_EQ(left->transform().position(), before);
}

TEST(PhysicsBodies, KinematicBodyFollowsItsTransformAndPushes) {
  PhysicsFixture f;
  f.ground();
  Object* pusher = f.box("Pusher", {-3, 1, 0}, {1, 2, 4}, 1000);
  auto* prb = pusher->getComponent<RigidBody>();
  prb->setKinematic(true);
  Object* crate = f.box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 10);
  f.steps(20);
  // 150 moves of 0.02 m bring the pusher from x = -3 to 0, at 1 m/s. It meets the crate with its
  // centre at x = -1 and shoves it for the last metre, to about x = 1.
  for (int i = 0; i < 150; ++i) {
    pusher->transform().translate({0.02f, 0, 0}, Space::World);
    f.steps(1);
  }
  EXPECT_NEAR(pusher->transform().position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(pusher->transform().position().y, 1.0f, 1e-4f);
  // The pusher's face is at x = 0.5; the crate is in front of it.
  EXPECT_GT(crate->transform().position().x, 0.95f);
  // Back to dynamic: it keeps its pose and starts at rest.
  prb->setKinematic(false);
  // The last kinematic move amounted to 1 m/s, and none of it may be left once the body is
  // dynamic. The pusher stands on the ground, so gravity adds no speed either.
  f.steps(1);
  EXPECT_NEAR(pusher->transform().position().x, 0.0f, 1e-3f);
  EXPECT_LT(length(prb->velocity()), 0.1f);
}

TEST(PhysicsBodies, PoseSetByCodeTeleportsAndForcesMoveBodies) {
  PhysicsFixture f;
  Object* o = f.box("Ball", {0, 0, 0}, {1, 1, 1}, 2);
  auto* rb = o->getComponent<RigidBody>();
  rb->setUseGravity(false);
  f.steps(1);
  // The step must carry this pose into the body; if the body's old pose were written back instead,
  // the object would jump to the origin again.
  o->transform().setPosition({10, 5, 0});
  f.steps(1);
  EXPECT_NEAR(o->transform().position().x, 10, 1e-4f);
  // The velocity is read back with no step in between: these two modes act at once. VelocityChange
  // ignores the mass, while the impulse below is divided by it, 4 / 2 = 2 m/s.
  rb->addForce({0, 0, 1}, ForceMode::VelocityChange);
  EXPECT_NEAR(rb->velocity().z, 1, 1e-6f);
  rb->addForce({4, 0, 0}, ForceMode::Impulse);  // 2 kg: +2 m/s
  EXPECT_NEAR(rb->velocity().x, 2, 1e-5f);
  rb->setVelocity({});
  // The body has not turned, so its own y axis is still the world's and the result can be read
  // from the y component.
  rb->addRelativeTorque({0, 90, 0}, ForceMode::VelocityChange);
  EXPECT_NEAR(rb->angularVelocity().y, 90, 1e-3f);
  // Drag 500 stops a body within a step or two.
  rb->setAngularVelocity({});
  rb->setVelocity({10, 0, 0});
  // With 0.02 s steps, drag times step is 10. A plain factor of 1 - 10 = -9 would fling the body
  // backwards ever faster, so this also checks that strong drag cannot overshoot zero.
  rb->setDrag(500);
  f.steps(2);
  EXPECT_LT(length(rb->velocity()), 0.1f);
}

TEST(PhysicsBodies, SleepingBodyWakesWhenPushed) {
  PhysicsFixture f;
  f.ground();
  Object* o = f.box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 10);
  auto* rb = o->getComponent<RigidBody>();
  f.steps(300);
  // Must hold before the push, or the test would say nothing about waking.
  ASSERT_TRUE(rb->isSleeping());
  rb->addForce({0, 0, 2000});
  f.steps(10);
  EXPECT_FALSE(rb->isSleeping());
  EXPECT_GT(o->transform().position().z, 0.05f);
}

TEST(PhysicsRays, HitsFromOutsideNotFromInside) {
  PhysicsFixture f;
  Object* target = f.box("Target", {0, 0, 10}, {2, 2, 2});
  f.trigger("Volume", {0, 0, 5}, {2, 2, 2});
  Object* body = f.box("Body", {0, 0, 20}, {2, 2, 2}, 5);
  body->getComponent<RigidBody>()->setUseGravity(false);
  // Shared by all the cases and read once more after the loop, where it still holds the last
  // case's hit.
  RaycastHit hit;
  struct Case {
    const char* name;
    Vec3 origin, direction;
    RayQuery query;
    const char* expected;  // nullptr: no hit
    float distance;
  };
  RayQuery noTriggers;
  noTriggers.hitTriggers = false;
  RayQuery shortRay;
  // One metre short of the nearest face, the trigger's at z = 4.
  shortRay.maxDistance = 3;
  RayQuery otherLayer;
  otherLayer.layerMask = layerBit(5);
  RayQuery skipBody;
  skipBody.ignoreBody = body->getComponent<RigidBody>();
  // Along z the trigger fills 4 to 6, the target 9 to 11 and the body 19 to 21. A ray starting
  // inside a shape passes out of it unseen: from z = 10 it leaves the target and meets the body at
  // 19, 9 m on. Distances are in metres whatever the direction's length, so {0, 0, -7} from z = 25
  // gives 4 and not 4 / 7.
  const Case cases[] = {
      {"from outside", {0, 0, 0}, {0, 0, 1}, {}, "Volume", 4},
      {"triggers skipped", {0, 0, 0}, {0, 0, 1}, noTriggers, "Target", 9},
      {"from inside the box", {0, 0, 10}, {0, 0, 1}, {}, "Body", 9},
      {"from inside a trigger", {0, 0, 5}, {0, 0, -1}, {}, nullptr, 0},
      {"too short", {0, 0, 0}, {0, 0, 1}, shortRay, nullptr, 0},
      {"other layer only", {0, 0, 0}, {0, 0, 1}, otherLayer, nullptr, 0},
      {"skips its own body", {0, 0, 15}, {0, 0, 1}, skipBody, nullptr, 0},
      {"unnormalised direction", {0, 0, 25}, {0, 0, -7}, {}, "Body", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool any = f.world->raycast(c.origin, c.direction, hit, c.query);
    ASSERT_EQ(any, c.expected != nullptr);
    if (!any) continue;
    EXPECT_EQ(hit.object->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
    EXPECT_NEAR(hit.point.z, c.origin.z + normalized(c.direction).z * c.distance, 2e-3f);
    EXPECT_NEAR(dot(hit.normal, normalized(c.direction)), -1.0f, 1e-3f);
  }
  // Relies on the last case hitting the body; a case added after it must do the same, or this
  // check has to move.
  EXPECT_EQ(hit.rigidBody, body->getComponent<RigidBody>());
  (void)target;

  // The target was created before the trigger, so this order can only come from the distance. Each
  // box is listed once, for its near face, with no second hit where the ray leaves it.
  std::vector<RaycastHit> all = f.world->raycastAll({0, 0, -5}, {0, 0, 1});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].object->name(), "Volume");
  EXPECT_EQ(all[1].object->name(), "Target");
  EXPECT_EQ(all[2].object->name(), "Body");
}

TEST(PhysicsRays, WheelsAreHitOnlyWhenAsked) {
  PhysicsFixture f;
  Object* car = f.engine.createObject("Car", nullptr, false);
  car->addComponent<RigidBody>()->setUseGravity(false);
  Object* wheel = f.engine.createObject("Wheel", &car->transform());
  wheel->addComponent<WheelCollider>()->radius = 0.5f;
  car->setActive(true);
  f.steps(1);
  Vec3 centre;
  Quat unused;
  // The wheel is asked for its centre because the suspension can hold it away from its object's
  // own position.
  wheel->getComponent<WheelCollider>()->getWorldPose(centre, unused);
  RaycastHit hit;
  // The wheel is the only collider here, so a plain ray finds nothing. The same ray with hitWheels
  // set stops at the tread, 5 - 0.5 = 4.5 m on.
  EXPECT_FALSE(f.world->raycast(centre + Vec3{0, 0, -5}, {0, 0, 1}, hit));
  RayQuery wheels;
  wheels.hitWheels = true;
  ASSERT_TRUE(f.world->raycast(centre + Vec3{0, 0, -5}, {0, 0, 1}, hit, wheels));
  EXPECT_EQ(hit.collider, wheel->getComponent<WheelCollider>());
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST(PhysicsEvents, TriggerEnterStayLeaveInOrder) {
  std::vector<std::string> log;
  PhysicsFixture f;
  Object* gate = f.trigger("Gate", {0, 0, 0}, {4, 4, 1});
  gate->addComponent<EventLog>()->out = &log;
  Object* ball = f.engine.createObject("Ball", nullptr, false);
  ball->transform().setPosition({0, 0, -3});
  ball->addComponent<SphereCollider>()->setRadius(0.5f);
  auto* rb = ball->addComponent<RigidBody>();
  rb->setUseGravity(false);
  rb->setVelocity({0, 0, 5});  // 0.1 m a step
  ball->addComponent<EventLog>()->out = &log;
  ball->setActive(true);
  f.steps(60);  // from z = -3 to z = +3
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "Gate.TriggerEnter:Ball");
  EXPECT_EQ(log[1], "Ball.TriggerEnter:Gate");
  EXPECT_EQ(log[log.size() - 2], "Gate.TriggerExit:Ball");
  EXPECT_EQ(log.back(), "Ball.TriggerExit:Gate");
  // Inside for about (1 + 1) / 0.1 = 20 steps: one enter, stays on each step after it, one leave.
  size_t stays = countOf(log, "Gate.TriggerStay:Ball");
  // Of the roughly 20 steps inside, the first logs the enter, leaving 19 stays. The bounds allow
  // for steps where the ball just touches a face.
  EXPECT_GE(stays, 18u);
  EXPECT_LE(stays, 21u);
  EXPECT_EQ(countOf(log, "Gate.TriggerEnter:Ball"), 1u);
  EXPECT_EQ(countOf(log, "Ball.TriggerExit:Gate"), 1u);
  // Skips the two enters at the front and the two leaves at the back. What lies between must
  // alternate strictly, the gate's object before the ball's. Writing i + 2 < size avoids the
  // unsigned wrap that size - 2 would have on a short log.
  for (size_t i = 2; i + 2 < log.size(); i += 2) {
    EXPECT_EQ(log[i], "Gate.TriggerStay:Ball");
    EXPECT_EQ(log[i + 1], "Ball.TriggerStay:Gate");
  }
}

TEST(PhysicsEvents, ColliderSwitchedOffOrDestroyedInsideATriggerLeaves) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "switched off");
    std::vector<std::string> log;  // outlives the engine, which still reports leaves as it shuts down
    PhysicsFixture f;
    Object* zone = f.trigger("Zone", {0, 0, 0}, {4, 4, 4});
    zone->addComponent<EventLog>()->out = &log;
    Object* crate = f.box("Crate", {0, 0, 0}, {1, 1, 1}, 1);
    crate->getComponent<RigidBody>()->setUseGravity(false);
    f.steps(3);
    ASSERT_EQ(countOf(log, "Zone.TriggerEnter:Crate"), 1u);
    log.clear();
    if (destroy) {
      f.engine.destroy(crate);  // at the end of the frame: this frame's step still sees it inside
    } else {
      crate->getComponent<Collider>()->setEnabled(false);
    }
    f.steps(3);
    std::vector<std::string> expected;
    if (destroy) expected.push_back("Zone.TriggerStay:Crate");
    expected.push_back("Zone.TriggerExit:Crate");
    // An exact match, so the leave comes once and nothing follows it. Switching off takes effect
    // before the next step, hence no stay in that case.
    EXPECT_EQ(log, expected);
  }
}

TEST(PhysicsEvents, EventsReachTheRigidBodysObjectAndWheelsEnterTriggers) {
  std::vector<std::string> log;
  PhysicsFixture f;
  Object* zone = f.trigger("Zone", {0, 0, 0}, {4, 4, 4});
  zone->addComponent<EventLog>()->out = &log;
  Object* car = f.engine.createObject("Car", nullptr, false);
  car->transform().setPosition({0, 0, -10});
  auto* rb = car->addComponent<RigidBody>();
  rb->setUseGravity(false);
  car->addComponent<EventLog>()->out = &log;
  // Its lower half dips into the zone, whose top is at y = 2, while the wheel passes through the
  // middle. In 2 s at 10 m/s the car goes from z = -10 to 10, clear of the zone on both sides.
  f.box("Body", {0, 2, 0}, {1, 1, 1}, 0, &car->transform());
  Object* wheel = f.engine.createObject("Wheel", &car->transform());
  wheel->addComponent<WheelCollider>();
  car->setActive(true);
  rb->setVelocity({0, 0, 10});
  f.steps(100);
  // The log sits on the car, not on the child colliders: events go to the rigid body's object,
  // once per collider. The zone's own events name the child object that entered.
  EXPECT_EQ(countOf(log, "Car.TriggerEnter:Zone"), 2u);  // the body's box and the wheel
  EXPECT_EQ(countOf(log, "Zone.TriggerEnter:Body"), 1u);
  EXPECT_EQ(countOf(log, "Zone.TriggerEnter:Wheel"), 1u);
  EXPECT_EQ(countOf(log, "Zone.TriggerExit:Wheel"), 1u);
}

TEST(PhysicsEvents, CollisionContactsPointTheRightWay) {
  std::vector<std::string> log;
  PhysicsFixture f;
  Object* ground = f.ground();
  auto* groundLog = ground->addComponent<EventLog>();
  groundLog->out = &log;
  Object* crate = f.box("Crate", {0, 2, 0}, {1, 1, 1}, 10);
  auto* crateLog = crate->addComponent<EventLog>();
  crateLog->out = &log;
  f.steps(100);
  ASSERT_FALSE(crateLog->collisions.empty());
  const Collision& first = crateLog->collisions.front();
  EXPECT_EQ(log.front(), "Ground.CollisionEnter:Crate");
  EXPECT_EQ(first.object, ground);
  // The ground has no rigid body, so the crate's report leaves this null; the object is still
  // given.
  EXPECT_EQ(first.rigidBody, nullptr);
  ASSERT_FALSE(first.contacts.empty());
  for (const ContactPoint& p : first.contacts) {
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);  // from the ground towards the crate
    EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
    EXPECT_EQ(p.thisCollider, crate->getComponent<Collider>());
  }
  // It fell about 1.5 m: the ground comes at it at about 5.4 m/s.
  EXPECT_NEAR(first.relativeVelocity.y, 5.4f, 0.4f);
  // The same contact seen from the other side: the normal and the relative velocity both change
  // sign, because each report is written from its receiver's point of view.
  const Collision& seen = groundLog->collisions.front();
  EXPECT_NEAR(seen.contacts.front().normal.y, -1.0f, 1e-3f);
  EXPECT_EQ(seen.rigidBody, crate->getComponent<RigidBody>());
  EXPECT_NEAR(seen.relativeVelocity.y, -5.4f, 0.4f);
  // The fall takes about 0.55 s, some 28 of the 100 steps, which leaves around 70 in contact.
  EXPECT_GT(countOf(log, "Crate.CollisionStay:Ground"), 50u);
}

TEST(PhysicsLayers, MatrixAndIgnoredPairsKeepCollidersApart) {
  struct Case {
    const char* name;
    bool separateLayers;
    bool ignorePair;
    bool fallsThrough;
  };
  const Case cases[] = {
      {"default", false, false, false},
      {"layers apart", true, false, true},
      {"pair ignored", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsFixture f;
    Object* ground = f.ground();
    Object* crate = f.engine.createObject("Crate", nullptr, false);
    crate->transform().setPosition({0, 2, 0});
    crate->setLayer(c.separateLayers ? 3 : 0);
    // The collider sits on a child: layers apply collider by collider inside a body.
    Object* part = f.engine.createObject("Part", &crate->transform());
    // The collider's own object decides the layer, so setting it on the crate alone would leave
    // the part colliding as before.
    part->setLayer(crate->layer());
    auto* partCollider = part->addComponent<BoxCollider>();
    crate->addComponent<RigidBody>();
    if (c.separateLayers) f.world->setLayerCollision(3, 0, false);
    crate->setActive(true);
    // Like the layer setting, this is in place before the first step, so the pair never gets to
    // touch.
    if (c.ignorePair) f.world->ignoreCollision(*partCollider, *ground->getComponent<Collider>());
    f.steps(60);
    // After 1.2 s a crate in free fall is near y = -5, and one that was stopped rests on the
    // ground, so -1 separates the two clearly.
    EXPECT_EQ(crate->transform().position().y < -1, c.fallsThrough);
  }
}

}  // namespace
}  // namespace bl::test
