// A scene loaded after others plays out bit for bit as it does in a fresh
// process: the broad phase's proxy numbers and tree shape, which order the
// contacts the solver works through, must not carry the earlier scenes' history.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "physics_fixture.h"
#include "platform/core/scene_manager.h"
#include "platform/math/quat.h"

namespace bl::test {
namespace {

// Boxes dropped onto one another at angles: many contacts at once, whose order shows.
void buildPile(Engine& engine, LoadContext&) {
  Object* ground = engine.createObject("Ground");
  ground->transform().setLocalPosition({0, -1, 0});
  ground->addComponent<BoxCollider>()->setSize({40, 2, 40});
  for (int i = 0; i < 24; ++i) {
    Object* o = engine.createObject("Box" + std::to_string(i), nullptr, false);
    o->transform().setLocalPosition({0.3f * static_cast<float>(i % 3), 0.6f + 0.9f * static_cast<float>(i),
                                     0.2f * static_cast<float>(i % 4)});
    o->transform().setLocalRotation(
        fromEuler(7.0f * static_cast<float>(i), 13.0f * static_cast<float>(i), 0));
    o->addComponent<BoxCollider>()->setSize({1, 0.8f, 1.2f});
    o->addComponent<RigidBody>()->setMass(1 + 0.1f * static_cast<float>(i));
    o->setActive(true);
  }
}

// A busier scene before it: standing and moving colliders that come and go.
void buildYard(Engine& engine, LoadContext&) {
  for (int i = 0; i < 300; ++i) {
    Object* o = engine.createObject("Post" + std::to_string(i), nullptr, false);
    o->transform().setLocalPosition({static_cast<float>(i % 20) * 3, static_cast<float>(i / 20) * 0.7f, 5});
    o->addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    if (i % 4 == 0) o->addComponent<RigidBody>()->setMass(2);
    o->setActive(true);
  }
}

std::vector<float> settledPile(bool yardFirst) {
  PhysicsFixture f;
  f.engine.scenes().addScene("Yard", buildYard);
  f.engine.scenes().addScene("Pile", buildPile);
  if (yardFirst) {
    EXPECT_TRUE(f.engine.scenes().loadSceneNow("Yard"));
    f.steps(40);
  }
  EXPECT_TRUE(f.engine.scenes().loadSceneNow("Pile"));
  f.steps(150);
  std::vector<float> poses;
  for (int i = 0; i < 24; ++i) {
    const Transform& t = f.engine.find("Box" + std::to_string(i))->transform();
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return poses;
}

TEST(PhysicsSceneRestart, ASceneAfterAnotherPlaysOutAsInAFreshWorld) {
  const std::vector<float> fresh = settledPile(false);
  const std::vector<float> afterYard = settledPile(true);
  ASSERT_EQ(fresh.size(), afterYard.size());
  EXPECT_EQ(std::memcmp(fresh.data(), afterYard.data(), fresh.size() * sizeof(float)), 0);
  EXPECT_LT(fresh[1 + 7 * 23], 0.6f + 0.9f * 23) << "the pile fell";
}

}  // namespace
}  // namespace bl::test
