// Rays, axis-aligned boxes, planes and 2D rectangles.
#pragma once
#include "platform/math/vec.h"

namespace bl {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // normalise it if you want point() to measure distance
  constexpr Vec3 point(float distance) const { return origin + direction * distance; }
};
inline Ray makeRay(Vec3 origin, Vec3 direction) {
  return {origin, normalized(direction)};
}

struct Bounds {  // axis-aligned box
  Vec3 center;
  Vec3 extents;  // half the size
  static constexpr Bounds fromMinMax(Vec3 mn, Vec3 mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
  constexpr Vec3 min() const { return center - extents; }
  constexpr Vec3 max() const { return center + extents; }
  constexpr Vec3 size() const { return extents * 2.0f; }
  constexpr void setMinMax(Vec3 mn, Vec3 mx) { *this = fromMinMax(mn, mx); }
  constexpr void encapsulate(Vec3 p) { setMinMax(bl::min(min(), p), bl::max(max(), p)); }
  constexpr void encapsulate(const Bounds& b) { setMinMax(bl::min(min(), b.min()), bl::max(max(), b.max())); }
  constexpr void expand(float amount) { extents += Vec3::one() * (amount * 0.5f); }
  // Inclusive of the faces.
  constexpr bool contains(Vec3 p) const {
    const Vec3 a = min(), b = max();
    return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
  }
  // Touching boxes intersect.
  constexpr bool intersects(const Bounds& o) const {
    const Vec3 a = min(), b = max(), c = o.min(), d = o.max();
    return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
  }
  constexpr Vec3 closestPoint(Vec3 p) const { return bl::max(min(), bl::min(max(), p)); }
  // Slab test; distance >= 0 along the ray (0 when the origin is inside).
  bool intersectRay(const Ray& ray, float* distance = nullptr) const;
};
constexpr bool operator==(const Bounds& a, const Bounds& b) {
  return a.center == b.center && a.extents == b.extents;
}

// Points p with dot(normal, p) + distance == 0.
struct Plane {
  Vec3 normal = Vec3::up();
  float distance = 0;
  static Plane fromNormalPoint(Vec3 normal, Vec3 point) {
    Vec3 n = normalized(normal);
    return {n, -dot(n, point)};
  }
  // Normal is normalized(cross(b - a, c - a)).
  static Plane fromPoints(Vec3 a, Vec3 b, Vec3 c) { return fromNormalPoint(cross(b - a, c - a), a); }
  // Positive on the side the normal points to.
  constexpr float signedDistance(Vec3 p) const { return dot(normal, p) + distance; }
  constexpr bool getSide(Vec3 p) const { return signedDistance(p) > 0.0f; }
  constexpr Vec3 closestPoint(Vec3 p) const { return p - normal * signedDistance(p); }
  // True when the ray hits the plane in front of its origin; enter is the ray
  // parameter of the hit (also set, possibly negative, when it hits behind; 0 if parallel).
  bool raycast(const Ray& ray, float& enter) const;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  static constexpr Rect fromMinMax(Vec2 mn, Vec2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vec2 size() const { return {width, height}; }
  // Min edges inclusive, max edges exclusive.
  constexpr bool contains(Vec2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  constexpr bool overlaps(const Rect& o) const {
    return o.x < x + width && o.x + o.width > x && o.y < y + height && o.y + o.height > y;
  }
};
constexpr bool operator==(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace bl
