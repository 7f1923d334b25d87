// The generated car templates carry what the traffic and the crash detection
// look for, for every model.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "content/cars/car_models.h"
#include "content/cars/car_templates.h"
#include "level/level_fixture.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_renderer.h"
#include "traffic/ai/es_check_flip.h"
#include "traffic/ai/es_spring_balance.h"
#include "traffic/ai/es_vehicle_ai.h"
#include "traffic/nodepath/traffic_vehicle_script.h"
#include "traffic/nodepath/vehicle_collider_script.h"
#include "traffic/traffic_names.h"
#include "vehicle/lamp_blinker.h"

namespace busline::test {
namespace {

// Works on its own copy of the traffic list, so adding the police car does not put it among the
// ordinary models that other tests read.
std::vector<CarModel> everyModel() {
  std::vector<CarModel> models = trafficCarModels();
  models.push_back(policeCarModel());
  return models;
}

// Returns a reference, so it has to give something back for a missing part: it records the failure
// and returns the car itself. The test then goes on, and later failures about that part may only
// follow from the first one.
bl::Object& part(bl::Object& car, const char* path) {
  bl::Transform* t = car.transform().find(path);
  EXPECT_NE(t, nullptr) << path;
  return t ? t->object() : car;
}

TEST(CarTemplates, FiveOrdinaryModelsInTheirOwnColours) {
  const auto& models = trafficCarModels();
  ASSERT_GE(models.size(), 5u);
  // A set drops equal entries, so its size matches the number of models only if no two share a
  // paint. With five models and one repeated colour it would hold 4.
  std::set<std::tuple<float, float, float>> paints;
  for (const CarModel& m : models) paints.insert({m.paint.r, m.paint.g, m.paint.b});
  EXPECT_EQ(paints.size(), models.size());
}

TEST(CarTemplates, AnAiCarIsTaggedAndWiredForTheDriver) {
  // One engine serves the whole loop, so cars of earlier models are still in the scene. The checks
  // therefore start from the car just created and do not search the scene.
  LevelFixture f;
  for (const CarModel& m : everyModel()) {
    SCOPED_TRACE(m.name);
    bl::Object* car = f.engine.instantiate(aiCarTemplate(m));
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->tag(), kAiCarTag);
    auto* ai = car->getComponent<ESVehicleAI>();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->frontwheel.size(), 2u);
    EXPECT_EQ(ai->rearwheel.size(), 2u);
    EXPECT_EQ(ai->frontwheelmeshes.size(), 2u);
    EXPECT_EQ(car->getComponentsInChildren<bl::WheelCollider>().size(), 4u);
    // The wheels are objects of their own and do not take the tag from the root, so the template
    // has to set it on them as well.
    for (const auto& w : ai->frontwheel) EXPECT_EQ(w->object().tag(), kAiCarTag);
    EXPECT_NE(car->getComponent<ESCheckFlip>(), nullptr);
    EXPECT_EQ(car->getComponents<ESSpringBalance>().size(), 2u);
    bl::Object& body = part(*car, "Body");
    EXPECT_EQ(body.tag(), "Untagged") << "a bump into the body is what stops other cars";
    ASSERT_NE(body.getComponent<bl::BoxCollider>(), nullptr);
    // The body must be solid and the sensor below a trigger: the first takes part in collisions,
    // the second only reports overlaps. Swapping them would let cars pass through each other.
    EXPECT_FALSE(body.getComponent<bl::BoxCollider>()->isTrigger());
    bl::Object& sensor = part(*car, "Sensor");
    EXPECT_EQ(sensor.layer(), kTrafficSensorLayer);
    EXPECT_TRUE(sensor.getComponent<bl::BoxCollider>()->isTrigger());
    EXPECT_GT(ai->Brakefroce, ai->EngineTorque) << "the brakes hold the motor";
  }
}

TEST(CarTemplates, ANodePathCarIsKinematicWithItsSensorsAndAHarmlessBody) {
  LevelFixture f;
  for (const CarModel& m : everyModel()) {
    SCOPED_TRACE(m.name);
    bl::Object* car = f.engine.instantiate(nodePathCarTemplate(m));
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->tag(), kNodePathCarTag);
    EXPECT_EQ(car->layer(), kNodeDetectorLayer);
    ASSERT_NE(car->getComponent<bl::RigidBody>(), nullptr);
    // Physics does not push a kinematic body, so the car moves only where its driver script puts
    // it.
    EXPECT_TRUE(car->getComponent<bl::RigidBody>()->isKinematic());
    auto* driver = car->getComponent<TrafficVehicleScript>();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->wheels.size(), 4u);
    // This part is found by index and not by name, so a template that creates another part before
    // the body breaks it even though no part is missing.
    EXPECT_EQ(car->transform().child(0)->object().name(), "Body") << "the nodes lean the first child";
    EXPECT_EQ(part(*car, "Body").tag(), "CarIgnoreObjects");
    EXPECT_NE(part(*car, "Sensor").getComponent<VehicleColliderScript>(), nullptr);
    EXPECT_TRUE(part(*car, kCarFrontColliderName).getComponent<bl::BoxCollider>()->isTrigger());
  }
}

TEST(CarTemplates, ThePoliceCarFlashesRedAndBlue) {
  LevelFixture f;
  bl::Object* car = f.engine.instantiate(aiCarTemplate(policeCarModel()));
  ASSERT_NE(car, nullptr);
  for (const char* lamp : {"Red Lamp", "Blue Lamp"}) {
    bl::Object& o = part(*car, lamp);
    EXPECT_NE(o.getComponent<LampBlinker>(), nullptr) << lamp;
    EXPECT_NE(o.getComponent<bl::MeshRenderer>(), nullptr) << lamp;
  }
  // The ordinary models go through the same template function, so this shows that the lamps depend
  // on the model and are not added to every car.
  for (const CarModel& m : trafficCarModels()) {
    bl::Object* plain = f.engine.instantiate(aiCarTemplate(m));
    EXPECT_EQ(plain->transform().find("Red Lamp"), nullptr) << m.name;
  }
}

}  // namespace
}  // namespace busline::test
