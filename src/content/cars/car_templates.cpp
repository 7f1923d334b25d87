/*
 * Assembles cars as object trees from CarModel numbers and the meshes made from them: physics cars
 * driven by ESVehicleAI, kinematic cars moved by TrafficVehicleScript, and parked cars with no
 * driving script. registerCarTemplates wraps the first two kinds in factories that share one mesh
 * cache, and adds the spawn point. The builders use the same helpers for bodies, lamps and wheel
 * places, so a model looks the same in each kind, while tags, layers, colliders and components
 * differ.
 */
#include "content/cars/car_templates.h"

#include <map>
#include <memory>

#include "content/bus/bus_materials.h"
#include "content/cars/car_meshes.h"
#include "content/city/city_names.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_renderer.h"
#include "traffic/ai/es_check_flip.h"
#include "traffic/ai/es_spring_balance.h"
#include "traffic/ai/es_vehicle_ai.h"
#include "traffic/nodepath/traffic_vehicle_script.h"
#include "traffic/nodepath/vehicle_collider_script.h"
#include "traffic/spawn/es_gate_way_spawn_setup.h"
#include "traffic/traffic_names.h"
#include "vehicle/lamp_blinker.h"

namespace busline {

namespace {

constexpr float kCarSuspensionTravel = 0.2f;  // m
constexpr float kCarSuspensionTarget = 0.5f;  // rest point along the travel
constexpr float kCarWheelInset = 0.24f;       // m from the body's side to the wheel's centre
constexpr float kBrakingDeceleration = 7.0f;  // m/s^2 the brakes and the speed cap give a car
constexpr float kAiSensorLength = 14;         // m ahead of the bumper: room to stop from cruising speed
constexpr float kNodePathSensorLength = 6;    // m
constexpr float kCarAntiRoll = 6000;          // N per unit of travel difference

// Meshes are made once per model and shared by every car of it.
using CarMeshCache = std::map<std::string, CarMeshes>;

// Builds a model's meshes on the first request and finds them by name afterwards. The reference
// stays valid as long as the cache does, because a std::map does not move its entries when others
// are added. Two models with one name would share the first one's meshes.
const CarMeshes& meshesOf(CarMeshCache& cache, const CarModel& model) {
  auto it = cache.find(model.name);
  if (it == cache.end()) it = cache.emplace(model.name, buildCarMeshes(model)).first;
  return it->second;
}

bl::Object* child(bl::Engine& engine, bl::Object& parent, const std::string& name, bl::Vec3 at,
                  const char* tag = nullptr, int layer = 0) {
  bl::Object* o = engine.createObject(name, &parent.transform());
  o->transform().setLocalPosition(at);
  // A null tag leaves the object's initial tag alone, whereas the layer is set even when the
  // caller gives none.
  if (tag) o->setTag(tag);
  o->setLayer(layer);
  return o;
}

void draw(bl::Object& o, const std::shared_ptr<bl::Mesh>& mesh,
          const std::shared_ptr<bl::Material>& material) {
  auto* r = o.addComponent<bl::MeshRenderer>();
  r->setMesh(mesh);
  r->setSharedMaterial(material);
}

bl::BoxCollider* box(bl::Object& o, bl::Vec3 center, bl::Vec3 size, bool trigger) {
  auto* b = o.addComponent<bl::BoxCollider>();
  b->setCenter(center);
  b->setSize(size);
  b->setTrigger(trigger);
  return b;
}

// The solid body: what the bus and the other cars bump into.
bl::Object* addBody(bl::Engine& engine, bl::Object& root, const CarModel& m, const CarMeshes& meshes,
                    const char* tag) {
  bl::Object* body = child(engine, root, "Body", {}, tag);
  draw(*body, meshes.body, busMaterials(engine).body);
  const float height = m.roofTop - m.clearance;
  // One box covers bonnet, cabin and boot alike, from the clearance up to the roof. For the sedan
  // it is 1.15 m high and centred at 0.3 + 0.575 = 0.875 m.
  box(*body, {0, m.clearance + height * 0.5f, 0}, {m.width, height, m.length}, false);
  return body;
}

void addPoliceLamps(bl::Engine& engine, bl::Object& parent, const CarModel& m, const CarMeshes& meshes,
                    bool blinking = true) {
  // Callers pass any model and leave the test to this line; other models have no lamp meshes to
  // draw.
  if (m.extra != CarExtra::PoliceLamps) return;
  for (bool red : {true, false}) {
    bl::Object* lamp = child(engine, parent, red ? kRedLampName : kBlueLampName, policeLampPosition(m, red));
    draw(*lamp, red ? meshes.redLamp : meshes.blueLamp, busMaterials(engine).lamp);
    // Slightly different rates, so the two flash in and out of step.
    if (blinking) lamp->addComponent<LampBlinker>()->interval = red ? 0.3f : 0.37f;
  }
}

struct CarWheelPlace {
  const char* collider;
  const char* mesh;
  float side;  // -1 left, 1 right
  bool front;
};
// The order matters: buildAiCarWith takes entries 0 and 1 as the front axle and 2 and 3 as the
// rear one, left before right, when it sets up the anti-roll components.
constexpr CarWheelPlace kCarWheels[4] = {{"Wheel_FL", "FL", -1, true},
                                         {"Wheel_FR", "FR", 1, true},
                                         {"Wheel_RL", "RL", -1, false},
                                         {"Wheel_RR", "RR", 1, false}};

bl::Vec3 wheelCentre(const CarModel& m, const CarWheelPlace& w) {
  // A height of one radius puts the tyre's lowest point on the ground. The sedan's front left
  // wheel comes to (-0.66, 0.32, 1.3).
  return {w.side * (m.width * 0.5f - kCarWheelInset), m.wheelRadius, (w.front ? 0.5f : -0.5f) * m.wheelbase};
}

void setUpWheel(bl::WheelCollider& w, const CarModel& m) {
  w.radius = m.wheelRadius;
  w.mass = 15;
  w.suspensionDistance = kCarSuspensionTravel;
  w.suspensionSpring.frequency = 2.0f;
  w.suspensionSpring.dampingRatio = 0.65f;
  w.suspensionSpring.targetPosition = kCarSuspensionTarget;
  w.rollingResistance = 0.015f;
}

}  // namespace

std::string aiCarTemplate(const CarModel& model) {
  return "Prefabs/Traffic/AI/" + model.name;
}
std::string nodePathCarTemplate(const CarModel& model) {
  return "Prefabs/Traffic/NodePath/" + model.name;
}

std::vector<std::string> aiCarTemplates() {
  std::vector<std::string> out;
  for (const CarModel& m : trafficCarModels()) out.push_back(aiCarTemplate(m));
  return out;
}

std::vector<std::string> nodePathCarTemplates() {
  std::vector<std::string> out;
  for (const CarModel& m : trafficCarModels()) out.push_back(nodePathCarTemplate(m));
  return out;
}

namespace {

// Builds the physics car. The root carries the rigid body and the scripts; the wheel colliders are
// its children, and the visible wheels sit in a separate "Wheels" group. Both are handed to
// ESVehicleAI in the same pass of the loop, so equal indices in its collider and mesh lists mean
// the same wheel.
bl::Object* buildAiCarWith(bl::Engine& engine, const CarModel& m, const CarMeshes& meshes) {
  bl::Object* root = engine.createObject(m.name, nullptr, false);
  root->setTag(kAiCarTag);
  auto* rb = root->addComponent<bl::RigidBody>();
  rb->setMass(m.mass);
  rb->setAngularDrag(0.5f);
  // For the sedan this is 0.5 m up, well below the solid box's middle at 0.875 m, which makes the
  // car harder to tip over.
  rb->setCenterOfMass({0, m.clearance + 0.2f, 0});
  addBody(engine, *root, m, meshes, nullptr);
  addPoliceLamps(engine, *root, m, meshes);

  auto* ai = root->addComponent<ESVehicleAI>();
  bl::Object* wheelMeshes = child(engine, *root, "Wheels", {}, kAiCarTag);
  bl::WheelCollider* colliders[4];
  // The collider is mounted above the wheel by the part of the travel that is extended at rest:
  // 0.32 + 0.2 * 0.5 = 0.42 m for the sedan. At the rest point the wheel then hangs at 0.32 m,
  // where its mesh is placed.
  const float top = m.wheelRadius + kCarSuspensionTravel * (1 - kCarSuspensionTarget);
  for (int i = 0; i < 4; ++i) {
    const CarWheelPlace& w = kCarWheels[i];
    bl::Vec3 at = wheelCentre(m, w);
    at.y = top;
    colliders[i] = child(engine, *root, w.collider, at, kAiCarTag)->addComponent<bl::WheelCollider>();
    setUpWheel(*colliders[i], m);
    bl::Object* mesh = child(engine, *wheelMeshes, w.mesh, wheelCentre(m, w), kAiCarTag);
    draw(*mesh, meshes.wheel, busMaterials(engine).body);
    (w.front ? ai->frontwheel : ai->rearwheel).emplace_back(colliders[i]);
    (w.front ? ai->frontwheelmeshes : ai->rearwheelmeshes).emplace_back(mesh);
  }
  ai->EngineTorque = m.engineTorque;
  ai->topspeed = m.topSpeed;
  // This and Brakefroce below come from the same deceleration. For the sedan Brakefroce is 1200 *
  // 7 * 0.32 / 4 = 672 N*m, against an EngineTorque of 260.
  ai->brakeDeceleration = kBrakingDeceleration;
  // Enough brake to hold the car against its motor and bring it down at about the rate above.
  ai->Brakefroce = m.mass * kBrakingDeceleration * m.wheelRadius / 4;
  ai->brakingDrag = 0;

  bl::Object* sensor =
      child(engine, *root, "Sensor", {0, 0, m.length * 0.5f}, kAiCarTag, kTrafficSensorLayer);
  // Centring the box half its length ahead makes it start at the bumper. It spans 0.5 to 1.5 m in
  // height, clear of the road, and at 1.4 m it is narrower than the slimmest model, the 1.7 m
  // hatchback.
  box(*sensor, {0, 1.0f, kAiSensorLength * 0.5f}, {1.4f, 1.0f, kAiSensorLength}, true);

  root->addComponent<ESCheckFlip>();
  for (int axle = 0; axle < 2; ++axle) {
    auto* balance = root->addComponent<ESSpringBalance>();
    balance->m_mywheelleft = colliders[axle * 2];
    balance->m_mywheelright = colliders[axle * 2 + 1];
    balance->AntiRollFactor = kCarAntiRoll;
  }
  return root;
}

bl::Object* buildNodePathCarWith(bl::Engine& engine, const CarModel& m, const CarMeshes& meshes) {
  bl::Object* root = engine.createObject(m.name, nullptr, false);
  root->setTag(kNodePathCarTag);
  root->setLayer(kNodeDetectorLayer);
  // Kinematic: moved by its script, it still reports the node triggers it passes through.
  root->addComponent<bl::RigidBody>()->setKinematic(true);
  // The body comes first: the nodes lean the first child with the slope.
  bl::Object* body = addBody(engine, *root, m, meshes, kHarmlessTag);
  // The lamps hang on the body and not on the root, so they lean along with it.
  addPoliceLamps(engine, *body, m, meshes);
  // The root is the only object of this car on kNodeDetectorLayer, so this small box stands for
  // the car there, not the full-sized body on layer 0.
  box(*root, {0, 0.8f, 0}, {0.8f, 0.8f, 0.8f}, false);

  auto* driver = root->addComponent<TrafficVehicleScript>();
  driver->moveSpeed = m.cruiseSpeed;
  driver->braking = kBrakingDeceleration;
  bl::Object* wheelMeshes = child(engine, *root, "Wheels", {});
  for (const CarWheelPlace& w : kCarWheels) {
    bl::Object* mesh = child(engine, *wheelMeshes, w.mesh, wheelCentre(m, w));
    draw(*mesh, meshes.wheel, busMaterials(engine).body);
    driver->wheels.emplace_back(mesh);
  }
  bl::Object* sensor =
      child(engine, *root, "Sensor", {0, 0.9f, m.length * 0.5f}, nullptr, kTrafficSensorLayer);
  // The extra 0.2 starts the box that far ahead of the bumper, so it reaches from 0.2 to 6.2 m.
  // The fastest ordinary cruise, the taxi's 9 m/s, takes 81 / 14, about 5.8 m, to stop at the
  // braking rate set above.
  box(*sensor, {0, 0, kNodePathSensorLength * 0.5f + 0.2f}, {1.4f, 0.9f, kNodePathSensorLength}, true);
  sensor->addComponent<VehicleColliderScript>();
  bl::Object* front = child(engine, *root, kCarFrontColliderName, {0, 0.8f, m.length * 0.5f - 0.3f}, nullptr,
                            kTrafficSensorLayer);
  // Centred 0.3 m behind the bumper and 0.6 m deep, this trigger ends flush with the car's nose
  // and does not overlap the sensor ahead.
  box(*front, {}, {1.4f, 0.8f, 0.6f}, true);
  return root;
}

}  // namespace

bl::Object* buildParkedCar(bl::Engine& engine, const CarModel& model, bl::Object& parent, const char* tag) {
  // These meshes are made anew on each call, outside the cache the templates share, so a scene
  // with many parked cars pays for each one.
  const CarMeshes meshes = buildCarMeshes(model);
  bl::Object* root = child(engine, parent, model.name, {}, tag);
  addBody(engine, *root, model, meshes, tag);
  addPoliceLamps(engine, *root, model, meshes, false);
  bl::Object* wheelMeshes = child(engine, *root, "Wheels", {}, tag);
  for (const CarWheelPlace& w : kCarWheels)
    draw(*child(engine, *wheelMeshes, w.mesh, wheelCentre(model, w), tag), meshes.wheel,
         busMaterials(engine).body);
  return root;
}

bl::Object* buildAiCar(bl::Engine& engine, const CarModel& model) {
  return buildAiCarWith(engine, model, buildCarMeshes(model));
}

bl::Object* buildNodePathCar(bl::Engine& engine, const CarModel& model) {
  return buildNodePathCarWith(engine, model, buildCarMeshes(model));
}

// The trigger is 7 m long, which leaves 1 m at either end of the longest model, the 5 m pickup. It
// spans 0.5 to 2.1 m in height.
bl::Object* buildSpawnPoint(bl::Engine& engine) {
  bl::Object* root = engine.createObject("Spawn Point", nullptr, false);
  root->setLayer(kTrafficSensorLayer);
  // Raised clear of the road, so that only what stands on the spot counts.
  box(*root, {0, 1.3f, 0}, {3.0f, 1.6f, 7.0f}, true);
  root->addComponent<ESGateWaySpawnSetup>();
  return root;
}

void registerCarTemplates(bl::Engine& engine) {
  // The factories hold the cache by shared pointer, so it outlives this call, and a model's two
  // templates draw from the same meshes. Nothing is built until a factory first runs.
  auto cache = std::make_shared<CarMeshCache>();
  std::vector<CarModel> models = trafficCarModels();
  // The list is a copy, so adding the police car here does not put it among the ordinary traffic
  // that aiCarTemplates and nodePathCarTemplates return.
  models.push_back(policeCarModel());
  for (const CarModel& m : models) {
    // The model is captured by value because the local list is gone by the time the factory runs.
    engine.templates().addTemplate(aiCarTemplate(m), [cache, m](bl::Engine& e, bl::LoadContext&) {
      return buildAiCarWith(e, m, meshesOf(*cache, m));
    });
    engine.templates().addTemplate(nodePathCarTemplate(m), [cache, m](bl::Engine& e, bl::LoadContext&) {
      return buildNodePathCarWith(e, m, meshesOf(*cache, m));
    });
  }
  engine.templates().addTemplate(kSpawnPointTemplate,
                                 [](bl::Engine& e, bl::LoadContext&) { return buildSpawnPoint(e); });
}

}  // namespace busline
