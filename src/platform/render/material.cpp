/*
 * Looks up a material's named numbers and colours, and routes offset and scale calls by texture
 * name to the main texture's fields.
 */
#include "platform/render/material.h"

namespace bl {

// A missing name gives the fallback without being added, so reading never changes the material.
float Material::getFloat(std::string_view name, float fallback) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? fallback : it->second;
}

Color Material::getColor(std::string_view name, Color fallback) const {
  auto it = colors_.find(name);
  return it == colors_.end() ? fallback : it->second;
}

bool Material::setTextureOffset(std::string_view textureName, Vec2 offset) {
  if (textureName != kMainTexture) return false;
  mainTextureOffset = offset;
  return true;
}

Vec2 Material::textureOffset(std::string_view textureName) const {
  return textureName == kMainTexture ? mainTextureOffset : Vec2{};
}

bool Material::setTextureScale(std::string_view textureName, Vec2 scale) {
  if (textureName != kMainTexture) return false;
  mainTextureScale = scale;
  return true;
}

// Other names read as scale 1; 0 would collapse texture coordinates to one point.
Vec2 Material::textureScale(std::string_view textureName) const {
  return textureName == kMainTexture ? mainTextureScale : Vec2{1, 1};
}

}  // namespace bl
