/*
 * Hands out the five shared bus materials by name and makes those the asset library cannot supply.
 * A new one is added to the library under its name, where later lookups can find it.
 */
#include "content/bus/bus_materials.h"

#include <string>

#include "platform/core/engine.h"

namespace busline {

namespace {

std::shared_ptr<bl::Material> busMaterial(bl::Engine& engine, const std::string& name, bl::Shading shading,
                                        bl::Color color, bool vertexColors) {
  bl::AssetLibrary& assets = engine.assets();
  std::string error;
  if (assets.hasKind(bl::Material::kAssetKind)) {
    // What is found is returned unchanged: the shading, colour and vertexColors arguments count
    // only for a new material. A failed lookup is not reported; its error text is dropped and a
    // default is made.
    if (auto existing = assets.get<bl::Material>(name, &error)) return existing;
  }
  auto m = std::make_shared<bl::Material>();
  m->shading = shading;
  m->color = color;
  m->vertexColors = vertexColors;
  assets.add<bl::Material>(name, m);
  return m;
}

}  // namespace

BusMaterials busMaterials(bl::Engine& engine) {
  BusMaterials m;
  m.body = busMaterial(engine, "busBody", bl::Shading::Lit, bl::Color::white(), true);
  // Glass meshes carry a darker and a lighter tone in their vertex colours; blackening the material darkens
  // both.
  m.glass = busMaterial(engine, "busGlass", bl::Shading::Lit, {0.36f, 0.52f, 0.66f, 1}, true);
  m.windscreen = busMaterial(engine, "busWindscreen", bl::Shading::Lit, {0.40f, 0.58f, 0.72f, 1}, true);
  m.lamp = busMaterial(engine, "busLamp", bl::Shading::Unlit, bl::Color::white(), true);
  m.mirror = busMaterial(engine, "busMirror", bl::Shading::Unlit, bl::Color::white(), true);
  return m;
}

}  // namespace busline
