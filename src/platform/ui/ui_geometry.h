#pragma once
// The shapes images are drawn with, in an element's own space: filled parts
// (horizontal, vertical and radial fills), the nine pieces of a sliced image
// and the fitted rectangle of an image that keeps its aspect.
#include <array>
#include <vector>

#include "platform/math/geometry.h"
#include "platform/math/vec.h"
#include "platform/ui/ui_enums.h"

namespace bl {

struct UiVertex {
  Vec2 position;
  Vec2 uv;
};
using UiTriangle = std::array<UiVertex, 3>;

// Triangles covering the filled part of `rect` (uv spread over it as `uv`).
// Origins: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 90
// 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right; radial 180 and 360
// 0 bottom, 1 left, 2 top, 3 right. Amounts are clamped to 0..1.
std::vector<UiTriangle> fillTriangles(const Rect& rect, const Rect& uv, FillMethod method, int origin, float amount,
                                      bool clockwise);

struct UiQuad {
  Rect rect;
  Rect uv;
};
// The nine pieces of a sliced image; `border` and `uvBorder` are left, bottom,
// right, top in own units and in texture coordinates. Borders wider than the
// rectangle shrink to fit it.
std::vector<UiQuad> slicedQuads(const Rect& rect, const Rect& uv, Vec4 border, Vec4 uvBorder);

// The largest rectangle of the sprite's aspect inside `rect`, placed by `pivot`.
Rect fitAspect(const Rect& rect, Vec2 spriteSize, Vec2 pivot);

// The part of a convex polygon where cross(direction, p - origin) >= 0 (left of the line).
std::vector<Vec2> clipLeftOf(const std::vector<Vec2>& polygon, Vec2 origin, Vec2 direction);

// Whether a point lies in any of the triangles (tests and hit checks).
bool covers(const std::vector<UiTriangle>& triangles, Vec2 point);

}  // namespace bl
