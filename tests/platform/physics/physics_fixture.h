// A small engine with the physics module, and helpers to build test scenes.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "devscenes/devscene_types.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace bl {
inline std::ostream& operator<<(std::ostream& o, Vec3 v) {
  return o << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace bl

namespace bl::test {

struct PhysicsFixture {
  Engine engine;
  PhysicsWorld* world = nullptr;

  PhysicsFixture() {
    engine.log().setPrintLevel(LogLevel::Error);
    registerPhysicsModule(engine);
    devscenes::registerTestVehicleDriver(engine);
    world = engine.system<PhysicsWorld>();
  }

  // A box collider object; with a mass above 0 it gets a rigid body.
  Object* box(const std::string& name, Vec3 position, Vec3 size, float mass = 0,
              Transform* parent = nullptr) {
    Object* o = engine.createObject(name, parent, false);
    o->transform().setLocalPosition(position);
    o->addComponent<BoxCollider>()->setSize(size);
    if (mass > 0) o->addComponent<RigidBody>()->setMass(mass);
    o->setActive(true);
    return o;
  }
  Object* trigger(const std::string& name, Vec3 position, Vec3 size) {
    Object* o = engine.createObject(name, nullptr, false);
    o->transform().setLocalPosition(position);
    auto* c = o->addComponent<BoxCollider>();
    c->setSize(size);
    c->setTrigger(true);
    o->setActive(true);
    return o;
  }
  Object* ground() { return box("Ground", {0, -1, 0}, {200, 2, 200}); }

  void steps(int count) {
    for (int i = 0; i < count; ++i) engine.runFrame(0.02);
  }
  // The physics test ground and its test vehicle (nullptr when either did not load).
  Object* loadTestGround() {
    engine.addAssetFolder(BUSLINE_ASSETS_DIR);
    return engine.instantiate("Test/PhysicsGround") ? engine.instantiate("Test/TestVehicle") : nullptr;
  }
  int errors() { return engine.log().count(LogLevel::Error); }
};

// Writes every physics event its object receives as "Hook:OtherObject".
class EventLog : public Component {
 public:
  std::vector<std::string>* out = nullptr;
  std::vector<Collision> collisions;

  void onTriggerEnter(Collider& c) override { add("TriggerEnter", c); }
  void onTriggerStay(Collider& c) override { add("TriggerStay", c); }
  void onTriggerExit(Collider& c) override { add("TriggerExit", c); }
  void onCollisionEnter(const Collision& c) override { addCollision("CollisionEnter", c); }
  void onCollisionStay(const Collision& c) override { addCollision("CollisionStay", c); }
  void onCollisionExit(const Collision& c) override { addCollision("CollisionExit", c); }

 private:
  void add(const char* what, Collider& c) {
    if (out) out->push_back(object().name() + "." + what + ":" + c.object().name());
  }
  void addCollision(const char* what, const Collision& c) {
    collisions.push_back(c);
    if (out) out->push_back(object().name() + "." + what + ":" + c.object->name());
  }
};

// How many times `entry` stands in an event log.
inline size_t countOf(const std::vector<std::string>& log, const std::string& entry) {
  return static_cast<size_t>(std::count(log.begin(), log.end(), entry));
}

}  // namespace bl::test
