// The autopilot driving the game's bus on small levels: it passes the gates
// in order and stops at the route's end or straight in the bay, through the
// driver input only; it waits behind what its rays see, gives up with an
// error when it cannot get on, and answers the objective dialog.
#include <gtest/gtest.h>

#include "autopilot/autopilot_fixture.h"
#include "autopilot/driving_rules.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace busline::test {
namespace {

using bl::Vec2;

struct GateAt {
  Vec2 near;  // a point on the street; the gate goes on the lane beside it
  float heading;
};

struct Course {
  const char* name;
  std::vector<std::vector<Vec2>> streets;
  Vec2 start;
  float startHeading;
  std::vector<GateAt> gates;
  bool bay = false;  // a bay beside the lane at `bayNear`, facing `bayHeading`
  Vec2 bayNear{};
  float bayHeading = 0;
  double seconds = 120;     // of game time allowed
  float bayOffLane = 3.8f;  // m from the lane's centre to the bay's axis
  float minPath = 0;        // m the drive must at least take
};

const std::vector<Course>& courses() {
  static const std::vector<Course> all = {
      {"a straight road", {{{0, -50}, {0, 400}}}, {0, 0}, 0, {{{0, 120}, 0}, {{0, 260}, 0}}},
      {"a right turn at a crossing",
       {{{0, -200}, {0, 0}, {0, 200}}, {{-200, 0}, {0, 0}, {200, 0}}},
       {0, -150},
       0,
       {{{0, -60}, 0}, {{120, 0}, 90}}},
      {"a U-shaped route",
       {{{0, -100}, {0, 150}, {80, 150}, {80, -100}}},
       {0, -60},
       0,
       {{{0, 100}, 0}, {{40, 150}, 90}, {{80, 60}, 180}, {{80, -40}, 180}}},
      {"a bay ahead", {{{0, -150}, {0, 300}}}, {0, -100}, 0, {{{0, 0}, 0}}, true, {0, 120}, 0},
      // The bus starts facing away: it has to turn round at the road's end to face the bay's way.
      {"a bay behind, facing the other way",
       {{{0, -100}, {0, 250}}},
       {0, 150},
       180,
       {},
       true,
       {0, 100},
       0,
       240},
      {"a forecourt bay set back from the road",
       {{{0, -150}, {0, 300}}},
       {0, -100},
       0,
       {},
       true,
       {0, 120},
       0,
       120,
       11},
      // The last gate stands beside the bay: through it on the lane, then round the block into the bay.
      {"a gate beside the bay",
       {{{0, -50}, {0, 250}, {120, 250}, {120, -50}, {0, -50}}},
       {0, 0},
       0,
       {{{0, 120}, 0}},
       true,
       {0, 120},
       0,
       240,
       3.8f,
       600},
  };
  return all;
}

TEST(AutopilotDrive, PassesEveryGateInOrderAndStopsAtTheEndOrStraightInTheBay) {
  for (const Course& c : courses()) {
    SCOPED_TRACE(c.name);
    AutopilotFixture f;
    f.streets(c.streets);
    for (const GateAt& g : c.gates) f.gate(f.onLane(g.near, g.heading), g.heading);
    OrientedRect bay;
    if (c.bay) bay = f.bay(f.onLane(c.bayNear, c.bayHeading), c.bayHeading, c.bayOffLane);
    f.start(f.onLane(c.start, c.startHeading), c.startHeading);
    f.driveFor(c.seconds);
    f.frames(30);  // the handbrake the autopilot pulled takes hold

    EXPECT_TRUE(f.autopilot->parked()) << f.autopilot->stateName() << " " << f.autopilot->problem();
    EXPECT_EQ(f.autopilot->gatesPassed(), static_cast<int>(c.gates.size()));
    EXPECT_EQ(f.errors(), "");
    EXPECT_GE(f.autopilot->pathLength(), c.minPath);
    CarControl* car = f.hub->car();
    EXPECT_LT(car->Speed, 1);
    EXPECT_TRUE(car->isHandBrakePressed);
    if (c.bay) {
      const std::array<Vec2, 4> wheels = {
          bl::xz(car->Wheel_FL->transform().position()), bl::xz(car->Wheel_FR->transform().position()),
          bl::xz(car->Wheel_RL->transform().position()), bl::xz(car->Wheel_RR->transform().position())};
      EXPECT_TRUE(standsInBay(wheels, f.busHeading(), bay, true, DrivingSettings{}))
          << "bus at " << f.busAt().x << ", " << f.busAt().y << " heading " << f.busHeading();
    } else {
      // The last gate, not far past it.
      const GateAt& last = c.gates.back();
      EXPECT_LT(bl::distance(f.busAt(), f.onLane(last.near, last.heading)), 16);
    }
  }
}

TEST(AutopilotDrive, StopsShortOfWhatStandsOnTheRoadAndGoesOnOnceItIsGone) {
  AutopilotFixture f;
  f.streets({{{0, -50}, {0, 400}}});
  f.gate(f.onLane({0, 300}, 0), 0);
  const Vec2 lane = f.onLane({0, 150}, 0);
  bl::Object* block = f.engine.createObject("Parked Lorry");
  block->transform().setPosition(bl::fromXZ(lane, 1.5f));
  block->addComponent<bl::BoxCollider>()->setSize({2.5f, 3, 8});
  f.start(f.onLane({0, 0}, 0), 0);
  f.autopilot->waitSeconds = 1000;  // waits, rather than backing up to try again
  f.driveFor(25);

  EXPECT_FALSE(f.autopilot->parked());
  EXPECT_LT(f.hub->car()->Speed, 1);
  const float gap = lane.y - 4 - f.busAt().y;  // from the lorry's back to the bus's middle
  EXPECT_GT(gap, 7) << "the bus ran into it";
  EXPECT_LT(gap, 25) << "the bus stopped far short";
  EXPECT_EQ(f.autopilot->gatesPassed(), 0);

  f.engine.destroy(block);
  f.driveFor(60);
  EXPECT_TRUE(f.autopilot->parked()) << f.autopilot->stateName();
  EXPECT_EQ(f.autopilot->gatesPassed(), 1);
}

TEST(AutopilotDrive, BacksUpWhenStuckAndGivesUpWithAnErrorAfterItsTries) {
  AutopilotFixture f;
  f.streets({{{0, -50}, {0, 400}}});
  f.gate(f.onLane({0, 300}, 0), 0);
  // A kerb-high block across the road, below the rays: the bus runs into it.
  bl::Object* kerb = f.engine.createObject("Kerb");
  kerb->setTag("City");  // city scenery: a bump, not a crash that ends the level
  kerb->transform().setPosition(bl::fromXZ(f.onLane({0, 60}, 0), 0.4f));
  kerb->addComponent<bl::BoxCollider>()->setSize({30, 0.8f, 1});
  f.start(f.onLane({0, 0}, 0), 0);
  f.autopilot->maxAttempts = 2;
  bool backedUp = false;
  for (int i = 0; i < 60 * 90 && f.autopilot->state() != Autopilot::State::Off; ++i) {
    f.frames(1);
    backedUp =
        backedUp || (f.autopilot->state() == Autopilot::State::Backing && f.hub->car()->motorInput < 0);
  }
  f.frames(10);  // the throttle the autopilot let go of runs down
  EXPECT_TRUE(backedUp);
  EXPECT_EQ(f.autopilot->state(), Autopilot::State::Off);
  EXPECT_NE(f.autopilot->problem().find("gave up after 2 tries"), std::string::npos)
      << f.autopilot->problem();
  EXPECT_NE(f.errors().find("Autopilot on '"), std::string::npos) << f.errors();
  EXPECT_FALSE(f.hub->car()->isAcceleratorPressed);
}

TEST(AutopilotDrive, AReverseStopsShortOfAWallBehind) {
  AutopilotFixture f;
  f.streets({{{0, -50}, {0, 400}}});
  f.gate(f.onLane({0, 300}, 0), 0);
  bl::Object* kerb = f.engine.createObject("Kerb");
  kerb->setTag("City");  // city scenery: a bump, not a crash that ends the level
  kerb->transform().setPosition(bl::fromXZ(f.onLane({0, 30}, 0), 0.4f));
  kerb->addComponent<bl::BoxCollider>()->setSize({30, 0.8f, 1});
  const bl::Vec2 start = f.onLane({0, 12}, 0);
  const float wallFace = start.y - 7;
  bl::Object* wall = f.engine.createObject("Wall");
  wall->setTag("City");
  wall->transform().setPosition(bl::fromXZ({start.x, wallFace - 0.5f}, 2));
  wall->addComponent<bl::BoxCollider>()->setSize({30, 4, 1});
  f.start(start, 0);
  f.autopilot->maxAttempts = 2;
  f.autopilot->backingSeconds = 10;  // long enough to reach the wall, were it not seen
  CarControl* car = f.hub->car();
  float closest = bl::kInfinity;  // m between the rear axle and the wall
  bool backedUp = false;
  for (int i = 0; i < 60 * 60 && f.autopilot->state() != Autopilot::State::Off; ++i) {
    f.frames(1);
    const float rearAxle =
        (car->Wheel_RL->transform().position().z + car->Wheel_RR->transform().position().z) / 2;
    closest = std::min(closest, rearAxle - wallFace);
    backedUp = backedUp || f.autopilot->state() == Autopilot::State::Backing;
  }
  EXPECT_TRUE(backedUp);
  EXPECT_EQ(f.autopilot->state(), Autopilot::State::Off);
  EXPECT_GT(closest, 4) << "reversed up to the wall";
}

TEST(AutopilotDrive, TapsTheObjectiveOkOnceItShowsAndDoesNotDriveMeanwhile) {
  AutopilotFixture f;
  f.streets({{{0, -50}, {0, 400}}});
  f.gate(f.onLane({0, 300}, 0), 0);
  bl::Object* canvas = f.engine.createObject("Canvas");
  canvas->addComponent<bl::Canvas>();
  bl::Object* dialog = f.engine.createObject("ObjectiveDialog", &canvas->transform());
  bl::Object* panel = f.engine.createObject("Dialog", &dialog->transform());
  bl::Object* ok = f.engine.createObject("OK", &panel->transform(), false);
  auto* rect = ok->addComponent<bl::RectTransform>();
  rect->setSizeDelta({300, 100});
  ok->addComponent<bl::Image>();
  int clicks = 0;
  // As the dialog's own OK does, the tap closes it.
  ok->addComponent<bl::Button>()->onClick().add([&clicks, ok] {
    ++clicks;
    ok->setActive(false);
  });
  f.start(f.onLane({0, 0}, 0), 0);
  f.frames(60);
  EXPECT_EQ(clicks, 0) << "tapped a hidden button";
  EXPECT_GT(f.hub->car()->Speed, 1) << "not driving with no dialog open";

  f.engine.runFrame(kAutopilotFrame);
  ok->setActive(true);
  f.frames(10);  // a sixth of a second: still reading
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(f.hub->car()->isAcceleratorPressed) << "drives while the dialog is open";
  f.frames(30);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(f.autopilot->dialogClicks(), 1);
}

}  // namespace
}  // namespace busline::test
