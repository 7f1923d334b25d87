#include "content/bus/bus_layout.h"

#include <algorithm>
#include <cmath>

namespace busline {

namespace {

constexpr float kArchMargin = 0.15f;          // m between a tyre and its arch, along the bus
constexpr float kArchHeadroom = 0.1f;         // m above the top of a tyre
constexpr float kDoorWidth = 1.2f;            // m
constexpr float kDriverFromSide = 0.62f;      // m from the left body side to the driver's eyes and wheel
constexpr float kEyeAboveScreenBase = 1.15f;  // m, a seated driver's eyes over the windscreen's lower edge
constexpr float kEyeBelowScreenTop = 0.25f;   // m at least, so that the view looks out under the header
constexpr float kEyeBehindScreen = 1.05f;     // m from the windscreen back to the eyes
// The steering wheel's centre from the eyes: low and ahead, so that its upper rim shows at the foot
// of the view.
constexpr bl::Vec3 kWheelFromEye{0, -0.45f, 0.6f};

// Each style's outline, windscreen and window band, in a few numbers (m).
struct StyleShape {
  float clearance;
  float beltline;
  float windowTopBelowRoof;
  std::vector<bl::Vec2> front;  // (back from the nose, height) from the bottom corner up to the roof
  std::vector<bl::Vec2> rear;   // (forward from the tail, height) from the roof down to the bottom corner
  bl::Vec2 windscreenBottom, windscreenTop;  // (back from the nose, height)
};

StyleShape shapeOf(const BusParams& p) {
  const float h = p.height;
  switch (p.style) {
    case BusStyle::Coach:
      return {0.35f,
              1.75f,
              0.35f,
              {{0.2f, 0.35f}, {0, 0.65f}, {0, 1.3f}, {0.55f, h - 0.25f}, {0.85f, h}},
              {{0.3f, h}, {0, h - 0.4f}, {0, 0.6f}, {0.25f, 0.35f}},
              {0.06f, 1.4f},
              {0.5f, h - 0.38f}};
    case BusStyle::School:
      return {0.32f,
              1.35f,
              0.45f,
              {{0.15f, 0.32f},
               {0, 0.55f},
               {0, 1.3f},
               {0.2f, 1.48f},
               {1.3f, 1.6f},
               {1.45f, 1.75f},
               {1.6f, h - 0.25f},
               {1.85f, h}},
              {{0.2f, h}, {0, h - 0.25f}, {0, 0.55f}, {0.2f, 0.32f}},
              {1.47f, 1.82f},
              {1.57f, h - 0.35f}};
    case BusStyle::DoubleDecker:
      return {0.3f,
              1.1f,
              0.35f,
              {{0.2f, 0.3f}, {0, 0.55f}, {0, h - 0.35f}, {0.3f, h}},
              {{0.3f, h}, {0, h - 0.35f}, {0, 0.55f}, {0.2f, 0.3f}},
              {0, 0.95f},
              {0, 2.05f}};
    case BusStyle::Shuttle:
      return {0.28f,
              0.75f,
              0.3f,
              {{0.2f, 0.28f}, {0, 0.5f}, {0, 0.9f}, {0.15f, h - 0.3f}, {0.4f, h}},
              {{0.25f, h}, {0, h - 0.3f}, {0, 0.5f}, {0.2f, 0.28f}},
              {0.02f, 0.95f},
              {0.14f, h - 0.4f}};
    case BusStyle::Electric:
      return {0.3f,
              1.05f,
              0.45f,
              {{0.25f, 0.3f}, {0, 0.6f}, {0, 1.0f}, {0.12f, h - 0.6f}, {0.45f, h - 0.12f}, {0.8f, h}},
              {{0.4f, h}, {0.05f, h - 0.35f}, {0, 0.6f}, {0.25f, 0.3f}},
              {0.01f, 1.05f},
              {0.11f, h - 0.65f}};
    case BusStyle::City:
      break;
  }
  return {0.32f,
          1.15f,
          0.45f,
          {{0.2f, 0.32f}, {0, 0.57f}, {0, h - 0.3f}, {0.25f, h}},
          {{0.2f, h}, {0, h - 0.25f}, {0, 0.57f}, {0.25f, 0.32f}},
          {0, 0.95f},
          {0, h - 0.55f}};
}

// Where the doors go: in the front overhang when it is long enough, else just
// behind the front arch; a second one ahead of the rear arch on long buses.
std::vector<BusDoor> doorsFor(const BusParams& p, const BusLayout& l) {
  const float r = p.wheelRadius;
  const float frontArchFront = l.frontAxle + r + kArchMargin;
  const float frontArchRear = l.frontAxle - r - kArchMargin;
  const float rearArchFront = l.rearAxle + r + kArchMargin;
  const float nose = l.frontZAt(l.doorTop);
  std::vector<BusDoor> doors;
  if (nose - frontArchFront >= kDoorWidth + 0.35f) {
    const float front = std::min(nose - 0.25f, l.halfLength - 0.25f);
    doors.push_back({front, front - kDoorWidth});
  } else {
    doors.push_back({frontArchRear - 0.25f, frontArchRear - 0.25f - kDoorWidth});
  }
  const bool secondDoor = p.style != BusStyle::Coach && p.style != BusStyle::School;
  if (secondDoor) {
    const float front = rearArchFront + 0.3f + kDoorWidth;
    if (front < doors.front().rear - 1.0f) doors.push_back({front, front - kDoorWidth});
  }
  return doors;
}

float edgeZAt(const std::vector<bl::Vec2>& profile, float y, bool front) {
  float best = front ? -1e9f : 1e9f;
  for (size_t i = 0; i < profile.size(); ++i) {
    const bl::Vec2 a = profile[i], b = profile[(i + 1) % profile.size()];
    if ((a.x > 0) != front && (b.x > 0) != front) continue;
    const float lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
    if (y < lo || y > hi || hi - lo < 1e-6f) continue;
    const float z = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
    best = front ? std::max(best, z) : std::min(best, z);
  }
  return best;
}

}  // namespace

float BusLayout::frontZAt(float y) const {
  return edgeZAt(profile, y, true);
}
float BusLayout::rearZAt(float y) const {
  return edgeZAt(profile, y, false);
}

float BusLayout::suspensionTop(float wheelRadius) const {
  return wheelRadius + suspensionTravel * (1 - suspensionTarget);
}

std::vector<bl::Vec2> BusLayout::profileWithArches(float r) const {
  const float half = r + kArchMargin;
  std::vector<bl::Vec2> out;
  // The outline starts on its lower edge at the tail; the arches go in after that first point.
  out.push_back(profile.front());
  for (float axle : {rearAxle, frontAxle}) {
    out.push_back({axle - half, clearance});
    out.push_back({axle - half + 0.12f, archTop - 0.12f});
    out.push_back({axle - half * 0.45f, archTop});
    out.push_back({axle + half * 0.45f, archTop});
    out.push_back({axle + half - 0.12f, archTop - 0.12f});
    out.push_back({axle + half, clearance});
  }
  out.insert(out.end(), profile.begin() + 1, profile.end());
  return out;
}

BusLayout layoutFor(const BusParams& p) {
  BusLayout l;
  const StyleShape s = shapeOf(p);
  l.halfLength = p.length * 0.5f;
  l.halfWidth = p.width * 0.5f;
  l.frontAxle = l.halfLength - p.frontOverhang;
  l.rearAxle = l.frontAxle - p.wheelbase;
  l.tyreWidth = 0.32f;
  l.wheelX = l.halfWidth - l.tyreWidth * 0.5f - 0.04f;
  l.clearance = s.clearance;
  l.archTop = 2 * p.wheelRadius + kArchHeadroom;
  l.beltline = s.beltline;
  l.windowTop = p.height - s.windowTopBelowRoof;
  if (p.style == BusStyle::DoubleDecker) {
    l.windowTop = 2.05f;
    l.upperBeltline = 2.55f;
    l.upperWindowTop = p.height - s.windowTopBelowRoof;
  }
  l.doorTop = std::min(l.windowTop, p.height - 0.4f);

  // Tail bottom, then forward along the lower edge, up the front, back over the roof, down the rear.
  const float nose = l.halfLength, tail = -l.halfLength;
  l.profile.push_back({tail + s.rear.back().x, s.rear.back().y});
  for (const bl::Vec2& f : s.front) l.profile.push_back({nose - f.x, f.y});
  for (size_t i = 0; i + 1 < s.rear.size(); ++i) l.profile.push_back({tail + s.rear[i].x, s.rear[i].y});
  l.windscreenBottom = {nose - s.windscreenBottom.x, s.windscreenBottom.y};
  l.windscreenTop = {nose - s.windscreenTop.x, s.windscreenTop.y};

  l.doors = doorsFor(p, l);
  const float eyeY =
      std::min(l.windscreenBottom.y + kEyeAboveScreenBase, l.windscreenTop.y - kEyeBelowScreenTop);
  l.driverEye = {-l.halfWidth + kDriverFromSide, eyeY, l.frontZAt(eyeY) - kEyeBehindScreen};
  l.steerPosition = l.driverEye + kWheelFromEye;
  return l;
}

}  // namespace busline
