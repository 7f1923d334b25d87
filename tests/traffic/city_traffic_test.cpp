// Two minutes of the whole city's traffic in level 1 (both fleets), around the
// parked bus and with the autopilot driving the level: nothing logs an error,
// no car lies flipped without being culled, no two cars stand inside each other.
#include <gtest/gtest.h>

#include <vector>

#include "autopilot/autopilot.h"
#include "autopilot/autopilot_setup.h"
#include "state/constants.h"
#include "traffic/ai/es_check_flip.h"
#include "traffic/nodepath/traffic_vehicle_script.h"
#include "traffic_fixture.h"

namespace busline::test {
namespace {

// Both fleets go into one list, so the pair check also compares an AI car with a node-path car. In
// a failure message the AI cars have the lower indices.
std::vector<bl::Vec3> carPositions(bl::Engine& engine) {
  std::vector<bl::Vec3> out;
  for (ESVehicleAI* c : engine.findObjectsOfType<ESVehicleAI>()) out.push_back(c->transform().position());
  for (TrafficVehicleScript* c : engine.findObjectsOfType<TrafficVehicleScript>()) {
    out.push_back(c->transform().position());
  }
  return out;
}

TEST(CityTraffic, TwoMinutesAroundTheParkedBusAndAroundTheAutopilot) {
  for (const bool driven : {false, true}) {
    SCOPED_TRACE(driven ? "the autopilot drives" : "the bus stands");
    TrafficFixture f;
    // The level has to be chosen before the scene is loaded.
    Constants::levelNum = 1;
    ASSERT_TRUE(f.engine.scenes().loadSceneNow("Level"));
    Autopilot* autopilot = driven ? addAutopilot(f.engine) : nullptr;
    if (driven) {
      ASSERT_NE(autopilot, nullptr);
    }
    f.run(3);
    // This count is taken once the fleets have had 3 s to appear, and it is the measure for the
    // check at the end that more than half are left.
    const size_t aiCars = f.engine.findObjectsOfType<ESVehicleAI>().size();
    const size_t nodePathCars = f.engine.findObjectsOfType<TrafficVehicleScript>().size();
    EXPECT_GE(aiCars, 15u);
    EXPECT_GE(nodePathCars, 20u);
    bl::Object* bus = f.engine.findWithTag(kPlayerBusTag);
    ASSERT_NE(bus, nullptr);

    for (int sample = 0; sample < 24; ++sample) {
      f.run(5);
      for (ESCheckFlip* flip : f.engine.findObjectsOfType<ESCheckFlip>()) {
        const float fromBus = bl::length(flip->transform().position() - bus->transform().position());
        if (ESCheckFlip::isFlipped(flip->transform())) {
          // A flipped car fails only when both allowances are used up: with mytime at 6 it fails
          // 120 m from the bus but passes at 80 m.
          EXPECT_TRUE(flip->mytime <= 5.5f || fromBus <= 100) << flip->object().path() << " lies flipped";
        }
      }
      const auto cars = carPositions(f.engine);
      for (size_t a = 0; a < cars.size(); ++a) {
        for (size_t b = a + 1; b < cars.size(); ++b) {
          const bl::Vec3 d = cars[a] - cars[b];
          // Squared distances are compared, so the limit of 1.5 m becomes 2.25. Height is left
          // out, and starting b at a + 1 visits each pair once.
          EXPECT_GT(d.x * d.x + d.z * d.z, 1.5f * 1.5f) << "cars " << a << " and " << b << " at " << sample;
        }
      }
    }
    EXPECT_EQ(f.errors(), 0);
    EXPECT_GT(f.engine.findObjectsOfType<ESVehicleAI>().size(), aiCars / 2)
        << "most of the fleet still drives";
    if (driven) {
      EXPECT_GE(autopilot->gatesPassed(), 5) << "the bus got on through the traffic";
    }
  }
}

}  // namespace
}  // namespace busline::test
