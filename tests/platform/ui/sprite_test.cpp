// Sprites: the built-in set, lookups that fail, and world sprites in masks.
#include "platform/render/mesh_renderer.h"
#include "platform/ui/sprite_library.h"
#include "platform/ui/sprite_mask.h"
#include "platform/ui/sprite_renderer.h"
#include "ui_test_support.h"

namespace bl::ui_test {
namespace {

using Sprites = UiTest;

TEST_F(Sprites, EveryBuiltInSpriteHasAVisiblePicture) {
  const std::vector<std::string> names = builtinSpriteNames();
  EXPECT_GE(names.size(), 45u);
  for (const std::string& name : names) {
    std::string error;
    const std::shared_ptr<Sprite> sprite = engine.assets().get<Sprite>(name, &error);
    ASSERT_TRUE(sprite && sprite->texture) << name << ": " << error;
    int opaque = 0;
    for (int y = 0; y < sprite->rect.height; ++y) {
      for (int x = 0; x < sprite->rect.width; ++x) {
        opaque += sprite->texture->getPixel(static_cast<int>(sprite->rect.x) + x, static_cast<int>(sprite->rect.y) + y).a > 128;
      }
    }
    EXPECT_GT(opaque, sprite->rect.width * sprite->rect.height / 5) << name;
  }
  EXPECT_EQ(engine.assets().get<Sprite>("pedal")->rect, engine.assets().get<Sprite>("pedalAccelerator")->rect);
  EXPECT_TRUE(engine.assets().get<Sprite>("panel")->hasBorder());
  EXPECT_TRUE(errors().empty());
}

TEST_F(Sprites, UnknownSpriteIsAnErrorNamingIt) {
  std::string error;
  EXPECT_EQ(engine.assets().get<Sprite>("steeringWheelz", &error), nullptr);
  EXPECT_TRUE(contains(error, "steeringWheelz")) << error;
}

float meshArea(const Mesh& mesh) {
  float area = 0;
  const auto& v = mesh.vertices();
  const auto& t = mesh.triangles();
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
    area += std::abs(cross(toVec2(b - a), toVec2(c - a))) * 0.5f;
  }
  return area;
}

TEST_F(Sprites, WorldSpritesAreCutToTheMasksTheyAskFor) {
  auto marker = std::make_shared<Sprite>();
  marker->texture = Texture::create(200, 200);
  marker->rect = {0, 0, 200, 200};  // 2 m at 100 px per metre
  Object* spot = engine.createObject("UI Spot");
  auto* renderer = spot->addComponent<SpriteRenderer>();
  renderer->sprite = marker;

  struct Case {
    SpriteMaskInteraction interaction;
    bool withMask;
    float area;  // m^2 drawn
  };
  const Case cases[] = {
      {SpriteMaskInteraction::None, true, 4},
      {SpriteMaskInteraction::VisibleInsideMask, true, 1},
      {SpriteMaskInteraction::VisibleOutsideMask, true, 3},
      {SpriteMaskInteraction::VisibleInsideMask, false, 0},
  };
  Object* maskObject = engine.createObject("Map Mask");
  maskObject->transform().setPosition({0.5f, 0.5f, 0});  // covers the sprite's top-right quarter
  maskObject->addComponent<SpriteMask>();
  for (const Case& c : cases) {
    maskObject->setActive(c.withMask);
    renderer->maskInteraction = c.interaction;
    frame();
    EXPECT_NEAR(meshArea(renderer->mesh()), c.area, 1e-4f) << static_cast<int>(c.interaction) << " " << c.withMask;
    EXPECT_EQ(renderer->meshRenderer()->enabled(), c.area > 0);
  }
  maskObject->setActive(true);
  renderer->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  maskObject->transform().setPosition({5, 5, 0});  // moved away: nothing is inside
  frame();
  EXPECT_NEAR(meshArea(renderer->mesh()), 0, 1e-6f);
}

}  // namespace
}  // namespace bl::ui_test
