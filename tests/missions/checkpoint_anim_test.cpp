/*
 * Checks that a gate's stripe scrolls with time on a material of its own, leaving the look shared
 * between gates unchanged.
 */
#include <gtest/gtest.h>

#include "content/levels/checkpoint_gate.h"
#include "level/level_fixture.h"
#include "missions/checkpoint_anim_script.h"
#include "platform/render/mesh_renderer.h"

namespace busline {
namespace {

using test::LevelFixture;

TEST(CheckpointAnimTest, TheStripeScrollsHalfAWidthASecondOnEachGatesOwnCopy) {
  LevelFixture f;
  const CheckpointLooks looks = checkpointLooks(f.engine);
  bl::Object* route = f.engine.createObject("Route");
  bl::Object* gate = makeCheckpointGate(f.engine, looks, "CheckPoint1", *route, {}, 0);
  auto* anim = gate->getComponent<CheckpointAnimScript>();
  f.run(1.0);
  EXPECT_NEAR(anim->textureOffset().x, 0.5, 0.02);
  f.run(1.0);
  const float wrapped = anim->textureOffset().x;
  // Two seconds at 0.5 a second come to 1.0, exactly the wrap point, so frame rounding may leave
  // the offset just below 1 or just above 0.
  EXPECT_TRUE(wrapped < 0.03f || wrapped > 0.97f) << wrapped << ": kept in 0..1";
  auto* renderer = gate->getComponent<bl::MeshRenderer>();
  EXPECT_TRUE(renderer->hasOwnMaterial());
  EXPECT_EQ(renderer->material()->textureOffset(bl::Material::kMainTexture).x, wrapped);
  EXPECT_EQ(looks.lightOrange->textureOffset(bl::Material::kMainTexture).x, 0)
      << "the shared look stays still";
}

}  // namespace
}  // namespace busline
