/*
 * Supplies materials, textures and meshes by name to the engine's asset store.
 * registerRenderAssetKinds() installs one loader per kind; for materials and textures a file in
 * the asset folder wins over a built-in of the same name, while meshes are built-in only. Material
 * files are JSON, which parseMaterial() lays over a built-in base or a plain material. A loader
 * reports failure with a null pointer and a message in its error string.
 */
#include "platform/render/render_assets.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/field_traits.h"
#include "platform/render/image_file.h"
#include "platform/render/mesh_builder.h"

namespace bl {

namespace {

// Asset names become file paths: keep them inside the asset folder.
bool plainName(const std::string& name) {
  // Subfolders are allowed: "cars/red" passes, while "/red" and "cars/../red" do not. Parts are
  // compared whole, so "a..b" passes too.
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  for (const auto& part : std::filesystem::path(name)) {
    if (part == "..") return false;
  }
  // System calls end a path at the first zero byte, which would cut off the rest of the name and
  // its extension.
  return name.find('\0') == std::string::npos;
}

std::shared_ptr<Texture> softCircle() {
  constexpr int kSize = 64;
  auto t = Texture::create(kSize, kSize, TextureFormat::RGBA8);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Samples pixel centres, mapped to -1..1: x = 0 gives about -0.98 and x = 63 about 0.98, so
      // the picture is symmetrical.
      const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      // Without the limit the fall-off below would rise again past the circle, and the corners
      // would show.
      const float r2 = std::min(1.0f, dx * dx + dy * dy);
      // Fades smoothly to zero at the rim: at half the radius r2 is 0.25 and alpha 0.5625, stored
      // as 143.
      const float a = (1 - r2) * (1 - r2);
      t->setPixel(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))});
    }
  }
  t->wrap = TextureWrap::Clamp;
  return t;
}

std::shared_ptr<Texture> star() {
  constexpr int kSize = 64;
  auto t = Texture::create(kSize, kSize, TextureFormat::RGBA8);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float angle = std::atan2(dx, dy);  // 0 points up
      // Five points: the edge's radius swings between the inner and outer radius.
      const float swing = std::fabs(std::cos(angle * 2.5f));
      const float edge = 0.42f + 0.53f * std::pow(swing, 3.0f);
      // Alpha climbs from 0 to 1 over 1/16 of the radius, which is two pixels here, so the outline
      // is not jagged.
      const float a = std::clamp((edge - r) * 16.0f, 0.0f, 1.0f);
      t->setPixel(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))});
    }
  }
  t->wrap = TextureWrap::Clamp;
  return t;
}

std::shared_ptr<Material> particleMaterial(BlendMode blend, std::shared_ptr<Texture> texture) {
  auto m = std::make_shared<Material>();
  m->shading = Shading::Unlit;
  m->blend = blend;
  m->vertexColors = true;
  m->twoSided = true;
  m->mainTexture = std::move(texture);
  return m;
}

template <class T>
bool readField(const Json& j, const char* key, T& out, LoadContext& ctx) {
  // Set before reading, so that an error from the field's reader names this setting.
  ctx.setPointer(std::string("/") + key);
  return FieldTraits<T>::read(j, out, ctx);
}

// Matches a string against the listed names, case included. On a mismatch out keeps its value and
// the error lists the choices, which is why names are gathered along the way.
template <class E>
bool readChoice(const Json& j, const char* key, const std::initializer_list<std::pair<const char*, E>>& choices,
                E& out, LoadContext& ctx) {
  ctx.setPointer(std::string("/") + key);
  std::string names;
  for (const auto& [name, value] : choices) {
    if (j.is_string() && j.get<std::string>() == name) {
      out = value;
      return true;
    }
    names += names.empty() ? name : std::string(", ") + name;
  }
  ctx.error("expected one of " + names + ", got " + j.dump());
  return false;
}

std::string readTextFile(const std::filesystem::path& path, bool& found) {
  std::ifstream file(path, std::ios::binary);
  // Tells a missing file from an empty one, since both return empty text. An empty material file
  // is then a JSON error, not a reason to use the built-in.
  found = static_cast<bool>(file);
  std::ostringstream text;
  if (found) text << file.rdbuf();
  return text.str();
}

}  // namespace

// Builds a new material on each call, so parseMaterial() can change the result without touching
// another holder's. An unknown name gives nullptr.
std::shared_ptr<Material> makeBuiltinMaterial(const std::string& name, Engine& engine) {
  // Goes through the asset store, so a file such as textures/Star.png replaces the drawn star here
  // too. The Texture kind must be registered before a particle material is made.
  auto texture = [&engine](const char* n) { return engine.assets().get<Texture>(n); };
  if (name == "Default") return std::make_shared<Material>();
  if (name == "Unlit") {
    auto m = std::make_shared<Material>();
    m->shading = Shading::Unlit;
    return m;
  }
  if (name == "Sky") {
    auto m = std::make_shared<Material>();
    m->shading = Shading::Sky;
    m->setColor("_SkyTint", {0.30f, 0.55f, 0.92f, 1});
    m->setColor("_HorizonColor", {0.78f, 0.88f, 0.97f, 1});
    m->setColor("_GroundColor", {0.45f, 0.47f, 0.50f, 1});
    m->setFloat("_Rotation", 0);
    m->setFloat("_Exposure", 1);
    m->setFloat("_SunSize", 0.0012f);
    m->setFloat("_Cloudiness", 0.6f);
    return m;
  }
  if (name == "ParticleAlpha") return particleMaterial(BlendMode::Alpha, texture("SoftCircle"));
  if (name == "ParticleAdditive") return particleMaterial(BlendMode::Additive, texture("SoftCircle"));
  if (name == "ParticleStars") return particleMaterial(BlendMode::Alpha, texture("Star"));
  if (name == "VertexColorAlpha") {
    auto m = std::make_shared<Material>();
    m->shading = Shading::Unlit;
    m->blend = BlendMode::Alpha;
    m->vertexColors = true;
    return m;
  }
  return nullptr;
}

std::shared_ptr<Texture> makeBuiltinTexture(const std::string& name) {
  if (name == "White") {
    auto t = Texture::create(1, 1);
    t->fill({255, 255, 255, 255});
    return t;
  }
  if (name == "SoftCircle") return softCircle();
  if (name == "Star") return star();
  if (name == "Checker") {
    auto t = Texture::create(2, 2);
    t->fill({255, 255, 255, 255});
    t->setPixel(0, 0, {40, 40, 40, 255});
    t->setPixel(1, 1, {40, 40, 40, 255});
    // Point sampling keeps the four squares sharp; blending would smear so small a texture into a
    // gradient.
    t->filter = TextureFilter::Point;
    return t;
  }
  return nullptr;
}

std::shared_ptr<Mesh> makeBuiltinMesh(const std::string& name) {
  if (name == "Cube") return makeBoxMesh();
  if (name == "Cylinder") return makeCylinderMesh();
  if (name == "Plane") return makePlaneMesh();
  if (name == "Quad") return makeQuadMesh();
  return nullptr;
}

std::shared_ptr<Material> parseMaterial(const std::string& text, const std::string& file, Engine& engine,
                                        std::string& error) {
  Json j;
  try {
    // The arguments after the text are: no callback, throw on bad input, and accept comments in
    // the file.
    j = Json::parse(text, nullptr, true, true);
  } catch (const Json::exception& e) {
    error = "material file '" + file + "' is not valid JSON: " + e.what();
    return nullptr;
  }
  if (!j.is_object()) {
    error = "material file '" + file + "' must hold a JSON object";
    return nullptr;
  }
  LoadContext ctx(engine, file);
  std::shared_ptr<Material> m;
  // Handled ahead of the loop because the base must lie under the other settings wherever it
  // stands in the file.
  if (j.contains("base")) {
    ctx.setPointer("/base");
    const Json& base = j["base"];
    // Asks for the built-in directly, not through the asset store, so materials/Default.json can
    // use "Default" as its base without loading itself.
    m = base.is_string() ? makeBuiltinMaterial(base.get<std::string>(), engine) : nullptr;
    if (!m) ctx.error("unknown built-in material " + base.dump());
  }
  // Also reached after a bad base: reading goes on with a plain material so that the remaining
  // mistakes are reported in the same pass.
  if (!m) m = std::make_shared<Material>();
  for (const auto& [key, value] : j.items()) {
    if (key == "base") continue;
    if (key == "shading") {
      readChoice(value, "shading", {{"lit", Shading::Lit}, {"unlit", Shading::Unlit}, {"sky", Shading::Sky}},
                 m->shading, ctx);
    } else if (key == "blend") {
      readChoice(value, "blend",
                 {{"opaque", BlendMode::Opaque}, {"alpha", BlendMode::Alpha}, {"additive", BlendMode::Additive}},
                 m->blend, ctx);
    } else if (key == "color") {
      readField(value, "color", m->color, ctx);
    } else if (key == "emission") {
      readField(value, "emission", m->emission, ctx);
    } else if (key == "mainTexture") {
      readField(value, "mainTexture", m->mainTexture, ctx);
    } else if (key == "mainTextureOffset") {
      readField(value, "mainTextureOffset", m->mainTextureOffset, ctx);
    } else if (key == "mainTextureScale") {
      readField(value, "mainTextureScale", m->mainTextureScale, ctx);
    } else if (key == "vertexColors") {
      readField(value, "vertexColors", m->vertexColors, ctx);
    } else if (key == "twoSided") {
      readField(value, "twoSided", m->twoSided, ctx);
    } else if (key == "renderOrder") {
      readField(value, "renderOrder", m->renderOrder, ctx);
    } else if (key == "floats" || key == "colors") {
      ctx.setPointer("/" + key);
      if (!value.is_object()) {
        ctx.error("expected an object of named values, got " + value.dump());
        continue;
      }
      for (const auto& [name, v] : value.items()) {
        // Points at the single entry, such as /floats/_Exposure, so an error shows which value is
        // wrong. Entries that fail to read are not set.
        ctx.setPointer("/" + key + "/" + name);
        if (key == "floats") {
          float f = 0;
          if (FieldTraits<float>::read(v, f, ctx)) m->setFloat(name, f);
        } else {
          Color c;
          if (FieldTraits<Color>::read(v, c, ctx)) m->setColor(name, c);
        }
      }
    } else {
      ctx.setPointer("/" + key);
      ctx.error("unknown material setting '" + key + "'");
    }
  }
  // One error rejects the whole material, so a half-read one is never returned. The messages are
  // joined with "; ".
  if (!ctx.errors().empty()) {
    for (const LoadError& e : ctx.errors()) error += (error.empty() ? "" : "; ") + e.describe();
    return nullptr;
  }
  return m;
}

// The loaders run later, whenever an asset is asked for: they copy the folder path but keep only a
// pointer to the engine, which must outlive them.
void registerRenderAssetKinds(Engine& engine, const std::string& assetFolder) {
  const std::filesystem::path folder(assetFolder);
  Engine* e = &engine;
  engine.assets().registerKind<Material>([e, folder](const std::string& name, std::string& error) {
    if (!plainName(name)) {
      error = "material name '" + name + "' must be a plain name inside the asset folder";
      return std::shared_ptr<Material>();
    }
    const std::filesystem::path path = folder / "materials" / (name + ".json");
    bool found = false;
    const std::string text = readTextFile(path, found);
    // A file that exists but fails to parse is an error; the built-in of that name does not step
    // in.
    if (found) return parseMaterial(text, path.string(), *e, error);
    if (auto builtin = makeBuiltinMaterial(name, *e)) return builtin;
    error = "no file '" + path.string() + "' and no built-in material of that name";
    return std::shared_ptr<Material>();
  });
  engine.assets().registerKind<Texture>([folder](const std::string& name, std::string& error) {
    if (!plainName(name)) {
      error = "texture name '" + name + "' must be a plain name inside the asset folder";
      return std::shared_ptr<Texture>();
    }
    // The order decides: with both files present the .png is used, and if it can't be loaded the
    // .jpg is not tried.
    for (const char* extension : {".png", ".jpg"}) {
      const std::filesystem::path path = folder / "textures" / (name + extension);
      if (!std::filesystem::exists(path)) continue;
      auto texture = loadImageFile(path.string(), error);
      if (texture) texture->mipmaps = true;
      return texture;
    }
    if (auto builtin = makeBuiltinTexture(name)) return builtin;
    error = "no file '" + (folder / "textures" / (name + ".png")).string() + "' and no built-in texture of that name";
    return std::shared_ptr<Texture>();
  });
  // Needs no plainName() check, since a mesh name never becomes a file path.
  engine.assets().registerKind<Mesh>([](const std::string& name, std::string& error) {
    auto mesh = makeBuiltinMesh(name);
    if (!mesh) error = "no built-in mesh '" + name + "' (built-ins: Cube, Cylinder, Plane, Quad)";
    return mesh;
  });
}

}  // namespace bl
