/*
 * Fits a light's orthographic view around a slice of the camera's view, and owns the depth texture
 * that such a view is drawn into. The fit is pure calculation, while ShadowMap needs a current GL
 * context. Both take a resolution, but only ensure() clamps it, so the two values must agree for
 * the texel snapping to match the texture.
 */
#include "platform/render/shadow_map.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/math/quat.h"

namespace bl {

ShadowView fitShadowView(const Mat4& cameraSlice, Vec3 lightDirection, int resolution, float casterReach) {
  const Mat4 inverseSlice = cameraSlice.inverse();
  Vec3 corners[8];
  Vec3 center;
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i pick the sides of the clip cube: i = 5 gives (1, -1, 1). The inverse
    // matrix takes that corner back to world space.
    corners[i] = inverseSlice.transformPoint({i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
    center += corners[i] / 8.0f;
  }
  float radius = 0;
  for (const Vec3& c : corners) radius = std::max(radius, distance(c, center));
  // A sphere around the corners keeps its size as the camera turns. Rounding up to sixteenths
  // hides small float differences: 10.03 becomes 161 / 16 = 10.0625.
  radius = std::ceil(radius * 16.0f) / 16.0f;

  // A zero direction has no normal, so the light then shines straight down.
  const Vec3 dir = normalized(lightDirection) == Vec3{} ? Vec3::down() : normalized(lightDirection);
  // An up vector nearly parallel to the light could not fix the rotation, so steep light uses
  // forward instead.
  const Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up();
  // The transpose of a rotation is its inverse, which turns world space into light space.
  const Mat4 lightView = Mat4::rotate(lookRotation(dir, up)).transpose();
  Vec3 c = lightView.transformPoint3x4(center);
  const float texel = 2.0f * radius / static_cast<float>(std::max(1, resolution));
  // Moving the centre in whole texels keeps shadow edges from crawling as the camera moves. Radius
  // 16 at resolution 1024 gives texels of 0.03125, so 1.05 snaps to 33 texels, 1.03125.
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  // casterReach extends only the near side, so objects between the light and the slice still cast
  // shadows into it.
  const Mat4 projection = Mat4::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                      c.z - radius - casterReach, c.z + radius);
  ShadowView view;
  view.lightViewProjection = projection * lightView;
  // Halving and adding 0.5 maps clip space -1..1 to the 0..1 used for texture coordinates and
  // stored depth.
  Mat4 toTexture = Mat4::scale({0.5f, 0.5f, 0.5f});
  toTexture.m[12] = toTexture.m[13] = toTexture.m[14] = 0.5f;
  view.shadowMatrix = toTexture * view.lightViewProjection;
  view.texelSize = texel;
  return view;
}

ShadowMap::~ShadowMap() { release(); }

void ShadowMap::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (depth_) glDeleteTextures(1, &depth_);
  fbo_ = depth_ = 0;
  resolution_ = 0;
}

bool ShadowMap::ensure(int resolution, bool soft) {
  // Clamped before the comparison below, so repeated requests for 20000 match the stored 8192 and
  // do not rebuild the texture.
  resolution = std::clamp(resolution, 64, 8192);
  if (fbo_ && resolution == resolution_) {
    // A change of softness needs only new filters; the texture and its framebuffer are kept.
    if (soft != soft_) {
      glBindTexture(GL_TEXTURE_2D, depth_);
      const GLint filter = soft ? GL_LINEAR : GL_NEAREST;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      soft_ = soft;
    }
    return true;
  }
  release();
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // Linear filtering of depth comparisons blends four texels: soft edges for free.
  const GLint filter = soft ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, sampling through a shadow sampler returns the result of the depth test
  // instead of the depth.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  const GLenum none = GL_NONE;
  // There is no colour attachment, so colour drawing and reading are both turned off.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    // Clears the names and resolution_, so the next ensure() starts again.
    release();
    return false;
  }
  resolution_ = resolution;
  soft_ = soft;
  return true;
}

}  // namespace bl
