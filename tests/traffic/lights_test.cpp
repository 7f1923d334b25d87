// Both kinds of traffic light: the node-path lights' cycle and what they tell
// the cars, the AI junction's turns with their 28 s + 2 s pattern and the wait
// for the last car through.
#include <gtest/gtest.h>

#include "traffic/lights/es_traffic_control_point.h"
#include "traffic/lights/es_traffic_lght_ctrl.h"
#include "traffic/lights/traffic_light_script.h"
#include "traffic/lights/traffic_manager.h"
#include "traffic/nodepath/traffic_vehicle_script.h"
#include "traffic/nodepath/vehicle_collider_script.h"
#include "traffic_fixture.h"

namespace busline::test {
namespace {

TEST(NodePathLights, ThreeLightsTakeTheirTurnsOneAtATime) {
  TrafficFixture f;
  bl::Object* junction = f.engine.createObject("Junction");
  std::vector<TrafficLightScript*> lights;
  for (int i = 0; i < 3; ++i) {
    bl::Object* o = f.engine.createObject("Light " + std::to_string(i + 1), &junction->transform());
    auto* light = o->addComponent<TrafficLightScript>();
    light->signalDuration = 10;
    // The order of the lamps matters: the lamp of a state is at index state - 1, so red (1) is at
    // 0 and green (3) at 2.
    for (const char* lamp : {"Red", "RedAmber", "Green", "Amber"}) {
      bl::Object* l = f.engine.createObject(lamp, &o->transform());
      l->setActive(std::string(lamp) == "Red");
      light->lights.emplace_back(l);
    }
    lights.push_back(light);
  }
  struct Moment {
    double t;       // s
    int states[3];  // each light's state, 1 red, 2 before green, 3 green, 4 after green
  };
  // A turn takes 14 s here, so the same step shows up one light further on after that time. Amber
  // comes at 10.5 s for light 1 and at 24.5 s for light 2, and the state before green at 13.5,
  // 27.5 and 41.5 s, the last of these back at light 1.
  const Moment moments[] = {
      {5, {3, 1, 1}},    {10.5, {4, 1, 1}}, {12, {1, 1, 1}}, {13.5, {1, 2, 1}}, {20, {1, 3, 1}},
      {24.5, {1, 4, 1}}, {27.5, {1, 1, 2}}, {35, {1, 1, 3}}, {41.5, {2, 1, 1}}, {50, {3, 1, 1}},
  };
  double now = 0;
  for (const Moment& m : moments) {
    // The moments are absolute times, so only the difference from the previous one is run.
    f.run(m.t - now);
    now = m.t;
    int green = 0;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(lights[i]->currentLightNum(), m.states[i]) << "light " << i + 1 << " at " << m.t << " s";
      const int shown = m.states[i] - 1;
      EXPECT_TRUE(lights[i]->lights[shown]->activeSelf()) << "its lamp is on";
      EXPECT_EQ(lights[i]->isRedLight, m.states[i] != 3);
      green += !lights[i]->isRedLight;
    }
    // At most one, and not exactly one, because between two turns no light is green, as at 12 s.
    EXPECT_LE(green, 1);
  }
}

TEST(NodePathLights, StopCarsEnteringOnRedAndReleaseThemOnGreen) {
  TrafficFixture f;
  bl::Object* car = f.engine.instantiate("Prefabs/Traffic/NodePath/Sedan");
  auto* driver = car->getComponent<TrafficVehicleScript>();
  auto* front = car->transform().find(kCarFrontColliderName)->object().getComponent<bl::BoxCollider>();
  bl::Object* o = f.engine.createObject("Light");
  auto* light = o->addComponent<TrafficLightScript>();
  light->isRedLight = true;
  // The test sets isRedLight and calls the handlers itself, so each step depends only on the
  // colour and on the front collider passed in.
  light->onTriggerEnter(*front);
  EXPECT_FALSE(driver->canMove);
  light->onTriggerStay(*front);
  EXPECT_FALSE(driver->canMove) << "still red";
  light->isRedLight = false;
  light->onTriggerStay(*front);
  EXPECT_TRUE(driver->canMove);

  // A car that braked to rest past the volume is let go when the light turns green.
  light->isRedLight = true;
  light->onTriggerEnter(*front);
  EXPECT_FALSE(driver->canMove);
  light->isRedLight = false;
  // onTriggerStay is not called this time, so the light has to remember which cars it stopped and
  // release them when it is no longer red.
  f.run(0.05);
  EXPECT_TRUE(driver->canMove) << "released without being inside the volume";

  // A car its own sensor holds stays held when the light turns green.
  auto* sensor = car->getComponentInChildren<VehicleColliderScript>();
  bl::Object* other = f.engine.instantiate("Prefabs/Traffic/NodePath/Van");
  sensor->onTriggerEnter(*other->transform().find("Body")->object().getComponent<bl::BoxCollider>());
  EXPECT_FALSE(driver->canMove);
  // The light and the sensor both hold the car through canMove, so a release by one must not undo
  // a hold that the other still needs.
  light->onTriggerStay(*front);
  EXPECT_FALSE(driver->canMove);
}

struct AiJunction {
  ESTrafficControlPoint* control = nullptr;
  std::vector<ESTrafficLghtCtrl*> lights;

  explicit AiJunction(TrafficFixture& f, int groups = 2) {
    // The point is created switched off and switched on only at the end of the constructor, so the
    // control starts with its managers, lights and lamps already linked.
    bl::Object* point = f.engine.createObject("Junction", nullptr, false);
    control = point->addComponent<ESTrafficControlPoint>();
    for (int g = 0; g < groups; ++g) {
      bl::Object* light = f.engine.createObject("Light " + std::to_string(g + 1));
      // Light g stands at x = 10 * g, which is why the tests below put the car of the second group
      // at x = 10.
      light->transform().setPosition({static_cast<float>(g) * 10, 0, 0});
      auto* ctrl = light->addComponent<ESTrafficLghtCtrl>();
      for (const char* lamp : {"Red", "Amber", "Green"}) f.engine.createObject(lamp, &light->transform());
      ctrl->RedLight = &light->transform().find("Red")->object();
      ctrl->YellowLight = &light->transform().find("Amber")->object();
      ctrl->Greenlight = &light->transform().find("Green")->object();
      lights.push_back(ctrl);
      auto* manager = f.engine.createObject("Group", &point->transform())->addComponent<TrafficManager>();
      manager->trafficlights.emplace_back(ctrl);
      control->managers.emplace_back(manager);
    }
    point->setActive(true);
  }
};

TEST(AiLights, OneGroupAtATimeGreenForTwentyEightSecondsThenAmberForTwo) {
  TrafficFixture f;
  AiJunction j(f);
  // The first group holds the turn twice at the start; from 60 s the turns go one period each.
  struct Span {
    double from, to;  // s
    bool green[2], amber[2];
  };
  // The spans stop half a second short of each change, so the exact frame of a switch does not
  // matter. The second group shows the plain pattern: green from 60 s, amber from 88 s, and the
  // turn handed over at 90 s.
  const Span spans[] = {
      {0.5, 27.5, {true, false}, {false, false}},   {28.5, 59.5, {false, false}, {true, false}},
      {60.5, 87.5, {false, true}, {false, false}},  {88.5, 89.5, {false, false}, {false, true}},
      {90.5, 117.5, {true, false}, {false, false}}, {118.5, 119.5, {false, false}, {true, false}},
  };
  double now = 0;
  for (const Span& s : spans) {
    f.run(s.from - now);
    now = s.from;
    // One check per second: the first span is looked at from 0.5 s to 26.5 s, and now then equals
    // s.to, from which the run to the next span is worked out.
    while (now < s.to) {
      int open = 0;
      for (int g = 0; g < 2; ++g) {
        EXPECT_EQ(j.lights[g]->green, s.green[g]) << "group " << g << " at " << now;
        EXPECT_EQ(j.lights[g]->yellow, s.amber[g]) << "group " << g << " at " << now;
        EXPECT_EQ(j.lights[g]->Greenlight->activeSelf(), s.green[g]);
        // Amber counts as open here, since only red closes a group. So exactly one group is open
        // at each sample, even late in a turn.
        open += !j.lights[g]->red;
      }
      EXPECT_EQ(open, 1) << now;
      f.run(1);
      now += 1;
    }
  }
}

TEST(AiLights, TheTurnWaitsForTheLastCarUnlessItIsGone) {
  struct Case {
    const char* name;
    bool switchOff;  // the car is culled near the light instead of driving away
  };
  for (const Case& c : {Case{"still near", false}, Case{"switched off", true}}) {
    SCOPED_TRACE(c.name);
    TrafficFixture f;
    AiJunction j(f);
    f.run(60.5);  // the second group's turn has begun
    ASSERT_FALSE(j.lights[1]->red);
    bl::Object* car = f.engine.createObject("Car");
    // The second light is at x = 10, so the car is 20 m from it, inside the 50 m that hold the
    // turn. The later move to z = 80 puts it outside.
    car->transform().setPosition({10, 0, 20});
    j.lights[1]->LastVeh = car;
    // This reaches 92.5 s, while the turn would normally have ended at 90 s.
    f.run(32);  // past the end of the turn
    if (!c.switchOff) {
      EXPECT_TRUE(j.lights[1]->yellow) << "held amber while its car is within 50 m";
      EXPECT_TRUE(j.lights[0]->red);
      car->transform().setPosition({10, 0, 80});
    } else {
      // The car is still only 20 m away, so it is being switched off, and not the distance, that
      // must free the turn.
      car->setActive(false);
    }
    f.run(1);
    EXPECT_TRUE(j.lights[1]->red);
    EXPECT_TRUE(j.lights[0]->green) << "the turn moved on";
  }
}

TEST(AiLights, ALastCarStandingNearTheLightHoldsTheTurnOnlyForAWhile) {
  TrafficFixture f;
  AiJunction j(f);
  f.run(60.5);
  bl::Object* car = f.engine.createObject("Car");
  car->transform().setPosition({10, 0, 20});
  j.lights[1]->LastVeh = car;  // it stops there, held by whatever stands in front of it
  // The clock reaches 95.5 s here and 99.5 s after the next run, with the turn due to end at 90 s.
  // The junction's patience must therefore run out between 5.5 and 9.5 s after that.
  f.run(35);                   // 5 s past the end of the turn
  EXPECT_TRUE(j.lights[1]->yellow);
  EXPECT_TRUE(j.lights[0]->red);
  f.run(4);  // 9 s past it
  EXPECT_TRUE(j.lights[1]->red);
  EXPECT_TRUE(j.lights[0]->green) << "the junction does not freeze behind one standing car";
}

}  // namespace
}  // namespace busline::test

namespace busline::test {
namespace {

TEST(MixedTrafficLights, NodePathCarsKeepToTheAiLightOnTheirPole) {
  TrafficFixture f;
  bl::Object* o = f.engine.createObject("Light");
  auto* ai = o->addComponent<ESTrafficLghtCtrl>();
  auto* light = o->addComponent<TrafficLightScript>();
  // With followed set, the light takes its colour from the AI light and leaves out its own cycle,
  // so both fleets obey the same signal.
  light->followed = ai;
  bl::Object* car = f.engine.instantiate("Prefabs/Traffic/NodePath/Sedan");
  // The car is kept 50 m away, so only the handler calls below bring it and the light together.
  car->transform().setPosition({50, 0, 0});
  auto* driver = car->getComponent<TrafficVehicleScript>();
  auto* front = car->transform().find(kCarFrontColliderName)->object().getComponent<bl::BoxCollider>();
  f.run(0.1);
  EXPECT_EQ(light->currentLightNum(), 1) << "no cycle of its own";
  light->onTriggerEnter(*front);
  EXPECT_FALSE(driver->canMove) << "the AI light is red";
  ai->simulate = true;
  ai->slowdowntime = 28;
  // Frames have to run before the handler is called, so that the AI light turns green and the
  // follower picks that up.
  f.run(0.1);
  light->onTriggerStay(*front);
  EXPECT_TRUE(driver->canMove) << "green";
  // Together with the 0.1 s before, this passes the 28 s of green and lands in the amber.
  f.run(28);
  ASSERT_TRUE(ai->yellow);
  // The car is set free by hand, so the hold checked next can only come from its arrival on amber.
  driver->canMove = true;
  light->onTriggerEnter(*front);
  EXPECT_FALSE(driver->canMove) << "a node-path car arriving on amber stops";
}

}  // namespace
}  // namespace busline::test
