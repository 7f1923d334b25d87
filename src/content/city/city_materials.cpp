/*
 * Looks up the city's shared materials by name in the engine's asset library and builds a default
 * for each one not found there. Defaults are added to the library under the same name, so later
 * callers share the same object. Changing a name here therefore also changes which project file
 * can replace the look.
 */
#include "content/city/city_materials.h"

#include "content/city/city_palette.h"
#include "content/city/cobble_texture.h"
#include "platform/core/engine.h"

namespace busline {

namespace {

std::shared_ptr<bl::Material> getOrMake(bl::Engine& engine, const std::string& name, bl::Shading shading,
                                        bl::Color color, bool vertexColors,
                                        bl::BlendMode blend = bl::BlendMode::Opaque) {
  std::string error;
  // A material file of the same name, where the project has one, wins over the built-in look.
  auto& assets = engine.assets();
  // A material that comes back with an error message is not used; the built-in one is made
  // instead.
  if (auto existing = assets.get<bl::Material>(name, &error); existing && error.empty()) return existing;
  auto m = std::make_shared<bl::Material>();
  m->shading = shading;
  m->color = color;
  m->vertexColors = vertexColors;
  m->blend = blend;
  // Unlit materials, here the signal lamps, also get their colour as emission.
  if (shading == bl::Shading::Unlit) m->emission = color;
  assets.add<bl::Material>(name, m);
  return m;
}

}  // namespace

CityMaterials cityMaterials(bl::Engine& engine) {
  CityMaterials m;
  m.surface = getOrMake(engine, "city", bl::Shading::Lit, bl::Color::white(), true);
  m.cobbles = getOrMake(engine, "cityCobbles", bl::Shading::Lit, bl::Color::white(), true);
  // A texture already set is kept, so a project's own cobbles survive and repeated calls do not
  // build the texture again.
  if (!m.cobbles->mainTexture) m.cobbles->mainTexture = makeCobbleTexture();
  m.water = getOrMake(engine, "cityWater", bl::Shading::Lit, palette::kWater, false, bl::BlendMode::Alpha);
  m.red = getOrMake(engine, "signalRed", bl::Shading::Unlit, {1.0f, 0.15f, 0.1f, 1}, false);
  m.amber = getOrMake(engine, "signalAmber", bl::Shading::Unlit, {1.0f, 0.7f, 0.1f, 1}, false);
  m.green = getOrMake(engine, "signalGreen", bl::Shading::Unlit, {0.2f, 1.0f, 0.35f, 1}, false);
  return m;
}

}  // namespace busline
