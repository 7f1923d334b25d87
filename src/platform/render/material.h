#pragma once
// How a surface is drawn. Materials are shared: every renderer that holds the
// same material changes with it. A renderer's material() makes its own copy
// first (see MeshRenderer).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/asset_library.h"
#include "platform/math/color.h"
#include "platform/math/vec.h"
#include "platform/render/texture.h"

namespace bl {

enum class Shading { Lit, Unlit, Sky };
enum class BlendMode { Opaque, Alpha, Additive };

class Material : public Asset {
 public:
  static constexpr const char* kAssetKind = "material";
  // The name of the main texture in offset and scale calls.
  static constexpr std::string_view kMainTexture = "_MainTex";

  Shading shading = Shading::Lit;
  Color color = Color::white();
  std::shared_ptr<Texture> mainTexture;  // nullptr draws as white
  Vec2 mainTextureOffset{0, 0};          // texture coordinate units
  Vec2 mainTextureScale{1, 1};
  bool vertexColors = false;  // multiply by the mesh's vertex colours
  BlendMode blend = BlendMode::Opaque;
  Color emission = Color::black();  // added after lighting
  bool twoSided = false;
  int renderOrder = 0;  // among blended materials: lower draws first

  // Named numbers and colours (the sky reads "_Rotation" in degrees, "_Exposure"...).
  void setFloat(const std::string& name, float value) { floats_[name] = value; }
  float getFloat(std::string_view name, float fallback = 0) const;
  bool hasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }
  void setColor(const std::string& name, Color value) { colors_[name] = value; }
  Color getColor(std::string_view name, Color fallback = Color::white()) const;
  bool hasColor(std::string_view name) const { return colors_.find(name) != colors_.end(); }
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }

  // Texture offset and scale by texture name; only "_MainTex" exists. False for other names.
  bool setTextureOffset(std::string_view textureName, Vec2 offset);
  Vec2 textureOffset(std::string_view textureName) const;
  bool setTextureScale(std::string_view textureName, Vec2 scale);
  Vec2 textureScale(std::string_view textureName) const;

  bool isBlended() const { return blend != BlendMode::Opaque; }

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace bl
