/*
 * Builds a car's meshes from the numbers of its CarModel. The lower body, cabin, pickup bed,
 * lamps, bumpers and extras go into one MeshBuilder, each part setting its colour before its
 * boxes, while the wheel and the police lamps become meshes of their own so that they can be
 * placed separately. The cabin's outline also fixes the middle of the roof, so the taxi sign, the
 * light bar and the police lamps follow the roof of the model passed in.
 */
#include "content/cars/car_meshes.h"

#include <vector>

#include "platform/math/mat4.h"
#include "platform/math/quat.h"
#include "platform/render/mesh_builder.h"

namespace busline {

namespace {

constexpr bl::Color kCarGlass{0.22f, 0.32f, 0.42f, 1};
constexpr bl::Color kCarTrim{0.16f, 0.16f, 0.18f, 1};
constexpr bl::Color kCarHeadlamp{1.0f, 0.95f, 0.75f, 1};
constexpr bl::Color kCarTailLamp{0.85f, 0.12f, 0.10f, 1};
constexpr bl::Color kCarTyre{0.10f, 0.10f, 0.11f, 1};
constexpr bl::Color kCarHub{0.70f, 0.71f, 0.74f, 1};
constexpr bl::Color kCarWhite{0.95f, 0.95f, 0.93f, 1};
constexpr float kCarTyreWidth = 0.22f;   // m
constexpr float kCarGlassInset = 0.06f;  // m the cabin sits inside the body's sides

// The cabin's side outline (z forward, y up): glass with a painted roof on top.
std::vector<bl::Vec2> cabinOutline(const CarModel& m) {
  const float rake = m.shape == CarShape::Van ? 0.35f : 0.55f;
  const float back = m.shape == CarShape::Hatchback || m.shape == CarShape::Van ? 0.12f : 0.45f;
  // Callers rely on the corner order: 1 is the roof's front edge and 2 its rear edge. With the
  // default sedan numbers the roof runs from 0.6 - 0.55 = 0.05 back to -1.4 + 0.45 = -0.95.
  return {{m.cabinFront, m.bodyTop},
          {m.cabinFront - rake, m.roofTop - 0.06f},
          {m.cabinBack + back, m.roofTop - 0.06f},
          {m.cabinBack, m.bodyTop}};
}

void addCabin(bl::MeshBuilder& b, const CarModel& m) {
  const float half = m.width * 0.5f - kCarGlassInset;
  b.setColor(kCarGlass);
  b.addExtrusion(cabinOutline(m), {-half, 0, 0}, {0, 0, 1}, {0, 1, 0}, {2 * half, 0, 0});
  const std::vector<bl::Vec2> outline = cabinOutline(m);
  const float roofFront = outline[1].x, roofBack = outline[2].x;
  b.setColor(m.paint);
  // The roof slab is 6 cm thick and fills the gap the outline leaves between the glass and
  // roofTop, so this 0.06 must match the one in cabinOutline. It overhangs the glass by 2 cm on
  // each side.
  b.addBox({0, m.roofTop - 0.03f, (roofFront + roofBack) * 0.5f},
           {2 * half + 0.04f, 0.06f, roofFront - roofBack});
}

void addPickupBed(bl::MeshBuilder& b, const CarModel& m) {
  const float rear = -m.length * 0.5f;
  const float front = m.cabinBack - 0.05f;
  const float wall = 0.08f, height = 0.35f;
  b.setColor(m.paint);
  for (float side : {-1.0f, 1.0f}) {
    b.addBox({side * (m.width * 0.5f - wall * 0.5f), m.bodyTop + height * 0.5f, (front + rear) * 0.5f},
             {wall, height, front - rear});
  }
  b.addBox({0, m.bodyTop + height * 0.5f, rear + wall * 0.5f}, {m.width, height, wall});
  b.setColor(kCarTrim);
  // The floor lies on top of the body and rises 2 cm above it, so its dark face does not share a
  // plane with the paint below.
  b.addBox({0, m.bodyTop + 0.01f, (front + rear) * 0.5f}, {m.width - 2 * wall, 0.02f, front - rear - wall});
}

void addLampsAndBumpers(bl::MeshBuilder& b, const CarModel& m) {
  const float front = m.length * 0.5f, rear = -m.length * 0.5f;
  const float lampY = m.bodyTop - 0.18f;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (m.width * 0.5f - 0.28f);
    b.setColor(kCarHeadlamp);
    // Centred 1 cm beyond the body and 4 cm deep, the lamp sinks 1 cm in and stands 3 cm out,
    // which keeps its face clear of the body's.
    b.addBox({x, lampY, front + 0.01f}, {0.34f, 0.14f, 0.04f});
    b.setColor(kCarTailLamp);
    b.addBox({x, lampY, rear - 0.01f}, {0.30f, 0.14f, 0.04f});
  }
  b.setColor(kCarTrim);
  const float bumperY = m.clearance + 0.12f;
  b.addBox({0, bumperY, front + 0.05f}, {m.width + 0.04f, 0.18f, 0.12f});
  b.addBox({0, bumperY, rear - 0.05f}, {m.width + 0.04f, 0.18f, 0.12f});
}

void addExtras(bl::MeshBuilder& b, const CarModel& m) {
  const float roofMid = (cabinOutline(m)[1].x + cabinOutline(m)[2].x) * 0.5f;
  switch (m.extra) {
    case CarExtra::TaxiSign:
      b.setColor(kCarWhite);
      b.addBox({0, m.roofTop + 0.11f, roofMid}, {0.7f, 0.22f, 0.28f});
      b.setColor(kCarTrim);
      // This band is 2 cm larger than the sign in width and depth, so it shows as a dark stripe 1
      // cm proud all round.
      b.addBox({0, m.roofTop + 0.11f, roofMid}, {0.72f, 0.06f, 0.30f});
      break;
    case CarExtra::PoliceLamps:
      b.setColor(kCarTrim);
      b.addBox({0, m.roofTop + 0.04f, roofMid}, {1.1f, 0.08f, 0.3f});
      // White doors, as on the city's patrol cars.
      b.setColor(kCarWhite);
      for (float side : {-1.0f, 1.0f}) {
        b.addBox({side * (m.width * 0.5f + 0.005f), (m.clearance + m.bodyTop) * 0.5f + 0.05f, 0.0f},
                 {0.02f, 0.35f, 1.8f});
      }
      break;
    case CarExtra::None:
      break;
  }
}

std::shared_ptr<bl::Mesh> wheelMesh(const CarModel& m) {
  bl::MeshBuilder b;
  // Cylinders stand on y: turned a quarter about z they roll about x.
  b.setTransform(bl::Mat4::rotate(bl::fromEuler(0, 0, 90)));
  b.setColor(kCarTyre);
  b.addCylinder({0, -kCarTyreWidth * 0.5f, 0}, m.wheelRadius, kCarTyreWidth, 10);
  b.setColor(kCarHub);
  // The hub is 2 cm wider than the tyre and starts 1 cm earlier, so it shows on both faces of the
  // wheel and one mesh serves the left and right sides.
  b.addCylinder({0, -kCarTyreWidth * 0.5f - 0.01f, 0}, m.wheelRadius * 0.55f, kCarTyreWidth + 0.02f, 6);
  return b.build();
}

std::shared_ptr<bl::Mesh> lampMesh(bl::Color color) {
  bl::MeshBuilder b;
  b.setColor(color);
  b.addBox({0, 0, 0}, {0.36f, 0.14f, 0.24f});
  return b.build();
}

}  // namespace

bl::Vec3 policeLampPosition(const CarModel& m, bool red) {
  const float roofMid = (cabinOutline(m)[1].x + cabinOutline(m)[2].x) * 0.5f;
  // The light bar's top is 0.08 above the roof and a lamp is 0.14 high, so a centre at 0.15 stands
  // the lamp exactly on the bar.
  return {red ? -0.3f : 0.3f, m.roofTop + 0.15f, roofMid};
}

CarMeshes buildCarMeshes(const CarModel& m) {
  CarMeshes out;
  bl::MeshBuilder b;
  b.setColor(m.paint);
  b.addBox({0, (m.clearance + m.bodyTop) * 0.5f, 0}, {m.width, m.bodyTop - m.clearance, m.length});
  addCabin(b, m);
  if (m.shape == CarShape::Pickup) addPickupBed(b, m);
  addLampsAndBumpers(b, m);
  addExtras(b, m);
  out.body = b.build();
  out.wheel = wheelMesh(m);
  if (m.extra == CarExtra::PoliceLamps) {
    out.redLamp = lampMesh({1.0f, 0.1f, 0.1f, 1});
    out.blueLamp = lampMesh({0.15f, 0.35f, 1.0f, 1});
  }
  return out;
}

}  // namespace busline
