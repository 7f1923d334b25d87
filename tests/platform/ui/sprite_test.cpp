// Sprites: the atlas built from assets/sprites, atlases that are broken,
// lookups that fail, and world sprites in masks.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/render/image_file.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/sprite_library.h"
#include "platform/ui/sprite_mask.h"
#include "platform/ui/sprite_renderer.h"
#include "ui_test_support.h"

namespace bl::ui_test {
namespace {

using Sprites = UiTest;

Color32 spritePixel(const Sprite& s, float fx, float fy) {  // fractions of the rect, from its bottom-left
  // The cast drops the fraction: 0.5 of a 4 px wide rect at x 0 gives column 2. A fraction of 1
  // would land one pixel past the rect, so callers stay below it.
  return s.texture->getPixel(static_cast<int>(s.rect.x + fx * s.rect.width), static_cast<int>(s.rect.y + fy * s.rect.height));
}

TEST_F(Sprites, TheAtlasHoldsEverySpriteTheGameNamesWithAVisiblePicture) {
  // Two checks follow: every wanted name must be in this list, and every name in the list, wanted
  // or not, must load with a picture.
  const std::vector<std::string> names = builtinSpriteNames();
  std::vector<std::string> wanted = {
      "white", "circle", "panel", "button", "roundButton", "pedalAccelerator", "pedalBrake", "handbrake",
      "steeringWheel", "arrowLeft", "arrowRight", "gearD", "gearR", "horn", "camera", "pause", "settings",
      "soundOn", "soundOff", "musicOn", "musicOff", "star", "starEmpty", "coin", "lock", "fuelGauge",
      "healthBar", "fillerBar", "ok", "close", "caution", "turnAround"};
  for (int level = 1; level <= 13; ++level) wanted.push_back("level" + std::to_string(level));
  for (const std::string& name : wanted) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " is not in " << spriteAtlasFolder();
  }
  for (const std::string& name : names) {
    std::string error;
    const std::shared_ptr<Sprite> sprite = engine.assets().get<Sprite>(name, &error);
    // This is an assertion that stops the test, because the pixel loop below reads through both
    // pointers.
    ASSERT_TRUE(sprite && sprite->texture) << name << ": " << error;
    int opaque = 0;
    for (int y = 0; y < sprite->rect.height; ++y) {
      for (int x = 0; x < sprite->rect.width; ++x) {
        // The comparison adds 1 for a pixel that is more than half opaque and 0 otherwise.
        opaque += sprite->texture->getPixel(static_cast<int>(sprite->rect.x) + x, static_cast<int>(sprite->rect.y) + y).a > 128;
      }
    }
    // More than a fifth of the rect has to be opaque, so 100 x 100 px needs over 2000 such pixels.
    // An empty or nearly clear area of the atlas fails.
    EXPECT_GT(opaque, sprite->rect.width * sprite->rect.height / 5) << name;
  }
  // "pedal" is a second name for the accelerator picture, so both must point at the same rect.
  EXPECT_EQ(engine.assets().get<Sprite>("pedal")->rect, engine.assets().get<Sprite>("pedalAccelerator")->rect);
  // These are stretched to different sizes, and without a border their corners would stretch too.
  for (const char* sliced : {"panel", "button", "healthBar", "fillerBar"}) {
    EXPECT_TRUE(engine.assets().get<Sprite>(sliced)->hasBorder()) << sliced;
  }
  // Edge pixels repeat past the rect, so filtering at its edge does not fade a stretched sprite.
  const std::shared_ptr<Sprite> white = engine.assets().get<Sprite>("white");
  EXPECT_EQ(white->texture->getPixel(static_cast<int>(white->rect.x) - 1, static_cast<int>(white->rect.y) - 1).a, 255);
  // Loading every name of the list must not log anything either, even where the lookup itself
  // worked.
  EXPECT_TRUE(errors().empty());
}

TEST_F(Sprites, EachNameShowsItsOwnPicture) {
  struct Case {
    const char* name;
    float fx, fy;  // a point of the face, away from the glyph
    Color32 colour;
  };
  // Each picture is told apart by the colour at one point. A rect mixed up with a neighbour's in
  // the atlas would still load, but would show the wrong colour here.
  const Case cases[] = {
      {"ok", 0.22f, 0.35f, {61, 190, 108}},
      {"close", 0.22f, 0.35f, {229, 72, 77}},
      {"soundOff", 0.22f, 0.35f, {201, 206, 216}},
      {"roundButton", 0.22f, 0.35f, {255, 164, 27}},
      {"panel", 0.5f, 0.5f, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    const Color32 got = spritePixel(*engine.assets().get<Sprite>(c.name), c.fx, c.fy);
    // A difference of up to 3 of 255 in each channel is allowed for rounding, while alpha has to
    // be exact.
    EXPECT_NEAR(got.r, c.colour.r, 3) << c.name;
    EXPECT_NEAR(got.g, c.colour.g, 3) << c.name;
    EXPECT_NEAR(got.b, c.colour.b, 3) << c.name;
    EXPECT_EQ(got.a, 255) << c.name;
  }
}

TEST_F(Sprites, UnknownSpriteIsAnErrorNamingItAndTheAtlas) {
  std::string error;
  // The atlas itself is fine here, so a wrong name gives null and an error. Only an atlas that
  // cannot be read gives white sprites instead.
  EXPECT_EQ(engine.assets().get<Sprite>("steeringWheelz", &error), nullptr);
  EXPECT_TRUE(contains(error, "steeringWheelz")) << error;
  EXPECT_TRUE(contains(error, "atlas.json")) << error;
}

// An atlas written by hand into a folder of its own.
class HandMadeAtlas : public UiTest {
 public:
  HandMadeAtlas() {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    folder = std::filesystem::temp_directory_path() / ("busline-atlas-" + std::to_string(::getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed may have left a folder of the same name, and old files in it would
    // change what the test sees.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  ~HandMadeAtlas() override { std::filesystem::remove_all(folder); }

  // 4 x 4 px: the top row red, the rest blue.
  void writeImage(const std::string& file = "atlas.png", int height = 4) {
    auto image = Texture::create(4, height);
    image->fill({0, 0, 255, 255});
    // Texture rows count from the bottom, so the top row is height - 1. Neither colour has any
    // green, which lets a test tell this image from plain white.
    for (int x = 0; x < 4; ++x) image->setPixel(x, height - 1, {255, 0, 0, 255});
    std::string error;
    ASSERT_TRUE(writeImageFile(*image, (folder / file).string(), ImageFileFormat::Png, 90, error)) << error;
  }
  // The stream is a temporary, so it is closed at the end of this statement and the text is on
  // disk before useIt() leads to a read.
  void writeIndex(const std::string& text) { std::ofstream(folder / "atlas.json") << text; }
  void useIt() {
    // Write the files first, then call this. Clearing the cache keeps sprites already loaded under
    // the same names from being returned.
    registerSpriteKind(engine, folder.string());
    engine.assets().clearCache();
  }

  std::filesystem::path folder;
};

TEST_F(HandMadeAtlas, RectsCountFromTheImageTopAndBrokenEntriesAreLeftOutByName) {
  writeImage();
  // "outside" ends at 2 + 4 = 6 in a 4 px image, "tooWide" has borders of 2 + 1 = 3 px in a width
  // of 2, and "noRect" gives no area at all. The two good entries must load in spite of them.
  writeIndex(R"({"image": "atlas.png", "size": [4, 4], "sprites": {
      "top": {"rect": [0, 0, 4, 1], "border": [1, 0, 1, 0]},
      "rest": {"rect": [0, 1, 4, 3]},
      "outside": {"rect": [2, 2, 4, 4]},
      "tooWide": {"rect": [0, 0, 2, 2], "border": [2, 0, 1, 0]},
      "noRect": {"border": [1, 1, 1, 1]}}})");
  useIt();
  const std::shared_ptr<Sprite> top = engine.assets().get<Sprite>("top");
  ASSERT_NE(top, nullptr);
  // The index counts from the top and the sprite from the bottom: y = 4 - 0 - 1 = 3 for "top", and
  // 4 - 1 - 3 = 0 for "rest".
  EXPECT_EQ(top->rect, (Rect{0, 3, 4, 1}));
  EXPECT_EQ(spritePixel(*top, 0.5f, 0.5f).r, 255);
  EXPECT_EQ(top->border, (Vec4{1, 0, 1, 0}));
  const std::shared_ptr<Sprite> rest = engine.assets().get<Sprite>("rest");
  ASSERT_NE(rest, nullptr);
  // 0.9 of 3 rows is 2.7, so this reads row 2, the blue row right below the red one. A rect one
  // row too high would give red.
  EXPECT_EQ(spritePixel(*rest, 0.5f, 0.9f).b, 255);
  const std::vector<std::string> logged = errors();
  // One error for each broken entry and none for the good ones.
  ASSERT_EQ(logged.size(), 3u);
  for (const char* name : {"'outside'", "'tooWide'", "'noRect'"}) {
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [&](const std::string& e) { return contains(e, name); }))
        << name << " is not named in the errors";
  }
  std::string error;
  // A broken entry is treated like an unknown name: null with an error, not a white sprite.
  EXPECT_EQ(engine.assets().get<Sprite>("outside", &error), nullptr);
  EXPECT_TRUE(contains(error, "outside")) << error;
}

TEST_F(HandMadeAtlas, AnAtlasThatCannotBeReadLeavesWhiteSpritesAndOneError) {
  struct Case {
    const char* what;
    std::function<void(HandMadeAtlas&)> make;
    const char* named;  // in the error
  };
  // Each case breaks the atlas one step later: no index, an index that cannot be parsed, one
  // without sprites, a missing image, an image that cannot be decoded, and last a real image that
  // is 4 x 8 where the index says 4 x 4.
  const Case cases[] = {
      {"no files", [](HandMadeAtlas&) {}, "atlas.json"},
      {"an index that is not JSON", [](HandMadeAtlas& t) { t.writeIndex("{\"image\": "); }, "not valid JSON"},
      {"an index without sprites", [](HandMadeAtlas& t) { t.writeIndex(R"({"image": "atlas.png"})"); }, "\"sprites\""},
      {"no image", [](HandMadeAtlas& t) { t.writeIndex(R"({"image": "gone.png", "sprites": {}})"); }, "gone.png"},
      {"an image that is not one",
       [](HandMadeAtlas& t) {
         std::ofstream(t.folder / "atlas.png") << "not a picture";
         t.writeIndex(R"({"image": "atlas.png", "sprites": {"panel": {"rect": [0, 0, 4, 4]}}})");
       },
       "atlas.png"},
      {"an image of another size",
       [](HandMadeAtlas& t) {
         t.writeImage("atlas.png", 8);
         t.writeIndex(R"({"image": "atlas.png", "size": [4, 4], "sprites": {"panel": {"rect": [0, 0, 4, 4]}}})");
       },
       "4 x 8"},
  };
  for (const Case& c : cases) {
    // The cases share one folder, so it is emptied each time; a file left by the case before would
    // hide what is missing in this one.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    c.make(*this);
    // Cleared before the atlas is read, so that the count below belongs to this case alone.
    engine.log().clear();
    useIt();
    // "level7" is in none of these indexes and "panel" is asked for twice. All must come back
    // white, and repeated lookups must not log the error again.
    for (const char* name : {"panel", "level7", "panel"}) {
      std::string error;
      const std::shared_ptr<Sprite> sprite = engine.assets().get<Sprite>(name, &error);
      ASSERT_TRUE(sprite && sprite->texture) << c.what << ", " << name << ": " << error;
      EXPECT_EQ(spritePixel(*sprite, 0.5f, 0.5f).g, 255) << c.what;
    }
    // A frame runs before the count, so an error repeated during the frame would be caught as
    // well.
    frame();
    const std::vector<std::string> logged = errors();
    ASSERT_EQ(logged.size(), 1u) << c.what;
    EXPECT_TRUE(contains(logged[0], c.named)) << c.what << ": " << logged[0];
    EXPECT_TRUE(contains(logged[0], "plain white")) << logged[0];
  }
}

float meshArea(const Mesh& mesh) {
  float area = 0;
  const auto& v = mesh.vertices();
  const auto& t = mesh.triangles();
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
    // Half the cross product of two edges is a triangle's area. The absolute value makes the
    // winding irrelevant, but triangles that overlap are counted twice.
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
  // The sprite is 2 m x 2 m around the origin, 4 m^2 in all. The mask covers 1 m^2 of it, which
  // leaves 1 inside and 3 outside. With no active mask nothing counts as inside, so the area is 0.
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
    // When nothing is left to draw, the mesh renderer is switched off too.
    EXPECT_EQ(renderer->meshRenderer()->enabled(), c.area > 0);
  }
  // The last case left the mask off. Unless it is turned on again, the area would be 0 for want of
  // a mask and the move would prove nothing.
  maskObject->setActive(true);
  renderer->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  maskObject->transform().setPosition({5, 5, 0});  // moved away: nothing is inside
  frame();
  EXPECT_NEAR(meshArea(renderer->mesh()), 0, 1e-6f);
}

}  // namespace
}  // namespace bl::ui_test
