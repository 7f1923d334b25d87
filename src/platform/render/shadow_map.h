#pragma once
// The sun's shadow map: an orthographic depth picture from the light, fitted
// around the part of the camera's view that shadows reach.
#include "platform/math/mat4.h"
#include "platform/math/vec.h"

namespace bl {

struct ShadowView {
  Mat4 lightViewProjection;  // world to the light's clip space
  Mat4 shadowMatrix;         // world to shadow-map coordinates (0..1 in x, y and depth)
  float texelSize = 0;       // m of the world that one texel of the map covers
};

// `cameraSlice` is the camera's view-projection with its far plane pulled in
// to the shadow distance. The fit is a sphere (so turning the camera does not
// resize it) snapped to whole texels (so shadow edges do not crawl when the
// camera moves). Casters up to `casterReach` metres towards the light still cast.
ShadowView fitShadowView(const Mat4& cameraSlice, Vec3 lightDirection, int resolution, float casterReach = 120);

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // False when the GPU refuses a depth texture of that size.
  bool ensure(int resolution, bool soft);
  unsigned framebuffer() const { return fbo_; }
  unsigned texture() const { return depth_; }
  int resolution() const { return resolution_; }

 private:
  void release();
  unsigned fbo_ = 0, depth_ = 0;
  int resolution_ = 0;
  bool soft_ = true;
};

}  // namespace bl
