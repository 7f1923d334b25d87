/*
 * Turns a camera's settings and transform into matrices and converts points between world,
 * viewport and target pixels. The pixel rectangle comes from the target's size, the aspect from
 * that rectangle, and the projection from the aspect, so a change of target or viewport shows in
 * the next call with nothing cached. Enabling and disabling add the camera to the render world and
 * remove it, if there is one.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/render/render_world.h"

namespace bl {

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView)
      .range(0.01, 179)  // degrees
      .field("nearClipPlane", &Camera::nearClipPlane)
      .range(1e-5, 1e6)  // m
      .field("farClipPlane", &Camera::farClipPlane)
      .field("depth", &Camera::depth)
      .field("clearFlags", &Camera::clearFlags)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("viewportRect", &Camera::viewportRect)
      .field("targetTexture", &Camera::targetTexture)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("cullingMask", &Camera::cullingMask);
}

Camera* Camera::main(Engine& engine) {
  RenderWorld* world = RenderWorld::find(engine);
  return world ? world->mainCamera() : nullptr;
}

void Camera::onEnable() {
  if (auto* world = RenderWorld::find(engine())) world->add(*this);
}

void Camera::onDisable() {
  if (auto* world = RenderWorld::find(engine())) world->remove(*this);
}

PixelSize Camera::targetSize() const {
  if (targetTexture) return targetTexture->size();
  RenderWorld* world = RenderWorld::find(engine());
  return world ? world->screenSize() : PixelSize{1280, 720};
}

// Clamps the edges rather than the size, so a viewport partly off the target is cut: x -0.25 with
// width 0.5 gives edges 0 and 0.25, a quarter of the target.
Rect Camera::pixelRect() const {
  const PixelSize size = targetSize();
  const float x0 = std::clamp(viewportRect.x, 0.0f, 1.0f), y0 = std::clamp(viewportRect.y, 0.0f, 1.0f);
  const float x1 = std::clamp(viewportRect.x + viewportRect.z, 0.0f, 1.0f);
  const float y1 = std::clamp(viewportRect.y + viewportRect.w, 0.0f, 1.0f);
  return {x0 * size.width, y0 * size.height, std::max(0.0f, x1 - x0) * size.width,
          std::max(0.0f, y1 - y0) * size.height};
}

float Camera::aspect() const {
  const Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::viewMatrix() const {
  // Unit scale keeps the object's own scale out of the view; screenToWorldPoint relies on this by
  // undoing only rotation and position.
  return Mat4::trs(transform().position(), transform().rotation(), Vec3::one()).inverseAffine();
}

Mat4 Camera::projectionMatrix() const {
  const float n = std::max(nearClipPlane, 1e-4f);
  // Keeps a far plane set at or below the near one from collapsing or reversing the depth range.
  const float f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect();
    return Mat4::ortho(-w, w, -h, h, n, f);
  }
  return Mat4::perspective(std::clamp(fieldOfView, 0.01f, 179.0f), aspect(), n, f);
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
  const Vec4 clip = projectionMatrix() * toVec4(viewMatrix().transformPoint3x4(world), 1);
  // The returned z is view-space distance, not clip depth. It is negative behind the camera, where
  // x and y can still land inside 0 to 1, so callers must check its sign.
  const float ahead = viewMatrix().transformPoint3x4(world).z;
  const float w = clip.w != 0 ? clip.w : 1e-6f;
  return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, ahead};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  const Vec3 v = worldToViewportPoint(world);
  const Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
  const Rect r = pixelRect();
  // An empty viewport falls back to the centre line instead of dividing by zero.
  const float nx = r.width > 0 ? (screen.x - r.x) / r.width * 2 - 1 : 0;
  const float ny = r.height > 0 ? (screen.y - r.y) / r.height * 2 - 1 : 0;
  const Mat4 proj = projectionMatrix();
  // View-space point on the ray through the pixel at the asked distance ahead.
  Vec3 view;
  if (orthographic) {
    view = {nx / proj(0, 0), ny / proj(1, 1), screen.z};
  } else {
    // Undoes the projection's scale, then widens with distance: with a scale of 0.5, nx = 1 at 10
    // m gives x = 20. The orthographic case has no such widening.
    view = {nx / proj(0, 0) * screen.z, ny / proj(1, 1) * screen.z, screen.z};
  }
  return transform().position() + transform().rotation() * view;
}

Ray Camera::screenPointToRay(Vec2 screen) const {
  // Two points on the same pixel, 1 m apart in depth, give the direction for both projections; the
  // ray starts at the near distance, not at the camera.
  const Vec3 nearPoint = screenToWorldPoint({screen.x, screen.y, nearClipPlane});
  const Vec3 farPoint = screenToWorldPoint({screen.x, screen.y, nearClipPlane + 1});
  return makeRay(nearPoint, farPoint - nearPoint);
}

}  // namespace bl
