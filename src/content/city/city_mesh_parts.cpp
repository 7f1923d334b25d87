/*
 * Builds the low-poly pieces of the city from boxes, cones, quads and triangles, appended to a
 * mesh builder that the caller owns. Pieces with a place in the world are modelled round a local
 * origin at ground level; place moves that origin into position, and the transform is set back to
 * identity afterwards. Animals and signal housings set no transform and use the one the builder
 * already has. Colour is builder state too: crown, cone and windowless shapes added directly take
 * the colour set last, so setColor has to come first.
 */
#include "content/city/city_mesh_parts.h"

#include <algorithm>
#include <cmath>

#include "content/city/city_palette.h"

namespace busline {

using bl::Color;
using bl::Mat4;
using bl::Vec2;
using bl::Vec3;

namespace {

// Storey height, shared by the window rows and the scaffold rails.
constexpr float kFloor = 3.2f;  // m

// Sets the transform for what follows: plan y becomes world z, and base becomes local height zero.
// Callers must restore identity when done, or the next piece added to the same builder would be
// moved as well.
void place(bl::MeshBuilder& b, Vec2 at, float base, float heading) {
  b.setTransform(Mat4::trs({at.x, base, at.y}, bl::fromEuler(0, heading, 0), Vec3::one()));
}

// Things standing on the ground: their bottom is never seen.
void box(bl::MeshBuilder& b, Color c, Vec3 center, Vec3 size) {
  b.setColor(c);
  addOpenBox(b, center, size);
}

// Parts seen from below: arms, roofs, jibs.
void solidBox(bl::MeshBuilder& b, Color c, Vec3 center, Vec3 size) {
  b.setColor(c);
  b.addBox(center, size);
}

void openBox(bl::MeshBuilder& b, Color c, Vec3 center, Vec3 size) {
  b.setColor(c);
  addOpenBox(b, center, size);
}

// A crown of leaves: a low-poly ball, a belt between two shallow cones. Five sides
// near by; three do from afar.
void crown(bl::MeshBuilder& b, Vec3 c, float r, float h, int sides = 5) {
  // Heights are measured from c: the tip at h, the belt from -0.35h to 0.35h, the lower point at
  // -0.7h. A tree of scale 1, with c at 4.2 and h 2.4, spans 2.52 to 6.6 m.
  const float belt = h * 0.35f;
  const Vec3 top = c + Vec3{0, h, 0}, bottom = c - Vec3{0, h * 0.7f, 0};
  for (int k = 0; k < sides; ++k) {
    const float step = 2 * bl::kPi / static_cast<float>(sides);
    const float a0 = step * static_cast<float>(k), a1 = step * static_cast<float>(k + 1);
    const Vec3 d0{std::cos(a0) * r, 0, std::sin(a0) * r}, d1{std::cos(a1) * r, 0, std::sin(a1) * r};
    const Vec3 lo0 = c + d0 - Vec3{0, belt, 0}, lo1 = c + d1 - Vec3{0, belt, 0};
    const Vec3 hi0 = c + d0 + Vec3{0, belt, 0}, hi1 = c + d1 + Vec3{0, belt, 0};
    // The sum of the two rim directions points out through the middle of this side; the cones tilt
    // it up or down.
    const Vec3 out = d0 + d1;
    b.addTriangle(top, hi0, hi1, out + Vec3{0, r * 1.5f, 0});
    b.addQuad(lo0, hi0, hi1, lo1, out);
    b.addTriangle(bottom, lo0, lo1, out - Vec3{0, r * 1.5f, 0});
  }
}

// Only the slanted sides are made; the underside stays open. The colour is the one set last.
void cone(bl::MeshBuilder& b, Vec3 base, float r, float h, int sides) {
  const Vec3 tip = base + Vec3{0, h, 0};
  for (int k = 0; k < sides; ++k) {
    const float a0 = 2 * bl::kPi * static_cast<float>(k) / static_cast<float>(sides);
    const float a1 = 2 * bl::kPi * static_cast<float>(k + 1) / static_cast<float>(sides);
    const Vec3 p{base.x + r * std::cos(a0), base.y, base.z + r * std::sin(a0)};
    const Vec3 q{base.x + r * std::cos(a1), base.y, base.z + r * std::sin(a1)};
    b.addTriangle(tip, p, q, (p + q) * 0.5f - base + Vec3{0, r, 0});
  }
}

// Two slopes and two gable triangles, centred on the local origin with the eaves at height y. The
// slopes reach 0.3 m beyond the walls at the eaves, while the gables stay flush with them. A
// square plan takes its ridge along local z.
void pitchedRoof(bl::MeshBuilder& b, Color c, float hx, float hz, float y, float rise) {
  b.setColor(c);
  // Ridge along the longer side.
  if (hz >= hx) {
    const Vec3 r0{0, y + rise, -hz}, r1{0, y + rise, hz};
    b.addQuad({-hx - 0.3f, y, -hz}, r0, r1, {-hx - 0.3f, y, hz}, {-1, 1, 0});
    b.addQuad({hx + 0.3f, y, -hz}, r0, r1, {hx + 0.3f, y, hz}, {1, 1, 0});
    b.addTriangle({-hx, y, -hz}, r0, {hx, y, -hz}, {0, 0, -1});
    b.addTriangle({-hx, y, hz}, r1, {hx, y, hz}, {0, 0, 1});
  } else {
    const Vec3 r0{-hx, y + rise, 0}, r1{hx, y + rise, 0};
    b.addQuad({-hx, y, -hz - 0.3f}, r0, r1, {hx, y, -hz - 0.3f}, {0, 1, -1});
    b.addQuad({-hx, y, hz + 0.3f}, r0, r1, {hx, y, hz + 0.3f}, {0, 1, 1});
    b.addTriangle({-hx, y, -hz}, r0, {-hx, y, hz}, {-1, 0, 0});
    b.addTriangle({hx, y, -hz}, r1, {hx, y, hz}, {1, 0, 0});
  }
}

// Windows round the walls, one row per floor above the ground floor: single
// windows on low houses, continuous bands on the taller blocks.
void windowRows(bl::MeshBuilder& b, float hx, float hz, float from, float to, bool single) {
  b.setColor(palette::kWindow);
  // The gap keeps panes out of the wall's own plane, where the two would flicker against each
  // other.
  constexpr float kOut = 0.04f;   // m, in front of the wall
  constexpr float kPitch = 3.0f;  // m between single windows
  struct Face {
    Vec3 origin, along, out;
    float length;
  };
  // Each face starts at one corner of the building and runs along the wall for its full length, so
  // the loops below can place panes by distance alone.
  const Face faces[] = {{{-hx, 0, hz + kOut}, {1, 0, 0}, {0, 0, 1}, 2 * hx},
                        {{hx, 0, -hz - kOut}, {-1, 0, 0}, {0, 0, -1}, 2 * hx},
                        {{hx + kOut, 0, hz}, {0, 0, -1}, {1, 0, 0}, 2 * hz},
                        {{-hx - kOut, 0, -hz}, {0, 0, 1}, {-1, 0, 0}, 2 * hz}};
  // With from = 3.2 and to = 10, rows start at 3.2 and 6.4; 9.6 is refused, since 11.2 is not
  // below 10.
  for (float y = from; y + 1.6f < to; y += kFloor) {
    const Vec3 y0{0, y + 0.9f, 0}, y1{0, y + 2.3f, 0};
    for (const Face& f : faces) {
      if (!single) {
        // The band stops 1 m short of both corners.
        const Vec3 a = f.origin + f.along * 1.0f, c = f.origin + f.along * (f.length - 1.0f);
        b.addQuad(a + y0, a + y1, c + y1, c + y0, f.out);
        continue;
      }
      // Whole windows only, with the remainder split between the ends. A 10 m wall gets 3 windows
      // and a margin of 0.5 m, so the first pane runs from 1.2 to 2.8 m. A wall shorter than 3 m
      // gets none.
      const int count = static_cast<int>(f.length / kPitch);
      const float margin = (f.length - static_cast<float>(count) * kPitch) * 0.5f;
      for (int k = 0; k < count; ++k) {
        const Vec3 a = f.origin + f.along * (margin + kPitch * static_cast<float>(k) + 0.7f);
        const Vec3 c = a + f.along * (kPitch - 1.4f);
        b.addQuad(a + y0, a + y1, c + y1, c + y0, f.out);
      }
    }
  }
}

}  // namespace

// The centre is the middle of the box, so something standing on the ground needs its centre at
// half its height. In the corner names below, the digits choose the low or high side in x, y and
// z.
void addOpenBox(bl::MeshBuilder& b, Vec3 c, Vec3 size) {
  const Vec3 h = size * 0.5f;
  const Vec3 p000 = c + Vec3{-h.x, -h.y, -h.z}, p100 = c + Vec3{h.x, -h.y, -h.z};
  const Vec3 p010 = c + Vec3{-h.x, h.y, -h.z}, p110 = c + Vec3{h.x, h.y, -h.z};
  const Vec3 p001 = c + Vec3{-h.x, -h.y, h.z}, p101 = c + Vec3{h.x, -h.y, h.z};
  const Vec3 p011 = c + Vec3{-h.x, h.y, h.z}, p111 = c + Vec3{h.x, h.y, h.z};
  // Opposite faces list their corners in the same order; the last argument, the outward direction,
  // is what distinguishes them.
  b.addQuad(p000, p010, p110, p100, {0, 0, -1});
  b.addQuad(p001, p011, p111, p101, {0, 0, 1});
  b.addQuad(p000, p010, p011, p001, {-1, 0, 0});
  b.addQuad(p100, p110, p111, p101, {1, 0, 0});
  b.addQuad(p010, p011, p111, p110, {0, 1, 0});
}

// Works in two passes over the style: the first builds the body, the second the roof. The front,
// with shop, door and awning, is on the local +z side, so the footprint's heading decides which
// way it looks.
void addBuildingNear(bl::MeshBuilder& b, const Building& bd, float base) {
  place(b, bd.footprint.center, base, bd.footprint.heading);
  const float hx = bd.footprint.halfSize.x, hz = bd.footprint.halfSize.y, h = bd.height;
  switch (bd.style) {
    case BuildingStyle::Scaffold: {
      // The unfinished core is 70% of the final height and set in 1 m on each side, so the poles
      // and rails stand clear of it. At 20 m the core reaches 14 m while the poles go all the way
      // up.
      openBox(b, palette::kConcrete, {0, h * 0.35f, 0}, {2 * hx - 2, h * 0.7f, 2 * hz - 2});
      b.setColor(palette::kMarkingYellow);
      for (float sx : {-1.0f, 1.0f}) {
        for (float sz : {-1.0f, 1.0f})
          b.addBox({sx * (hx - 0.2f), h * 0.5f, sz * (hz - 0.2f)}, {0.25f, h, 0.25f});
      }
      // Rails go round on alternate storeys: for a height of 20 m, at 3.2, 9.6 and 16 m.
      for (float y = kFloor; y < h; y += kFloor * 2) {
        b.addBox({0, y, hz - 0.2f}, {2 * hx, 0.2f, 0.25f});
        b.addBox({0, y, -hz + 0.2f}, {2 * hx, 0.2f, 0.25f});
        b.addBox({hx - 0.2f, y, 0}, {0.25f, 0.2f, 2 * hz});
        b.addBox({-hx + 0.2f, y, 0}, {0.25f, 0.2f, 2 * hz});
      }
      break;
    }
    default: {
      openBox(b, bd.wall, {0, h * 0.5f, 0}, {2 * hx, h, 2 * hz});
      // Rows start one storey up to leave the ground floor for the shop. Buildings of 4.5 m or
      // less get none, and from 11 m the single windows become bands.
      if (h > 4.5f) windowRows(b, hx, hz, kFloor, h, h < 11);
      // Ground floor: a shop window and a door on the front.
      b.setColor(palette::kWindow);
      // The shop window fills the wall to one side of the door. With hx = 6 it runs from -4.8 to
      // -1.6, leaving 0.7 m before the door's edge at -0.9.
      b.addQuad({-hx + 1.2f, 0.6f, hz + 0.04f}, {-hx + 1.2f, 2.6f, hz + 0.04f}, {-1.6f, 2.6f, hz + 0.04f},
                {-1.6f, 0.6f, hz + 0.04f}, {0, 0, 1});
      b.setColor(palette::kDoor);
      b.addQuad({-0.9f, 0, hz + 0.05f}, {-0.9f, 2.4f, hz + 0.05f}, {0.9f, 2.4f, hz + 0.05f},
                {0.9f, 0, hz + 0.05f}, {0, 0, 1});
      // Awning over the shop front.
      b.setColor(bd.roof);
      // The awning drops from 3.0 m at the wall to 2.6 m at 1.4 m out.
      b.addQuad({-hx + 1, 3.0f, hz}, {-hx + 1, 2.6f, hz + 1.4f}, {hx - 1, 2.6f, hz + 1.4f},
                {hx - 1, 3.0f, hz}, {0, 1, 1});
      break;
    }
  }
  switch (bd.style) {
    case BuildingStyle::Pitched:
      // The rise is never below 1.5 m, so the roof reads as pitched. addBuildingFar uses the same
      // minimum; change both together, or the outline will differ between the two versions.
      pitchedRoof(b, bd.roof, hx, hz, h, std::max(bd.roofHeight, 1.5f));
      break;
    case BuildingStyle::Tower:
      // The trim is 0.6 m high and starts at the wall top, reaching 0.2 m past the walls on each
      // side.
      openBox(b, bd.trim, {0, h + 0.3f, 0}, {2 * hx + 0.4f, 0.6f, 2 * hz + 0.4f});
      // A smaller rooftop block, half the building's width and set towards the back. It starts at
      // the wall top inside the trim, so a roofHeight of 3 shows 2.4 m above it.
      openBox(b, bd.roof, {0, h + bd.roofHeight * 0.5f, -hz * 0.3f}, {hx, bd.roofHeight, hz * 0.8f});
      break;
    case BuildingStyle::Hall:
      b.setColor(bd.roof);
      // The slopes rise inwards to a flat strip that covers the middle 40% of the width.
      b.addQuad({-hx, h, -hz}, {-hx * 0.4f, h + bd.roofHeight, -hz}, {-hx * 0.4f, h + bd.roofHeight, hz},
                {-hx, h, hz}, {-1, 2, 0});
      b.addQuad({hx, h, -hz}, {hx * 0.4f, h + bd.roofHeight, -hz}, {hx * 0.4f, h + bd.roofHeight, hz},
                {hx, h, hz}, {1, 2, 0});
      b.addQuad({-hx * 0.4f, h + bd.roofHeight, -hz}, {hx * 0.4f, h + bd.roofHeight, -hz},
                {hx * 0.4f, h + bd.roofHeight, hz}, {-hx * 0.4f, h + bd.roofHeight, hz}, {0, 1, 0});
      break;
    case BuildingStyle::Flat:
      openBox(b, bd.trim, {0, h + 0.3f, 0}, {2 * hx + 0.3f, 0.6f, 2 * hz + 0.3f});
      break;
    // The first pass has already built all of the scaffold, which gets no roof.
    case BuildingStyle::Scaffold:
      break;
  }
  b.setTransform(Mat4::identity());
}

// One box plus a roof for the pitched style; windows, trim and the other roof shapes are dropped.
// A scaffold becomes a solid block of full height, matching the reach of its poles and not its
// lower core.
void addBuildingFar(bl::MeshBuilder& b, const Building& bd, float base) {
  place(b, bd.footprint.center, base, bd.footprint.heading);
  const float hx = bd.footprint.halfSize.x, hz = bd.footprint.halfSize.y, h = bd.height;
  openBox(b, bd.style == BuildingStyle::Scaffold ? palette::kConcrete : bd.wall, {0, h * 0.5f, 0},
          {2 * hx, h, 2 * hz});
  if (bd.style == BuildingStyle::Pitched) pitchedRoof(b, bd.roof, hx, hz, h, std::max(bd.roofHeight, 1.5f));
  b.setTransform(Mat4::identity());
}

// Leaves out the trunk and the heading, and treats any kind other than Pine as a leafy tree. The
// single pine cone ends at 8.0 m at scale 1, close to the 7.8 m of the two near cones, so the
// height hardly changes between versions.
void addTreeFar(bl::MeshBuilder& b, const Prop& t, float base) {
  place(b, t.position, base, 0);
  const float s = t.scale;
  b.setColor(t.kind == PropKind::Pine ? palette::kPine : palette::kLeaves);
  if (t.kind == PropKind::Pine) {
    cone(b, {0, 1.5f * s, 0}, 2.2f * s, 6.5f * s, 3);
  } else {
    crown(b, {0, 4.2f * s, 0}, 2.6f * s, 2.4f * s, 3);
  }
  b.setTransform(Mat4::identity());
}

// Each case models its prop round the local origin, with y = 0 on the ground. Only the tree, pine
// and bush apply the prop's scale; the others have fixed sizes in metres, so a scale set on them
// has no effect.
void addPropMesh(bl::MeshBuilder& b, const Prop& p, float base) {
  place(b, p.position, base, p.heading);
  const float s = p.scale;
  switch (p.kind) {
    case PropKind::Tree:
      // The trunk ends at 2.8 m, just inside the crown, whose lowest point is at 2.52 m, so no gap
      // shows between them.
      box(b, palette::kTrunk, {0, 1.4f * s, 0}, {0.35f * s, 2.8f * s, 0.35f * s});
      b.setColor(palette::kLeaves);
      crown(b, {0, 4.2f * s, 0}, 2.6f * s, 2.4f * s);
      break;
    case PropKind::Pine:
      box(b, palette::kTrunk, {0, 0.9f * s, 0}, {0.35f * s, 1.8f * s, 0.35f * s});
      b.setColor(palette::kPine);
      cone(b, {0, 1.5f * s, 0}, 2.2f * s, 4.5f * s, 6);
      // The upper cone starts at 3.8 m, below the lower one's tip at 6.0 m, which gives the
      // stepped outline.
      cone(b, {0, 3.8f * s, 0}, 1.6f * s, 4.0f * s, 6);
      break;
    case PropKind::Bush:
      b.setColor(palette::kLeaves);
      crown(b, {0, 0.5f * s, 0}, 0.9f * s, 0.6f * s);
      break;
    case PropKind::Lamp:
      box(b, palette::kDarkMetal, {0, 2.5f, 0}, {0.16f, 5.0f, 0.16f});
      // The arm runs from the pole to 1.5 m along local +z, so the heading must point towards what
      // is to be lit.
      solidBox(b, palette::kMarkingWhite, {0, 4.9f, 0.75f}, {0.3f, 0.16f, 1.5f});
      break;
    case PropKind::Bench:
      box(b, palette::kWood, {0, 0.22f, 0}, {1.8f, 0.45f, 0.5f});
      // The backrest is on the -z side: someone seated looks along the heading.
      box(b, palette::kWood, {0, 0.7f, -0.22f}, {1.8f, 0.5f, 0.06f});
      break;
    case PropKind::Bin:
      box(b, bl::fromRgba8(60, 120, 80), {0, 0.45f, 0}, {0.55f, 0.9f, 0.55f});
      break;
    case PropKind::Hydrant:
      box(b, palette::kBrightRed, {0, 0.35f, 0}, {0.3f, 0.7f, 0.3f});
      box(b, palette::kBrightRed, {0, 0.45f, 0}, {0.5f, 0.12f, 0.14f});
      break;
    case PropKind::BusShelter:
      solidBox(b, palette::kDarkMetal, {0, 2.5f, 0}, {3.6f, 0.12f, 1.6f});
      // Glass closes the back and one end, leaving the +z side open. The stop's pole at x = 1.9
      // stands just outside the roof, whose edge is at 1.8.
      box(b, palette::kShelterGlass, {0, 1.3f, -0.75f}, {3.4f, 2.3f, 0.06f});
      box(b, palette::kShelterGlass, {-1.75f, 1.3f, 0}, {0.06f, 2.3f, 1.4f});
      box(b, palette::kWood, {0, 0.45f, -0.5f}, {2.6f, 0.08f, 0.4f});
      box(b, palette::kMarkingYellow, {1.9f, 1.6f, 0.6f}, {0.08f, 3.2f, 0.08f});
      solidBox(b, palette::kMarkingYellow, {1.9f, 3.0f, 0.6f}, {0.1f, 0.6f, 0.6f});
      break;
    case PropKind::FuelPump:
      box(b, palette::kMarkingWhite, {0, 0.85f, 0}, {0.9f, 1.7f, 0.5f});
      box(b, palette::kBrightRed, {0, 1.6f, 0}, {0.95f, 0.3f, 0.55f});
      break;
    case PropKind::Dumpster:
      box(b, bl::fromRgba8(50, 110, 70), {0, 0.65f, 0}, {1.8f, 1.3f, 1.2f});
      break;
    case PropKind::Crate:
      box(b, palette::kWood, {0, 0.5f, 0}, {1.0f, 1.0f, 1.0f});
      break;
    case PropKind::Barrel:
      b.setColor(bl::fromRgba8(70, 90, 150));
      b.addCylinder({0, 0, 0}, 0.32f, 0.95f, 6);
      break;
    case PropKind::Sandbags:
      box(b, palette::kSand, {0, 0.45f, 0}, {3.0f, 0.9f, 0.8f});
      break;
    case PropKind::GuardBooth:
      openBox(b, palette::kArmy, {0, 1.3f, 0}, {2.4f, 2.6f, 2.4f});
      // The pane is centred at 1.22, slightly beyond the wall at 1.2, so it shows on the front.
      box(b, palette::kWindow, {0, 1.7f, 1.22f}, {1.6f, 0.8f, 0.05f});
      solidBox(b, palette::kDarkMetal, {0, 2.7f, 0}, {2.8f, 0.2f, 2.8f});
      break;
    case PropKind::Barrier:
      box(b, palette::kDarkMetal, {0, 0.55f, 0}, {0.3f, 1.1f, 0.3f});
      // The arm is modelled upright, from 0.9 to 4.3 m, overlapping the top of the 1.1 m post.
      box(b, palette::kBrightRed, {0, 2.6f, 0.1f}, {0.12f, 3.4f, 0.12f});
      break;
    case PropKind::Watchtower:
      b.setColor(palette::kWood);
      for (float sx : {-1.0f, 1.0f}) {
        // Legs, cabin and roof stack by height: the legs end at 7 m, the cabin fills 7 to 9 m and
        // the cone starts at 9 m. Changing one means moving those above it.
        for (float sz : {-1.0f, 1.0f}) b.addBox({sx * 1.2f, 3.5f, sz * 1.2f}, {0.3f, 7.0f, 0.3f});
      }
      openBox(b, palette::kWood, {0, 8.0f, 0}, {3.0f, 2.0f, 3.0f});
      b.setColor(palette::kDarkMetal);
      cone(b, {0, 9.0f, 0}, 2.4f, 1.4f, 4);
      break;
    case PropKind::Crane:
      box(b, palette::kMarkingYellow, {0, 16.0f, 0}, {1.4f, 32.0f, 1.4f});
      // The jib reaches from z = -5 to 21, off centre on the mast. The counterweight below spans
      // -7.5 to -4.5 and so overlaps its short end.
      solidBox(b, palette::kMarkingYellow, {0, 32.5f, 8.0f}, {1.0f, 1.0f, 26.0f});
      solidBox(b, palette::kConcrete, {0, 32.0f, -6.0f}, {2.0f, 2.0f, 3.0f});
      solidBox(b, palette::kDarkMetal, {0, 33.8f, 0}, {1.6f, 1.6f, 1.6f});
      break;
    case PropKind::HayBale:
      box(b, palette::kHay, {0, 0.6f, 0}, {1.2f, 1.2f, 1.6f});
      break;
    case PropKind::Cone:
      b.setColor(bl::fromRgba8(240, 120, 40));
      cone(b, {0, 0, 0}, 0.22f, 0.7f, 4);
      break;
    case PropKind::Flagpole:
      box(b, palette::kMetal, {0, 4.0f, 0}, {0.12f, 8.0f, 0.12f});
      solidBox(b, palette::kArmy, {0.8f, 7.2f, 0}, {1.5f, 1.0f, 0.04f});
      break;
    case PropKind::Silo:
      b.setColor(palette::kMetal);
      b.addCylinder({0, 0, 0}, 3.0f, 14.0f, 8);
      // The roof is 0.1 m wider in radius than the cylinder, which leaves a small eave.
      cone(b, {0, 14.0f, 0}, 3.1f, 2.5f, 8);
      break;
  }
  b.setTransform(Mat4::identity());
}

void addFenceMesh(bl::MeshBuilder& b, const Fence& f, float base) {
  const Vec2 d = f.b - f.a;
  const float len = bl::length(d);
  // Points this close together give no useful direction and nothing worth drawing. Returning
  // before place leaves the builder's transform untouched.
  if (len < 0.1f) return;
  // Centred between the ends and turned so that local z runs from a to b; the pieces below
  // therefore carry their length in z.
  place(b, (f.a + f.b) * 0.5f, base, headingOf(d));
  switch (f.kind) {
    case FenceKind::Wall:
      openBox(b, palette::kConcrete, {0, f.height * 0.5f, 0}, {0.6f, f.height, len});
      break;
    case FenceKind::Hedge:
      openBox(b, palette::kHedge, {0, f.height * 0.5f, 0}, {kHedgeThickness, f.height, len});
      break;
    case FenceKind::Railing:
    case FenceKind::Fence: {
      const Color c = f.kind == FenceKind::Railing ? palette::kRailing : palette::kFence;
      box(b, c, {0, f.height * 0.8f, 0}, {0.08f, 0.1f, len});
      box(b, c, {0, f.height * 0.4f, 0}, {0.08f, 0.1f, len});
      // About one post per 3 m, with one at each end: 10 m gives 4 posts 3.33 m apart. The minimum
      // of 2 also keeps posts - 1 from being zero in the division below.
      const int posts = std::max(2, static_cast<int>(len / 3.0f) + 1);
      for (int k = 0; k < posts; ++k) {
        const float z = -len * 0.5f + len * static_cast<float>(k) / static_cast<float>(posts - 1);
        box(b, c, {0, f.height * 0.5f, z}, {0.14f, f.height, 0.14f});
      }
      break;
    }
  }
  b.setTransform(Mat4::identity());
}

// The origin is on the ground between the legs and the head points along +z. Any kind other than
// Cow takes the second, smaller shape.
void addAnimalMesh(bl::MeshBuilder& b, AnimalKind kind) {
  if (kind == AnimalKind::Cow) {
    box(b, palette::kMarkingWhite, {0, 1.0f, 0}, {0.9f, 0.8f, 1.9f});
    box(b, palette::kDarkMetal, {0.2f, 1.15f, 0.3f}, {0.92f, 0.4f, 0.6f});
    box(b, palette::kMarkingWhite, {0, 1.3f, 1.15f}, {0.5f, 0.5f, 0.6f});
    b.setColor(palette::kDarkMetal);
    for (float sx : {-0.3f, 0.3f}) {
      for (float sz : {-0.7f, 0.7f}) b.addBox({sx, 0.3f, sz}, {0.18f, 0.6f, 0.18f});
    }
  } else {
    box(b, bl::fromRgba8(245, 242, 232), {0, 0.7f, 0}, {0.8f, 0.7f, 1.1f});
    box(b, palette::kDarkMetal, {0, 0.85f, 0.7f}, {0.35f, 0.35f, 0.4f});
    b.setColor(palette::kDarkMetal);
    for (float sx : {-0.25f, 0.25f}) {
      for (float sz : {-0.35f, 0.35f}) b.addBox({sx, 0.2f, sz}, {0.12f, 0.4f, 0.12f});
    }
  }
}

// Lamps count downwards from the top: 0, 1 and 2 sit at 4.2, 3.75 and 3.3 m. The z of -1.16 is
// 0.03 m in front of the housing's face at -1.13, on the side the traffic comes from.
Vec3 signalLampPosition(float poleOffset, int lamp) {
  return {poleOffset, 4.2f - 0.45f * static_cast<float>(lamp), -1.16f};
}

void addSignalHousing(bl::MeshBuilder& b, float poleOffset) {
  box(b, palette::kDarkMetal, {poleOffset, 2.3f, -1.0f}, {0.18f, 4.6f, 0.18f});
  box(b, palette::kDarkMetal, {poleOffset, 3.75f, -0.98f}, {0.55f, 1.5f, 0.3f});
  b.setColor(bl::fromRgba8(40, 40, 40));
  for (int lamp = 0; lamp < 3; ++lamp) {
    // The dark backing plates lie between the two, at -1.14: in front of the housing so they show,
    // and behind the lamp positions so they do not cover a lit lamp. Taking the position from
    // signalLampPosition keeps plates and lamps aligned.
    const Vec3 c = signalLampPosition(poleOffset, lamp) + Vec3{0, 0, 0.02f};
    b.addQuad(c + Vec3{-0.16f, -0.16f, 0}, c + Vec3{-0.16f, 0.16f, 0}, c + Vec3{0.16f, 0.16f, 0},
              c + Vec3{0.16f, -0.16f, 0}, {0, 0, -1});
  }
}

}  // namespace busline
