#pragma once
// A view into the scene, drawn into the screen or into a render texture.
// Cameras draw from the lowest depth to the highest; each clears its part of
// the target first as its clear setting says.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/math/mat4.h"
#include "platform/render/pixel_size.h"
#include "platform/render/texture.h"

namespace bl {

enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };

class Camera : public Component {
 public:
  float fieldOfView = 60;      // degrees, vertical
  float nearClipPlane = 0.3f;  // m
  float farClipPlane = 1000;   // m
  float depth = 0;             // drawing order among cameras, low first
  CameraClear clearFlags = CameraClear::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  Vec4 viewportRect{0, 0, 1, 1};           // x, y, width, height as fractions of the target
  std::shared_ptr<Texture> targetTexture;  // a render texture; nullptr draws to the screen
  bool orthographic = false;
  float orthographicSize = 5;  // m, half the view's height when orthographic
  int cullingMask = -1;        // object layers drawn, one bit per layer

  // The first enabled camera tagged "MainCamera", or nullptr.
  static Camera* main(Engine& engine);

  PixelSize targetSize() const;  // the render texture's or the screen's
  Rect pixelRect() const;        // the viewport in target pixels
  float aspect() const;
  Mat4 viewMatrix() const;  // world to view (+z ahead)
  Mat4 projectionMatrix() const;
  Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

  // x, y in target pixels from the bottom-left; z the distance ahead of the camera (m).
  Vec3 worldToScreenPoint(Vec3 world) const;
  // x, y from 0 to 1 across the viewport; z as above.
  Vec3 worldToViewportPoint(Vec3 world) const;
  // z is the distance ahead of the camera (m).
  Vec3 screenToWorldPoint(Vec3 screen) const;
  Ray screenPointToRay(Vec2 screen) const;

  static void describe(TypeBuilder<Camera>& t);
  void onEnable() override;
  void onDisable() override;
};

}  // namespace bl
