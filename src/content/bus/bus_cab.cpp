#include "content/bus/bus_cab.h"

#include <algorithm>

#include "platform/math/mat4.h"
#include "platform/math/quat.h"
#include "platform/render/mesh_builder.h"

namespace busline {

namespace {

using bl::Color;
using bl::MeshBuilder;
using bl::Vec3;

constexpr Color kDash{0.17f, 0.18f, 0.20f, 1};
constexpr Color kDashTop{0.36f, 0.33f, 0.30f, 1};
constexpr Color kDial{0.86f, 0.88f, 0.84f, 1};
constexpr Color kNeedle{0.95f, 0.35f, 0.12f, 1};
constexpr Color kHeadliner{0.78f, 0.78f, 0.74f, 1};
constexpr Color kTrimPanel{0.50f, 0.52f, 0.55f, 1};  // pillars and header, moulded grey inside
constexpr Color kVisor{0.30f, 0.34f, 0.38f, 1};
constexpr Color kMirrorTrim{0.12f, 0.12f, 0.13f, 1};

// A mirror shows what lies behind as bands: sky above, a pale horizon, grey road below, and a
// streak of light across. Unlit, so that it reads as glass catching the daylight.
constexpr Color kMirrorBands[] = {
    {0.55f, 0.72f, 0.93f, 1}, {0.70f, 0.82f, 0.96f, 1}, {0.88f, 0.92f, 0.96f, 1},
    {0.62f, 0.66f, 0.64f, 1}, {0.44f, 0.46f, 0.50f, 1},
};
constexpr Color kMirrorStreak{0.97f, 0.98f, 1.0f, 1};

constexpr float kDashBelowEye = 0.36f;  // m from the eyes down to the dashboard's top
constexpr float kDashFromEye = 0.62f;   // m ahead of the eyes where the dashboard starts
constexpr float kDashThickness = 0.3f;  // m
constexpr float kPillar = 0.13f;        // m, square section of a windscreen pillar
constexpr float kHeaderDepth = 0.28f;   // m, the band above the windscreen
constexpr float kMirrorReach = 0.35f;   // m the door mirrors stand ahead of the nose
constexpr float kMirrorOut = 0.4f;      // m outside the body sides
constexpr Vec3 kDoorMirrorSize{0.26f, 0.44f, 0.07f};
constexpr Vec3 kInsideMirrorSize{0.34f, 0.1f, 0.04f};
constexpr float kMirrorToward = 14;        // degrees a door mirror turns towards the driver
constexpr float kInsideMirrorToward = 12;  // degrees the inside mirror turns towards the driver

// A mirror's glass on the rear face of a housing centred at the origin (the builder's transform
// places it): bands from top to bottom, and a slanting streak.
void addGlass(MeshBuilder& b, Vec3 size) {
  const float w = size.x * 0.86f, h = size.y * 0.86f, z = -size.z * 0.5f - 0.005f;
  const int bands = static_cast<int>(std::size(kMirrorBands));
  for (int i = 0; i < bands; ++i) {
    const float top = h * 0.5f - h * static_cast<float>(i) / bands;
    const float bottom = top - h / bands;
    b.setColor(kMirrorBands[i]);
    b.addQuad({-w * 0.5f, bottom, z}, {w * 0.5f, bottom, z}, {w * 0.5f, top, z}, {-w * 0.5f, top, z},
              {0, 0, -1});
  }
  b.setColor(kMirrorStreak);
  const float s = std::min(w, h) * 0.12f;
  b.addQuad({-w * 0.5f, -h * 0.05f, z - 0.001f}, {-w * 0.5f, -h * 0.05f + s, z - 0.001f},
            {w * 0.5f, h * 0.25f + s, z - 0.001f}, {w * 0.5f, h * 0.25f, z - 0.001f}, {0, 0, -1});
}

void addDashboard(MeshBuilder& b, const BusLayout& l) {
  const Vec3 eye = l.driverEye;
  const float top = eye.y - kDashBelowEye;
  const float rear = eye.z + kDashFromEye;
  const float front = l.frontZAt(top) - 0.03f;
  const float inner = l.halfWidth - 0.06f;
  const float depth = std::max(front - rear, 0.2f);
  b.setColor(kDash);
  b.addBox({0, top - kDashThickness * 0.5f, rear + depth * 0.5f}, {2 * inner, kDashThickness, depth});
  b.setColor(kDashTop);
  b.addBox({0, top + 0.005f, rear + depth * 0.5f + 0.04f}, {2 * inner - 0.04f, 0.01f, depth - 0.08f});
  // The instrument hood in front of the driver, with two dials facing the eyes.
  const float hoodZ = rear + 0.12f;
  b.setColor(kDash);
  b.addBox({eye.x, top + 0.06f, hoodZ + 0.12f}, {0.56f, 0.12f, 0.24f});
  for (float dx : {-0.13f, 0.13f}) {
    b.setTransform(
        bl::Mat4::trs({eye.x + dx, top + 0.06f, hoodZ - 0.002f}, bl::fromEuler(-90, 0, 0), Vec3::one()));
    b.setColor(kDial);
    b.addCylinder({}, 0.05f, 0.004f, 12);
    b.setColor(kNeedle);
    b.addBox({0.018f, 0.006f, 0}, {0.036f, 0.004f, 0.006f});
    b.setTransform(bl::Mat4::identity());
  }
  // The steering column, from the dashboard's edge down to the wheel's hub.
  const Vec3 hub = l.steerPosition;
  const Vec3 base{hub.x, top - 0.12f, rear + 0.05f};
  const Vec3 mid = (hub + base) * 0.5f;
  b.setTransform(bl::Mat4::trs(mid, bl::lookRotation(hub - base), Vec3::one()));
  b.setColor(kDash);
  b.addBox({}, {0.08f, 0.08f, length(hub - base)});
  b.setTransform(bl::Mat4::identity());
}

void addFrame(MeshBuilder& b, const BusParams& p, const BusLayout& l) {
  const float bottom = l.windscreenBottom.y, top = l.windscreenTop.y;
  const float inner = l.halfWidth - 0.02f - kPillar * 0.5f;
  // Pillars follow the windscreen's rake: from its lower to its upper edge, just inside the glass.
  const Vec3 low{0, bottom, l.frontZAt(bottom) - kPillar * 0.6f};
  const Vec3 high{0, top, l.frontZAt(top) - kPillar * 0.6f};
  b.setColor(kTrimPanel);
  for (float s : {-1.0f, 1.0f}) {
    const Vec3 a{s * inner, low.y, low.z}, c{s * inner, high.y, high.z};
    b.setTransform(bl::Mat4::trs((a + c) * 0.5f, bl::lookRotation(c - a), Vec3::one()));
    b.addBox({}, {kPillar, kPillar, length(c - a)});
  }
  b.setTransform(bl::Mat4::identity());
  // The header over the windscreen, the headliner behind it and a sun visor before the driver.
  const float roof =
      std::max(top + 0.08f,
               std::min(p.height - 0.08f, l.upperBeltline > 0 ? l.upperBeltline - 0.1f : p.height - 0.08f));
  const float headerZ = l.frontZAt(top) - kHeaderDepth * 0.5f - 0.02f;
  b.setColor(kTrimPanel);
  b.addBox({0, (top + roof) * 0.5f, headerZ}, {2 * inner + kPillar, roof - top, kHeaderDepth});
  b.setColor(kHeadliner);
  const float linerRear = l.driverEye.z - 0.6f;
  b.addBox({0, roof - 0.02f, (headerZ + linerRear) * 0.5f},
           {2 * inner + kPillar, 0.04f, headerZ - linerRear});
  b.setColor(kVisor);
  b.addBox({l.driverEye.x, top - 0.05f, headerZ - kHeaderDepth * 0.5f - 0.05f}, {0.55f, 0.1f, 0.02f});
}

void addMirrors(MeshBuilder& heads, MeshBuilder& glass, const BusLayout& l) {
  const float y = l.windscreenTop.y - kDoorMirrorSize.y * 0.5f - 0.05f;
  const float nose = l.frontZAt(l.windscreenTop.y);
  for (float s : {-1.0f, 1.0f}) {
    const Vec3 at{s * (l.halfWidth + kMirrorOut), y, nose + kMirrorReach};
    // An arm from the roof's front corner out to the mirror head.
    const Vec3 root{s * (l.halfWidth - 0.1f), l.windscreenTop.y + 0.08f, nose - 0.05f};
    const Vec3 armEnd = at + Vec3{0, kDoorMirrorSize.y * 0.5f, 0};
    heads.setColor(kMirrorTrim);
    heads.setTransform(bl::Mat4::trs((root + armEnd) * 0.5f, bl::lookRotation(armEnd - root), Vec3::one()));
    heads.addBox({}, {0.04f, 0.04f, length(armEnd - root)});
    const bl::Mat4 pose = bl::Mat4::trs(at, bl::fromEuler(0, s * kMirrorToward, 0), Vec3::one());
    heads.setTransform(pose);
    heads.addBox({}, kDoorMirrorSize);
    glass.setTransform(pose);
    addGlass(glass, kDoorMirrorSize);
  }
  heads.setTransform(bl::Mat4::identity());
  glass.setTransform(bl::Mat4::identity());
}

// The inside mirror, high in the middle of the windscreen, turned a little towards the driver; its
// glass shows a picture of the view behind, mirrored left to right.
void addInsideMirror(MeshBuilder& heads, MeshBuilder& screen, const BusLayout& l, CabMeshes& out) {
  const float top = l.windscreenTop.y;
  out.insideMirrorAt = {0, top - 0.12f, l.frontZAt(top) - 0.3f};
  out.insideMirrorRotation = bl::fromEuler(0, kInsideMirrorToward, 0);
  heads.setColor(kMirrorTrim);
  heads.addBox({0, top - 0.03f, out.insideMirrorAt.z + 0.02f}, {0.03f, 0.1f, 0.03f});
  const bl::Mat4 pose = bl::Mat4::trs(out.insideMirrorAt, out.insideMirrorRotation, Vec3::one());
  heads.setTransform(pose);
  heads.addBox({}, kInsideMirrorSize);
  heads.setTransform(bl::Mat4::identity());
  const float w = kInsideMirrorSize.x * 0.43f, h = kInsideMirrorSize.y * 0.43f,
              z = -kInsideMirrorSize.z * 0.5f - 0.005f;
  screen.setTransform(pose);
  screen.setColor(Color::white());
  // A camera looking back sees the bus's left on its picture's right; a mirror shows it on the left.
  screen.addQuad({-w, -h, z}, {-w, h, z}, {w, h, z}, {w, -h, z}, {0, 0, -1}, {1, 0}, {1, 1}, {0, 1}, {0, 0});
  screen.setTransform(bl::Mat4::identity());
}

}  // namespace

CabMeshes buildCabMeshes(const BusParams& p, const BusLayout& l) {
  MeshBuilder interior, heads, glass, screen;
  CabMeshes out;
  addDashboard(interior, l);
  addFrame(interior, p, l);
  addMirrors(heads, glass, l);
  addInsideMirror(heads, screen, l, out);
  out.interior = interior.build();
  out.mirrorHeads = heads.build();
  out.mirrorGlass = glass.build();
  out.insideMirrorScreen = screen.build();
  return out;
}

}  // namespace busline
