// Shared materials, a renderer's own copy, and materials and textures read from files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/image_file.h"
#include "platform/render/render_assets.h"
#include "render_test_support.h"

namespace bl::test {
namespace {

// Gives each test its own engine over a scratch asset folder, with the materials and textures
// subfolders that assets are looked up in by name. The order of the members matters: the folder
// path is needed when the constructor registers the module, and the scene builder is made from the
// engine declared before it.
class Materials : public ::testing::Test {
 protected:
  Materials() : folder(scratchPath("assets")) {
    // Files left by an interrupted run would otherwise be found by name.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "materials");
    std::filesystem::create_directories(folder / "textures");
    RenderSettings settings;
    settings.assetFolder = folder.string();
    registerRenderModule(engine, settings);
  }
  ~Materials() override { std::filesystem::remove_all(folder); }
  void write(const std::string& relative, const std::string& text) {
    // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
    // statement, so the file is complete when this returns.
    std::ofstream(folder / relative, std::ios::binary) << text;
  }
  MeshRenderer& renderer(std::shared_ptr<Material> material) {
    return scene.mesh("R", makeBoxMesh(), {}, std::move(material));
  }

  std::filesystem::path folder;
  Engine engine;
  SceneBuilder scene{engine};
};

TEST_F(Materials, SharedChangesReachEveryUserButOwnCopiesStayApart) {
  auto paint = SceneBuilder::material(Color::white());
  MeshRenderer& a = renderer(paint);
  MeshRenderer& b = renderer(paint);
  paint->color = Color::green();
  EXPECT_EQ(b.sharedMaterial()->color, Color::green());

  // The first call copies the shared material and puts the copy in the renderer's slot. The copy
  // therefore starts green, and later changes to paint reach b but no longer a.
  const auto own = a.material();
  EXPECT_NE(own, paint);
  EXPECT_EQ(own->color, Color::green());
  EXPECT_EQ(a.material(), own);  // made once
  EXPECT_EQ(a.sharedMaterial(), own);
  own->color = Color::red();
  EXPECT_EQ(b.sharedMaterial()->color, Color::green());
  paint->color = Color::blue();
  EXPECT_EQ(a.material()->color, Color::red());

  a.setSharedMaterial(paint);
  EXPECT_FALSE(a.hasOwnMaterial());
  EXPECT_EQ(a.sharedMaterial()->color, Color::blue());

  MeshRenderer& bare = renderer(nullptr);
  EXPECT_EQ(bare.material()->shading, Shading::Lit);  // a copy of the default
}

TEST_F(Materials, TextureOffsetIsReachedByTheMainTextureName) {
  Material m;
  EXPECT_TRUE(m.setTextureOffset("_MainTex", {0, 0.25f}));
  EXPECT_EQ(m.textureOffset("_MainTex"), (Vec2{0, 0.25f}));
  // A texture name the material does not know is refused with false and reads back as a zero
  // offset.
  EXPECT_FALSE(m.setTextureOffset("_BumpMap", {1, 1}));
  EXPECT_EQ(m.textureOffset("_BumpMap"), (Vec2{0, 0}));
}

TEST_F(Materials, FileMaterialsReadEverySetting) {
  write("materials/road.json", R"({
    // asphalt with scrolling marks
    "color": "#336699", "mainTexture": "texture:Checker", "mainTextureOffset": [0.5, 0],
    "mainTextureScale": [4, 1], "vertexColors": true, "blend": "alpha", "twoSided": true,
    "emission": [0.1, 0, 0], "renderOrder": 2, "floats": {"_Speed": 3}, "colors": {"_Tint": [1, 0, 0]}
  })");
  // Starts from the built-in Sky and overrides one float; the file does not name a shading, so
  // that must come from the base.
  write("materials/turnedSky.json", R"({"base": "Sky", "floats": {"_Rotation": 41}})");
  std::string error;
  auto road = engine.assets().get<Material>("road", &error);
  ASSERT_TRUE(road) << error;
  // #336699 ends in hex 99, which is 153, or 0.6 as a float channel.
  EXPECT_NEAR(road->color.b, 0x99 / 255.0f, 1e-5);
  EXPECT_EQ(road->mainTexture, engine.assets().get<Texture>("Checker"));
  EXPECT_EQ(road->mainTextureOffset, (Vec2{0.5f, 0}));
  EXPECT_EQ(road->mainTextureScale, (Vec2{4, 1}));
  EXPECT_TRUE(road->vertexColors && road->twoSided);
  EXPECT_EQ(road->blend, BlendMode::Alpha);
  EXPECT_EQ(road->renderOrder, 2);
  EXPECT_EQ(road->getFloat("_Speed"), 3);
  EXPECT_EQ(road->getColor("_Tint"), Color::red());
  auto sky = engine.assets().get<Material>("turnedSky", &error);
  ASSERT_TRUE(sky) << error;
  EXPECT_EQ(sky->shading, Shading::Sky);
  EXPECT_EQ(sky->getFloat("_Rotation"), 41);
}

TEST_F(Materials, BadMaterialFilesNameTheFileAndTheProblem) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"{\"color\": [1, 0", "not valid JSON"},
      {"[1, 2]", "must hold a JSON object"},
      {R"({"colour": [1, 0, 0]})", "unknown material setting 'colour'"},
      {R"({"blend": "multiply"})", "expected one of opaque, alpha, additive"},
      {R"({"color": "red"})", "/color"},
      {R"({"mainTexture": "texture:missing"})", "missing"},
      {R"({"floats": {"_Rotation": "a lot"}})", "/floats/_Rotation"},
      {R"({"base": "Chrome"})", "unknown built-in material \"Chrome\""},
  };
  for (const Case& c : cases) {
    std::string error;
    // Parses the text directly, so the path serves for the message and no such file has to exist.
    EXPECT_EQ(parseMaterial(c.text, "materials/bad.json", engine, error), nullptr) << c.text;
    EXPECT_NE(error.find("materials/bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST_F(Materials, UnknownOrUnsafeNamesAreRefused) {
  struct Case {
    const char* name;
    const char* expected;
  };
  // A plain name that is not found is answered with the file it stands for; a name with path parts
  // is turned down for its form.
  for (const Case& c : {Case{"nothing", "materials/nothing.json"}, Case{"../../etc/passwd", "plain name"},
                        Case{"/etc/passwd", "plain name"}}) {
    std::string error;
    EXPECT_EQ(engine.assets().get<Material>(c.name, &error), nullptr);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  std::string error;
  EXPECT_EQ(engine.assets().get<Mesh>("Teapot", &error), nullptr);
  EXPECT_NE(error.find("Teapot"), std::string::npos);
  EXPECT_TRUE(engine.assets().get<Mesh>("Cube"));
}

TEST_F(Materials, TextureFilesLoadAndCorruptOnesAreReported) {
  auto picture = Texture::create(3, 2, TextureFormat::RGBA8);
  // The marked pixel sits in the top row, which image files store first; a flip missing on just
  // one side, writing or reading, would move it to row 0.
  picture->setPixel(2, 1, {10, 20, 30, 40});
  std::string error;
  ASSERT_TRUE(writeImageFile(*picture, (folder / "textures/sign.png").string(), ImageFileFormat::Png, 0, error));
  auto sign = engine.assets().get<Texture>("sign", &error);
  ASSERT_TRUE(sign) << error;
  EXPECT_EQ(sign->getPixel(2, 1), (Color32{10, 20, 30, 40}));  // rows stay bottom-up

  // The eight signature bytes are right but no PNG chunk follows, so the file looks like a PNG
  // until it is decoded.
  write("textures/broken.png", "\x89PNG\r\n\x1a\n not really");
  EXPECT_EQ(engine.assets().get<Texture>("broken", &error), nullptr);
  EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
  EXPECT_EQ(decodeImage(nullptr, 0, error), nullptr);
}

}  // namespace
}  // namespace bl::test
