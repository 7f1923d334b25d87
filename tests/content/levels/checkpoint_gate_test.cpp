#include "content/levels/checkpoint_gate.h"

#include <gtest/gtest.h>

#include <string>

#include "content/bus/bus_test_support.h"
#include "missions/car_body_collision_script.h"
#include "platform/core/object.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_renderer.h"

namespace busline {
namespace {

using test::childOf;

// Every bus meets a gate with its body: the body carries the checkpoint sensor, reaches further
// forward than the front tyres (so it enters the gate first), and fits under the banner inside
// the trigger.
TEST(CheckpointGateTest, EveryBusBodyReachesTheGateBeforeItsWheelsAndFitsUnderIt) {
  test::GameEngine g;
  for (int n = 1; n <= 6; ++n) {
    const std::string path = "Prefabs/Buses/Bus" + std::to_string(n);
    SCOPED_TRACE(path);
    bl::Object* bus = g.engine.instantiate(path);
    ASSERT_NE(bus, nullptr);
    bl::Object* body = childOf(*bus, "Busbody");
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->getComponent<CarBodyCollisionScript>(), nullptr);
    const bl::Bounds hull = body->getComponent<bl::MeshRenderer>()->mesh()->bounds();
    for (const char* wheel : {"Wheel_FL", "Wheel_FR"}) {
      bl::Object* w = childOf(*bus, wheel);
      ASSERT_NE(w, nullptr);
      const float tyreFront = w->transform().localPosition().z + w->getComponent<bl::WheelCollider>()->radius;
      EXPECT_GT(hull.max().z, tyreFront + 0.3f) << wheel;
    }
    EXPECT_LT(hull.max().y, kGateClearHeight);
    EXPECT_LT(kGateClearHeight, kGateTriggerSize.y);
    EXPECT_GT(kGateTriggerSize.x, 2 * hull.max().x + 1) << "room to spare either side in the lane";
    g.engine.destroyImmediate(bus);
  }
  EXPECT_EQ(g.errors(), 0) << g.errorText();
}

}  // namespace
}  // namespace busline
