/*
 * Turns a bus's parameters and layout into vertex-coloured meshes and a collision hull. The shell
 * is drawn first, then BodyPainter lays flat quads over it, each a few millimetres outside the
 * side, front or rear face; where quads overlap, the one with the larger offset shows. Paint,
 * glass, windscreen and glowing parts collect in separate builders that are passed from helper to
 * helper, so they may be built only after the last helper has drawn. A builder's colour holds
 * until the next setColor, so the colour must be set before the shape. The switched lamps, door,
 * wheel and steering wheel get meshes of their own.
 */
#include "content/bus/bus_meshes.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/render/mesh_builder.h"

namespace busline {

namespace {

using bl::Color;
using bl::MeshBuilder;
using bl::Vec2;
using bl::Vec3;

constexpr Color kGlassTint{0.20f, 0.30f, 0.40f, 1};  // door panes, which keep their colour
constexpr Color kLens{0.42f, 0.06f, 0.05f, 1};       // unlit rear lamp glass
constexpr Color kAmberLens{0.55f, 0.33f, 0.06f, 1};
constexpr Color kHeadlight{1.0f, 0.97f, 0.85f, 1};
constexpr Color kSignAmber{1.0f, 0.66f, 0.12f, 1};
// These lit colours go into the switched lamp meshes, which stand in front of the dark lenses
// painted on the body.
constexpr Color kBrakeRed{1.0f, 0.10f, 0.08f, 1};
constexpr Color kReverseWhite{1.0f, 1.0f, 0.95f, 1};
constexpr Color kIndicatorAmber{1.0f, 0.62f, 0.08f, 1};
constexpr Color kTyre{0.13f, 0.13f, 0.14f, 1};
constexpr Color kRim{0.78f, 0.79f, 0.80f, 1};
constexpr Color kHub{0.45f, 0.46f, 0.48f, 1};
constexpr Color kSchoolBlack{0.08f, 0.08f, 0.08f, 1};
constexpr Color kGlassLower{0.62f, 0.66f, 0.72f, 1};  // times the glass material's colour
constexpr Color kGlassUpper{0.92f, 0.96f, 1.0f, 1};
constexpr float kReflectionSplit = 0.62f;  // share of a pane's height below the reflection
constexpr float kPillarWidth = 0.09f;      // m
constexpr float kPillarSpacing = 1.15f;    // m between window pillars

// Scales red, green and blue and keeps alpha. Nothing is clamped, so f is meant to lie between 0
// and 1.
Color darker(Color c, float f) {
  return {c.r * f, c.g * f, c.b * f, c.a};
}

// One horizontal edge of a quad on a body side: from z0 to z1 at height y (m).
struct SideEdge {
  // z0 is the rear end and z1 the front end. The lower and upper edge of a quad may differ in z,
  // which gives it a slanted end.
  float z0, z1, y;
};

// Draws onto the outside of one bus body.
class BodyPainter {
 public:
  // Keeps references, so the builder, parameters and layout must outlive the painter. It sets no
  // colour itself; shapes take the builder's current one.
  BodyPainter(MeshBuilder& b, const BusParams& p, const BusLayout& l) : b_(b), p_(p), l_(l) {}

  // A quad on a body side (+1 right, -1 left), `out` m outside it, between a lower and an upper edge.
  void onSide(int s, float out, SideEdge lower, SideEdge upper) {
    // With a half width of 1.25 m and out = 0.012, the left side (s = -1) lies at x = -1.262. Both
    // sides pass their corners in the same order; the normal tells them apart.
    const float x = static_cast<float>(s) * (l_.halfWidth + out);
    b_.addQuad({x, lower.y, lower.z0}, {x, lower.y, lower.z1}, {x, upper.y, upper.z1}, {x, upper.y, upper.z0},
               {static_cast<float>(s), 0, 0});
  }
  void sideRect(int s, float out, float z0, float z1, float y0, float y1) {
    // Drops slivers and also empty or reversed ranges, so callers may pass stretches that have
    // shrunk to nothing.
    if (z1 - z0 < 0.02f || y1 - y0 < 0.01f) return;
    onSide(s, out, {z0, z1, y0}, {z0, z1, y1});
  }
  // A band along both sides between heights y0 and y1, from the rear face to the front face
  // (inset by `inset`), broken at the wheel arches when it reaches down to them.
  void band(float out, float y0, float y1, float inset = 0.02f, bool rightOnly = false) {
    for (int s : {-1, 1}) {
      if (rightOnly && s < 0) continue;
      // The rectangle has upright ends, so it takes the more forward rear z and the more rearward
      // front z of its two heights. On a City bus the roof band runs from h - 0.39, where the
      // front is at the nose, to h - 0.04, where it is 0.217 m back; with the 0.04 inset it stops
      // 0.257 m behind the nose. A height outside the outline gives a reversed range, which
      // sideRect drops.
      const float zb = std::max(l_.rearZAt(y0), l_.rearZAt(y1)) + inset;
      const float zf = std::min(l_.frontZAt(y0), l_.frontZAt(y1)) - inset;
      for (auto [z0, z1] : clearOfArches(zb, zf, y0)) sideRect(s, out, z0, z1, y0, y1);
    }
  }
  // [z0, z1] without the stretches above the wheel arches, for a band that starts at height y.
  std::vector<std::pair<float, float>> clearOfArches(float z0, float z1, float y) const {
    std::vector<std::pair<float, float>> parts{{z0, z1}};
    // Only the starting height counts: a band that starts below the arch top is cut over its full
    // height, even where it rises above the arch.
    if (y >= l_.archTop) return parts;
    // The margin must match the one layoutFor's outline uses for its arches, or paint would
    // overhang the opening or stop short of it.
    const float half = p_.wheelRadius + 0.15f;
    // Each axle cuts the parts left by the one before. With a wheel radius of 0.5 (half = 0.65)
    // and axles at -3 and 3, the range -5 to 5 becomes -5 to -3.65, -2.35 to 2.35 and 3.65 to 5.
    for (float axle : {l_.rearAxle, l_.frontAxle}) {
      std::vector<std::pair<float, float>> next;
      for (auto [a, b] : parts) {
        if (b <= axle - half || a >= axle + half) {
          next.push_back({a, b});
          continue;
        }
        // Both tests can hold, which splits the part in two, or neither, when the part lies wholly
        // within the arch and vanishes.
        if (a < axle - half) next.push_back({a, axle - half});
        if (b > axle + half) next.push_back({axle + half, b});
      }
      parts = next;
    }
    return parts;
  }
  // A quad on the front face between heights y0 and y1, |x| up to halfSpan, `out` m ahead of it.
  void front(float out, float y0, float y1, float halfSpan) { face(out, y0, y1, -halfSpan, halfSpan, true); }
  void frontAt(float out, float y0, float y1, float x0, float x1) { face(out, y0, y1, x0, x1, true); }
  void rear(float out, float y0, float y1, float halfSpan) { face(out, y0, y1, -halfSpan, halfSpan, false); }
  void rearAt(float out, float y0, float y1, float x0, float x1) { face(out, y0, y1, x0, x1, false); }
  // A small box standing on the front (or rear) face.
  void lampOnFace(bool atFront, float x, float y, float w, float h, float out) {
    // The z is read at the box's centre height alone, so the box stands upright even on a slanted
    // face. It is 0.05 m deep and out places its centre: at 0 it is half sunk and shows 0.025 m,
    // at 0.03 its back clears an upright face by 5 mm.
    const float z = atFront ? l_.frontZAt(y) + out : l_.rearZAt(y) - out;
    b_.addBox({x, y, z}, {w, h, 0.05f});
  }

 private:
  void face(float out, float y0, float y1, float x0, float x1, bool atFront) {
    // The outline is sampled at the two end heights alone; a bend between them is spanned by a
    // straight quad.
    const float za = atFront ? l_.frontZAt(y0) : l_.rearZAt(y0);
    const float zb = atFront ? l_.frontZAt(y1) : l_.rearZAt(y1);
    // Outward normal of the slanted face in the (z, y) plane.
    const float dir = atFront ? 1.0f : -1.0f;
    // The face runs (zb - za, y1 - y0) in (z, y), and a quarter turn of that points outwards. A
    // front that leans back 0.3 m over a rise of 0.4 m gives (0.4, 0.3), normalized to (0.8, 0.6):
    // forward and up. For the rear, dir flips both parts.
    Vec2 n = bl::normalized(Vec2{dir * (y1 - y0), -(zb - za) * dir});
    // Equal or reversed heights give no outward normal, so the quad falls back to facing straight
    // ahead or back. Written as a negation, the test also catches NaN.
    if (!(n.x * dir > 0)) n = {dir, 0};
    // Moving along the normal rather than along z keeps the gap to a slanted face equal to out.
    const Vec3 o{0, n.y * out, n.x * out};
    b_.addQuad(Vec3{x0, y0, za} + o, Vec3{x1, y0, za} + o, Vec3{x1, y1, zb} + o, Vec3{x0, y1, zb} + o,
               {0, n.y, n.x});
  }

  MeshBuilder& b_;
  const BusParams& p_;
  const BusLayout& l_;
};

// Finds the front end of the flat roof as the foremost outline point at roof height; the small
// tolerance absorbs rounding. A City bus 12 m long gives 5.75 here and -5.8 from roofRear. With no
// point that high, the result is -1e9.
float roofFront(const BusLayout& l, float height) {
  float z = -1e9f;
  for (const Vec2& q : l.profile) {
    if (q.y >= height - 1e-4f) z = std::max(z, q.x);
  }
  return z;
}

float roofRear(const BusLayout& l, float height) {
  float z = 1e9f;
  for (const Vec2& q : l.profile) {
    if (q.y >= height - 1e-4f) z = std::min(z, q.x);
  }
  return z;
}

// z of the windscreen's line at height y (extended past its ends).
float cabLine(const BusLayout& l, float y) {
  // Side windows start lower than some windscreens, so the line is extended past its ends. On a
  // School bus it also keeps them behind the bonnet, where frontZAt would lead nearly to the nose.
  const Vec2 a = l.windscreenBottom, c = l.windscreenTop;
  // A windscreen with almost no height would divide by nearly zero below.
  if (std::fabs(c.y - a.y) < 1e-4f) return a.x;
  return a.x + (c.x - a.x) * (y - a.y) / (c.y - a.y);
}

// The side windows of one deck, with pillars; door openings on the right are left out.
void addWindowBand(MeshBuilder& glass, MeshBuilder& body, const BusParams& p, const BusLayout& l, float y0,
                   float y1, bool lowerDeck) {
  BodyPainter onGlass(glass, p, l), onBody(body, p, l);
  const float back = std::max(l.rearZAt(y0), l.rearZAt(y1)) + 0.3f;
  // The upper deck follows the front face, while the lower deck takes whichever of face and
  // windscreen line is further back. Either way the glass stops 0.18 m short.
  auto frontAt = [&](float y) {
    return (lowerDeck ? std::min(cabLine(l, y), l.frontZAt(y)) : l.frontZAt(y)) - 0.18f;
  };
  const float f0 = frontAt(y0), f1 = frontAt(y1);
  for (int side : {-1, 1}) {
    // Runs of glass between the doors on this side.
    std::vector<std::pair<float, float>> runs{{back, std::max(f0, f1)}};
    // Doors are on the right of the lower deck, so other runs stay whole. Each door removes its
    // opening plus 0.08 m at both ends: a run from -5 to 5.5 with a door from 4 to 5.2 becomes -5
    // to 3.92 and 5.28 to 5.5.
    if (side > 0 && lowerDeck) {
      for (const BusDoor& d : l.doors) {
        std::vector<std::pair<float, float>> next;
        for (auto [a, b] : runs) {
          if (b <= d.rear - 0.08f || a >= d.front + 0.08f) {
            next.push_back({a, b});
            continue;
          }
          if (a < d.rear - 0.08f) next.push_back({a, d.rear - 0.08f});
          if (b > d.front + 0.08f) next.push_back({d.front + 0.08f, b});
        }
        runs = next;
      }
    }
    body.setColor(p.colors.trim);
    for (auto [a, b] : runs) {
      // Only the run that ends at the front gets the slanted end given by f0 and f1; a run that
      // ends at a door is cut upright.
      const bool reachesFront = b >= std::max(f0, f1) - 1e-4f;
      const float b0 = reachesFront ? f0 : b, b1 = reachesFront ? f1 : b;
      // Measured along the shorter edge. A run under 0.3 m gets neither glass nor frame, such as
      // the 0.22 m left ahead of the door in the example above.
      if (std::min(b0, b1) - a < 0.3f) continue;
      // The frame reaches 0.05 m past the glass all round and lies below it: frame at 6 mm, glass
      // at 12 mm, pillars at 18 mm.
      onBody.onSide(side, 0.006f, {a - 0.05f, b0 + 0.05f, y0 - 0.05f}, {a - 0.05f, b1 + 0.05f, y1 + 0.05f});
      // Two tones: the sky reflected in the upper part of the pane.
      const float split = y0 + (y1 - y0) * kReflectionSplit, bs = b0 + (b1 - b0) * kReflectionSplit;
      // bs lies on the slanted front end at the split height, so the two tones meet without a
      // step. For a pane from 1.15 to 2.55 m the split is at 2.018 m.
      glass.setColor(kGlassLower);
      onGlass.onSide(side, 0.012f, {a, b0, y0}, {a, bs, split});
      glass.setColor(kGlassUpper);
      onGlass.onSide(side, 0.012f, {a, bs, split}, {a, b1, y1});
      const float span = std::min(b0, b1) - a;
      // Rounds to the nearest number of panes and spaces them evenly: 5 m / 1.15 gives 4 panes of
      // 1.25 m and 3 pillars between them. A short run rounds to 0 and is raised to one pane
      // without pillars.
      const int panes = std::max(1, static_cast<int>(std::lround(span / kPillarSpacing)));
      for (int i = 1; i < panes; ++i) {
        const float z = a + span * static_cast<float>(i) / static_cast<float>(panes);
        onBody.sideRect(side, 0.018f, z - kPillarWidth * 0.5f, z + kPillarWidth * 0.5f, y0, y1);
      }
    }
  }
  // The rear window of this deck.
  const float rear0 = y0 + (lowerDeck ? 0.25f : 0), rearSplit = rear0 + (y1 - rear0) * kReflectionSplit;
  glass.setColor(kGlassLower);
  onGlass.rear(0.012f, rear0, rearSplit, l.halfWidth - 0.3f);
  glass.setColor(kGlassUpper);
  onGlass.rear(0.012f, rearSplit, y1, l.halfWidth - 0.3f);
}

void addDoors(MeshBuilder& body, MeshBuilder& glass, const BusParams& p, const BusLayout& l) {
  BodyPainter onBody(body, p, l), onGlass(glass, p, l);
  // The same 0.04 m is used for doorHeight in buildBusMeshes; change both together, or the opening
  // door will not fit its recess.
  const float bottom = l.clearance + 0.04f;
  for (size_t i = 0; i < l.doors.size(); ++i) {
    const BusDoor& d = l.doors[i];
    // The shell has no hole for a door. This dark panel stands in for the opening and is drawn for
    // the first door too, so that it shows when that door swings away.
    body.setColor(darker(p.colors.trim, 0.6f));
    onBody.sideRect(1, 0.014f, d.rear, d.front, bottom, l.doorTop);
    if (i == 0) continue;  // the opening door is its own object
    // A closed folding door: two leaves of glass in a painted frame.
    body.setColor(p.colors.body);
    onBody.sideRect(1, 0.02f, d.rear, d.front, bottom, bottom + 0.35f);
    const float mid = (d.rear + d.front) * 0.5f;
    glass.setColor(kGlassLower);
    // Each pane keeps 0.08 m from the outer edge and 0.04 m from the middle: on a 1.2 m door both
    // are 0.48 m wide.
    onGlass.sideRect(1, 0.024f, d.rear + 0.08f, mid - 0.04f, bottom + 0.42f, l.doorTop - 0.08f);
    onGlass.sideRect(1, 0.024f, mid + 0.04f, d.front - 0.08f, bottom + 0.42f, l.doorTop - 0.08f);
  }
}

// The origin is at a bottom corner, with the door running along +z and up +y, so a turn about
// local y swings it around its z = 0 edge.
std::shared_ptr<bl::Mesh> doorMesh(const BusParams& p, float width, float height) {
  MeshBuilder b;
  b.setColor(p.colors.body);
  b.addBox({0.02f, 0.2f, width * 0.5f}, {0.04f, 0.4f, width});
  b.addBox({0.02f, height - 0.05f, width * 0.5f}, {0.04f, 0.1f, width});
  b.addBox({0.02f, height * 0.5f, 0.04f}, {0.04f, height, 0.08f});
  b.addBox({0.02f, height * 0.5f, width - 0.04f}, {0.04f, height, 0.08f});
  b.addBox({0.02f, height * 0.5f, width * 0.5f}, {0.04f, height, 0.06f});
  b.setColor(kGlassTint);
  // Fills the space between the lower panel and the top rail exactly, from 0.4 to height - 0.1. At
  // 0.02 m it is thinner than the 0.04 m frame and sits inside it.
  b.addBox({0.015f, (height + 0.3f) * 0.5f, width * 0.5f}, {0.02f, height - 0.5f, width - 0.1f});
  return b.build();
}

std::shared_ptr<bl::Mesh> wheelMesh(float radius, float width) {
  MeshBuilder b;
  // Cylinders stand on y: turn them so that the axle runs along x.
  b.setTransform(bl::Mat4::rotate(bl::angleAxis(90, Vec3::forward())));
  b.setColor(kTyre);
  // Rim and hub are longer than the tyre is wide and start earlier, so they stand out 0.01 m and
  // 0.03 m at both ends; the wheel looks the same from either side.
  b.addCylinder({0, -width * 0.5f, 0}, radius, width, 14);
  b.setColor(kRim);
  b.addCylinder({0, -width * 0.5f - 0.01f, 0}, radius * 0.62f, width + 0.02f, 10);
  b.setColor(kHub);
  b.addCylinder({0, -width * 0.5f - 0.03f, 0}, radius * 0.22f, width + 0.06f, 8);
  return b.build();
}

std::shared_ptr<bl::Mesh> steeringWheelMesh() {
  MeshBuilder b;
  b.setColor({0.1f, 0.1f, 0.11f, 1});
  const float rim = 0.22f;
  const int segments = 10;
  // Ten straight boxes make the ring. Each is a tenth of the circumference long (0.138 m) plus
  // 0.02 m, so that neighbours overlap and leave no gaps at the corners. The ring lies in the xy
  // plane, as turning about local z needs.
  for (int i = 0; i < segments; ++i) {
    const float a = 360.0f * static_cast<float>(i) / segments;
    b.setTransform(bl::Mat4::rotate(bl::angleAxis(a, Vec3::forward())));
    b.addBox({rim, 0, 0}, {0.04f, 2 * bl::kPi * rim / segments + 0.02f, 0.04f});
  }
  for (float a : {90.0f, 210.0f, 330.0f}) {
    b.setTransform(bl::Mat4::rotate(bl::angleAxis(a, Vec3::forward())));
    b.addBox({rim * 0.5f, 0, 0.01f}, {rim, 0.04f, 0.025f});
  }
  // Without the reset the hub would inherit the last spoke's rotation.
  b.setTransform(bl::Mat4::identity());
  b.addCylinder({0, 0, 0}, 0.06f, 0.05f, 8);
  return b.build();
}

// Roof units and style marks that make each bus recognisable.
void addStyleDetails(MeshBuilder& body, MeshBuilder& glow, const BusParams& p, const BusLayout& l) {
  BodyPainter on(body, p, l);
  const float h = p.height, hw = l.halfWidth;
  // Roof parts are placed from the ends of the flat roof, not from the nose and tail, which lie
  // further out where the outline is rounded.
  const float roofZ0 = roofRear(l, h), roofZ1 = roofFront(l, h);
  const float mid = (l.frontAxle + l.rearAxle) * 0.5f;
  switch (p.style) {
    case BusStyle::City:
      body.setColor(p.colors.roof);
      body.addBox({0, h + 0.16f, l.rearAxle + 1.2f}, {1.7f, 0.32f, 2.6f});
      body.setColor(darker(p.colors.roof, 0.8f));
      // Sunk 0.01 m into the unit below, whose top is at h + 0.32, so that no gap shows.
      body.addBox({0, h + 0.33f, l.rearAxle + 1.2f}, {1.3f, 0.04f, 2.0f});
      break;
    case BusStyle::Coach:
      body.setColor(p.colors.stripe);
      on.band(0.01f, 0.95f, 1.05f, 0.05f);
      on.band(0.01f, 1.55f, 1.62f, 0.05f);
      body.setColor(darker(p.colors.body, 0.75f));
      // Grooves every 1.5 m between the axles. With axles at -2 and 4 they stand at -1.1, 0.4 and
      // 1.9; the next, at 3.4, would come too near the front axle.
      for (float z = l.rearAxle + 0.9f; z + 1.2f < l.frontAxle - 0.8f; z += 1.5f) {
        for (int s : {-1, 1}) on.sideRect(s, 0.012f, z, z + 0.05f, 0.45f, 1.45f);
      }
      body.setColor(p.colors.roof);
      body.addBox({0, h + 0.06f, mid - 1.5f}, {0.9f, 0.12f, 0.9f});
      body.addBox({0, h + 0.06f, mid + 1.5f}, {0.9f, 0.12f, 0.9f});
      break;
    case BusStyle::School:
      body.setColor(kSchoolBlack);
      on.band(0.011f, l.beltline - 0.2f, l.beltline - 0.14f, 0.1f);
      on.band(0.011f, 0.78f, 0.84f, 0.1f);
      // Grille on the nose.
      on.frontAt(0.012f, 0.65f, 1.25f, -0.45f, 0.45f);
      glow.setColor(kSignAmber);
      for (float x : {-hw + 0.2f, hw - 0.2f}) {
        // These four roof lamps go into the glow mesh, not into the switched lamp meshes.
        glow.addBox({x, h + 0.06f, roofZ1 - 0.12f}, {0.18f, 0.12f, 0.12f});
        glow.addBox({x, h + 0.06f, roofZ0 + 0.12f}, {0.18f, 0.12f, 0.12f});
      }
      body.setColor(p.colors.body);
      body.addBox({0, h + 0.2f, roofZ1 - 0.3f}, {1.4f, 0.4f, 0.06f});
      body.setColor(kSchoolBlack);
      // Its back touches the front of the board behind it, both at 0.27 m behind the roof's front
      // end.
      body.addBox({0, h + 0.2f, roofZ1 - 0.26f}, {1.1f, 0.12f, 0.02f});
      break;
    case BusStyle::DoubleDecker:
      body.setColor(p.colors.stripe);
      // Fills the gap between the decks: from 2.17 to 2.43 m with layoutFor's window heights.
      on.band(0.01f, l.windowTop + 0.12f, l.upperBeltline - 0.12f, 0.02f);
      on.front(0.012f, l.windowTop + 0.12f, l.upperBeltline - 0.12f, hw - 0.02f);
      break;
    case BusStyle::Shuttle:
      body.setColor(p.colors.roof);
      body.addBox({0, h + 0.12f, mid}, {1.9f, 0.24f, 2.2f});
      body.setColor(p.colors.stripe);
      on.front(0.012f, l.clearance + 0.25f, l.clearance + 0.4f, hw - 0.05f);
      break;
    case BusStyle::Electric:
      body.setColor(p.colors.roof);
      for (float z : {l.rearAxle + 0.4f, mid, l.frontAxle - 0.8f})
        body.addBox({0, h + 0.14f, z}, {1.9f, 0.28f, 1.6f});
      // Charging pantograph folded on the roof.
      body.setColor(p.colors.trim);
      body.addBox({0, h + 0.34f, mid + 0.2f}, {1.2f, 0.05f, 0.08f});
      body.addBox({0, h + 0.42f, mid - 0.3f}, {0.06f, 0.05f, 1.1f});
      {
        // A light strip along the sides, the electric bus's mark.
        BodyPainter onGlow(glow, p, l);
        glow.setColor({0.55f, 1.0f, 0.8f, 1});
        // Fits between the stripe, which ends 0.16 m below the beltline, and the window frame,
        // which starts 0.05 m below it.
        onGlow.band(0.013f, l.beltline - 0.13f, l.beltline - 0.08f, 0.3f);
      }
      break;
  }
}

void addLamps(BusMeshes& m, const BusParams& p, const BusLayout& l) {
  const float hw = l.halfWidth;
  const float rearY = std::min(1.15f, l.beltline + 0.05f);  // top of the rear lamp clusters
  // This height and rearY are worked out again in buildBusMeshes for the lenses and housings; both
  // places must agree, or the lit lamps will miss their glass.
  const float frontY = p.style == BusStyle::School ? 1.0f : l.clearance + 0.45f;
  MeshBuilder brake, reverse, hazard, left, right;
  auto lamp = [&](MeshBuilder& b, bool atFront, float x, float y, float w, float h) {
    BodyPainter on(b, p, l);
    on.lampOnFace(atFront, x, y, w, h, 0.03f);
  };
  brake.setColor(kBrakeRed);
  reverse.setColor(kReverseWhite);
  for (float s : {-1.0f, 1.0f}) {
    // The rear lamps stack inside one lens. With rearY = 1.15 the lens covers 0.49 to 1.17 m, the
    // brake lamp 0.93 to 1.13, the indicator 0.75 to 0.89 and the reversing lamp 0.57 to 0.69.
    lamp(brake, false, s * (hw - 0.2f), rearY - 0.12f, 0.22f, 0.2f);
    lamp(reverse, false, s * (hw - 0.2f), rearY - 0.52f, 0.22f, 0.12f);
  }
  brake.addBox({0, p.height - 0.1f, l.rearZAt(p.height - 0.1f) - 0.02f}, {0.5f, 0.06f, 0.04f});
  for (MeshBuilder* b : {&hazard, &left, &right}) b->setColor(kIndicatorAmber);
  for (float s : {-1.0f, 1.0f}) {
    MeshBuilder& own = s < 0 ? left : right;
    // Each indicator lamp is drawn twice, into the hazard mesh and into its own side's mesh. The
    // hazard mesh thus holds both sides and can be shown alone.
    for (MeshBuilder* b : {&hazard, &own}) {
      lamp(*b, true, s * (hw - 0.12f), frontY, 0.16f, 0.14f);
      lamp(*b, false, s * (hw - 0.2f), rearY - 0.33f, 0.22f, 0.14f);
      // Side repeater just behind the front axle.
      b->addBox({s * (hw + 0.02f), l.clearance + 0.5f, l.frontAxle - p.wheelRadius - 0.35f},
                {0.04f, 0.08f, 0.18f});
    }
  }
  m.brakeLamps = brake.build();
  m.reverseLamps = reverse.build();
  m.hazardLamps = hazard.build();
  m.leftIndicatorLamps = left.build();
  m.rightIndicatorLamps = right.build();
}

bl::PhysicsMeshData hullOf(const BusLayout& l) {
  bl::PhysicsMeshData hull;
  const std::vector<Vec2>& q = l.profile;
  const float hw = l.halfWidth;
  // The outline stores (z, y), so its first coordinate becomes z here.
  auto at = [&](size_t i, float x) { return Vec3{x, q[i].y, q[i].x}; };
  // Each side is a fan of triangles from point 0, which fills the outline as long as every point
  // can be reached from there in a straight line. The two sides use opposite corner orders so that
  // their windings mirror each other.
  for (size_t i = 1; i + 1 < q.size(); ++i) {
    hull.addTriangle(at(0, -hw), at(i, -hw), at(i + 1, -hw));
    hull.addTriangle(at(0, hw), at(i + 1, hw), at(i, hw));
  }
  // The index wraps so that the last point joins the first and closes the tail. This outline has
  // no wheel arches: a City bus has 8 points, which gives 8 quads and 6 triangles a side.
  for (size_t i = 0; i < q.size(); ++i) {
    const size_t j = (i + 1) % q.size();
    hull.addQuad(at(i, -hw), at(i, hw), at(j, hw), at(j, -hw));
  }
  return hull;
}

}  // namespace

// The layout must come from the same parameters, and it must hold at least one door, because the
// first one is read without a check.
BusMeshes buildBusMeshes(const BusParams& p, const BusLayout& l) {
  BusMeshes m;
  const float hw = l.halfWidth, h = p.height;
  MeshBuilder body, glass, windscreen, glow;
  BodyPainter on(body, p, l);

  // The shell, with the wheel arches cut out, and liners so one cannot see through the arches.
  body.setColor(p.colors.body);
  body.addExtrusion(l.profileWithArches(p.wheelRadius), {-hw, 0, 0}, Vec3::forward(), Vec3::up(),
                    {2 * hw, 0, 0});
  body.setColor(darker(p.colors.trim, 0.5f));
  for (float axle : {l.rearAxle, l.frontAxle}) {
    // Leaves 0.45 m free on each side. The tyre takes up 0.36 m of that with its gap to the body
    // side, so it clears the liner by 0.09 m. The length matches the arch opening.
    body.addBox({0, (l.clearance + l.archTop) * 0.5f, axle},
                {2 * hw - 0.9f, l.archTop - l.clearance, 2 * p.wheelRadius + 0.3f});
  }

  // Roof cap and the roof-coloured band above the windows.
  body.setColor(p.colors.roof);
  const float roofZ0 = roofRear(l, h), roofZ1 = roofFront(l, h);
  body.addBox({0, h + 0.025f, (roofZ0 + roofZ1) * 0.5f}, {2 * hw - 0.1f, 0.05f, roofZ1 - roofZ0 - 0.1f});
  // On a double-decker the roof colour starts above the upper windows; 0 means there is no upper
  // deck.
  const float bandTop = (l.upperWindowTop > 0 ? l.upperWindowTop : l.windowTop);
  on.band(0.004f, bandTop + 0.06f, h - 0.04f, 0.04f);

  // Skirt, side stripe and the front and rear panels.
  body.setColor(p.colors.trim);
  on.band(0.004f, l.clearance, l.clearance + 0.16f, 0.01f);
  body.setColor(p.colors.stripe);
  // School and Coach buses get their own bands in addStyleDetails instead.
  if (p.style != BusStyle::School && p.style != BusStyle::Coach) {
    on.band(0.008f, l.beltline - 0.34f, l.beltline - 0.16f, 0.02f);
    on.front(0.006f, l.beltline - 0.34f, l.beltline - 0.16f, hw - 0.02f);
    on.rear(0.006f, l.beltline - 0.34f, l.beltline - 0.16f, hw - 0.02f);
  }

  // Windows: the lower deck, then the upper one of a double-decker.
  addWindowBand(glass, body, p, l, l.beltline, l.windowTop, true);
  if (l.upperWindowTop > 0) {
    addWindowBand(glass, body, p, l, l.upperBeltline, l.upperWindowTop, false);
    BodyPainter onGlass(glass, p, l);
    body.setColor(p.colors.trim);
    on.front(0.006f, l.upperBeltline - 0.05f, l.upperWindowTop + 0.05f, hw - 0.1f);
    const float split = l.upperBeltline + (l.upperWindowTop - l.upperBeltline) * kReflectionSplit;
    glass.setColor(kGlassLower);
    onGlass.front(0.012f, l.upperBeltline, split, hw - 0.15f);
    glass.setColor(kGlassUpper);
    onGlass.front(0.012f, split, l.upperWindowTop, hw - 0.15f);
  }
  addDoors(body, glass, p, l);

  // Windscreen in a dark frame, with wipers; the destination sign above it.
  {
    BodyPainter onScreen(windscreen, p, l);
    const float y0 = l.windscreenBottom.y, y1 = l.windscreenTop.y;
    body.setColor(p.colors.trim);
    // The frame shows around the glass because it is larger and lies 8 mm further in.
    on.front(0.006f, y0 - 0.06f, y1 + 0.06f, hw - 0.04f);
    const float split = y0 + (y1 - y0) * kReflectionSplit;
    windscreen.setColor(kGlassLower);
    onScreen.front(0.014f, y0, split, hw - 0.1f);
    windscreen.setColor(kGlassUpper);
    onScreen.front(0.014f, split, y1, hw - 0.1f);
    body.setColor(p.colors.trim);
    for (float x : {-0.55f, 0.45f}) on.frontAt(0.02f, y0 + 0.02f, y0 + 0.06f, x, x + 0.7f);
    // A double-decker has its upper front window where the sign would go.
    if (p.style != BusStyle::School && p.style != BusStyle::Coach && l.upperWindowTop <= 0) {
      // On a City bus the board runs from h - 0.45 to h - 0.17, and its lit part is 0.14 m high.
      // The minimum keeps the board below the roof edge when the windscreen reaches high.
      const float s0 = y1 + 0.1f, s1 = std::min(h - 0.08f, y1 + 0.38f);
      body.setColor(kSchoolBlack);
      on.front(0.01f, s0, s1, hw - 0.25f);
      BodyPainter onGlow(glow, p, l);
      glow.setColor(kSignAmber);
      onGlow.front(0.016f, s0 + 0.07f, s1 - 0.07f, hw - 0.5f);
    }
  }

  // Bumpers, headlights in their housings, lenses of the rear lamps.
  body.setColor(p.colors.trim);
  const float bumperY = l.clearance + 0.14f;
  body.addBox({0, bumperY, l.frontZAt(bumperY) + 0.03f}, {2 * hw + 0.04f, 0.26f, 0.14f});
  body.addBox({0, bumperY, l.rearZAt(bumperY) - 0.03f}, {2 * hw + 0.04f, 0.26f, 0.14f});
  const float lightY = p.style == BusStyle::School ? 1.0f : l.clearance + 0.45f;
  BodyPainter onGlow(glow, p, l);
  for (float s : {-1.0f, 1.0f}) {
    body.setColor(p.colors.trim);
    on.lampOnFace(true, s * (hw - 0.42f), lightY, 0.46f, 0.24f, 0.0f);
    glow.setColor(kHeadlight);
    // Smaller than its housing but 0.02 m further out, so the housing shows as a rim around it.
    onGlow.lampOnFace(true, s * (hw - 0.42f), lightY, 0.38f, 0.16f, 0.02f);
    const float rearY = std::min(1.15f, l.beltline + 0.05f);
    body.setColor(kLens);
    on.lampOnFace(false, s * (hw - 0.2f), rearY - 0.32f, 0.26f, 0.68f, 0.0f);
    body.setColor(kAmberLens);
    on.lampOnFace(true, s * (hw - 0.12f), lightY, 0.18f, 0.16f, 0.005f);
  }

  // Engine louvres under the rear window of the rear-engined buses.
  if (p.style != BusStyle::School) {
    body.setColor(darker(p.colors.trim, 0.8f));
    for (int i = 0; i < 3; ++i) {
      const float y = l.clearance + 0.22f + 0.1f * static_cast<float>(i);
      on.rear(0.008f, y, y + 0.05f, 0.7f);
    }
  }

  // Both the body and the glow builder are still being filled here, so this call must come before
  // they are built.
  addStyleDetails(body, glow, p, l);
  addLamps(m, p, l);

  m.body = body.build();
  m.glass = glass.build();
  m.windscreen = windscreen.build();
  m.glow = glow.build();
  m.doorWidth = l.doors.front().front - l.doors.front().rear;
  // Measured from the same lower edge as the recess in addDoors. A City bus 3 m high has its door
  // top at 2.55 m and its lower edge at 0.36 m, so the door is 2.19 m high.
  m.doorHeight = l.doorTop - (l.clearance + 0.04f);
  m.door = doorMesh(p, m.doorWidth, m.doorHeight);
  m.wheel = wheelMesh(p.wheelRadius, l.tyreWidth);
  m.steeringWheel = steeringWheelMesh();
  m.hull = hullOf(l);
  return m;
}

}  // namespace busline
