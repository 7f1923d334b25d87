// The on-screen steering wheel driven by pointers round its pivot: how far it
// turns, the still zone round the pivot, its return when let go, what it
// reports to the hub and the bus's 3D wheel, and bad set-ups.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "input_fixture.h"
#include "platform/math/mathf.h"
#include "vehicle/input/steering_wheel.h"

namespace busline::test {
namespace {

constexpr bl::Vec2 kPivot{960, 540};  // px: the wheel's pivot on a 1920 x 1080 screen
constexpr float kRim = 150;           // px from the pivot where the finger holds the wheel

// A point `degrees` clockwise from straight up, `radius` from the pivot.
bl::Vec2 around(float degrees, float radius = kRim) {
  const float r = degrees * bl::kDeg2Rad;
  return {kPivot.x + radius * std::sin(r), kPivot.y + radius * std::cos(r)};
}

struct WheelFixture : InputFixture {
  SteeringWheel* wheel = nullptr;
  MessageProbe* hub = nullptr;
  bl::Object* steer = nullptr;

  explicit WheelFixture(bool withHub = true) {
    if (withHub) hub = probe("InputManager");
    steer = engine.createObject("Steer");
    steer->transform().setLocalEulerAngles({55, 0, 0});
    bl::Image* image = this->image("Wheel", kPivot, {400, 400});
    wheel = image->object().addComponent<SteeringWheel>();
    wheel->UI_Element = image;
    wheel->vehicleMaxSteerAngle = 30;
    frames();
  }

  // Down at the first point, a drag through the rest, each in a frame of its own.
  void hold(const std::vector<bl::Vec2>& path) {
    input().pointerDown(0, path[0].x, path[0].y);
    frames();
    for (size_t i = 1; i < path.size(); ++i) {
      input().pointerDrag(0, path[i].x, path[i].y);
      frames();
    }
  }
  std::vector<bl::Vec2> arc(float from, float to, float step) {
    std::vector<bl::Vec2> out;
    const int n = static_cast<int>(std::round(std::fabs(to - from) / step));
    for (int i = 0; i <= n; ++i)
      out.push_back(around(from + (to - from) * static_cast<float>(i) / static_cast<float>(n)));
    return out;
  }
};

TEST(SteeringWheel, TurnsWithTheFingerRoundItsPivotUpToItsLimit) {
  struct Case {
    const char* what;
    float from, to, step;  // degrees clockwise from up
    float expected;
  };
  const Case cases[] = {
      {"a quarter turn right", 0, 90, 15, 90},
      {"a quarter turn left", 0, -90, 15, -90},
      {"right across the bottom", 90, 270, 20, 180},
      {"left across the top", 40, -40, 10, -80},
      {"a turn and a half stops at 200", 0, 540, 30, 200},
      {"a turn and a half left stops at -200", 30, -510, 30, -200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WheelFixture f;
    f.hold(f.arc(c.from, c.to, c.step));
    EXPECT_TRUE(f.wheel->held());
    EXPECT_NEAR(f.wheel->angle(), c.expected, 1e-3f);
  }
}

TEST(SteeringWheel, ADragThroughTheStillZoneRoundThePivotDoesNotTurnIt) {
  struct Case {
    float passAt;  // px from the pivot where the drag passes on its way round
    float expected;
  };
  // From the top of the rim, through a point right of the pivot, out to the rim on the right.
  const Case cases[] = {{10, 0}, {19.9f, 0}, {20, 0}, {25, 90}, {60, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.passAt);
    WheelFixture f;
    f.hold({around(0), around(90, c.passAt), around(90)});
    EXPECT_NEAR(f.wheel->angle(), c.expected, 1e-3f);
  }
}

TEST(SteeringWheel, ALetGoWheelTurnsBackAtItsReturnSpeed) {
  struct Case {
    const char* what;
    float turn;         // degrees, reached by the drag
    float returnSpeed;  // degrees/s
    int framesLetGo;    // of 1/64 s
    float expected;
  };
  const Case cases[] = {
      {"200 degrees half way back after half a second", 200, 200, 32, 100},
      {"200 degrees back in one second", 200, 200, 64, 0},
      {"and it stays there", 200, 200, 96, 0},
      {"a small turn does not overshoot", 60, 200, 20, 0},
      {"left", -90, 200, 16, -40},
      {"slower", 200, 50, 64, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WheelFixture f;
    f.wheel->wheelReleasedSpeed = c.returnSpeed;
    // Past 180 degrees the finger goes on round to a turn and a half; the wheel stops at its limit.
    const std::vector<bl::Vec2> path = f.arc(0, c.turn > 180 ? 540 : c.turn, 15);
    f.hold(path);
    ASSERT_NEAR(f.wheel->angle(), c.turn, 1e-3f);
    // Let go where the finger is: the release counts as a last drag.
    f.input().pointerUp(0, path.back().x, path.back().y);
    f.frames(c.framesLetGo);
    EXPECT_FALSE(f.wheel->held());
    EXPECT_NEAR(f.wheel->angle(), c.expected, 1e-3f);
  }
}

TEST(SteeringWheel, ReportsItsTurnToTheHubAndTurnsTheImageAndTheBussWheel) {
  struct Case {
    float turn;
    float steer;   // sent to the hub
    float imageZ;  // local Euler z of the wheel image
    float modelZ;  // local Euler z of "Steer": the turn clamped to 30 degrees, times 2
  };
  const Case cases[] = {{50, 0.25f, 310, 60}, {-20, -0.1f, 20, 320}, {90, 0.45f, 270, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turn);
    WheelFixture f;
    f.hold(f.arc(0, c.turn, 10));
    ASSERT_FALSE(f.hub->steerValues.empty());
    EXPECT_NEAR(f.hub->steerValues.back(), c.steer, 1e-5f);
    EXPECT_NEAR(f.wheel->object().transform().localEulerAngles().z, c.imageZ, 1e-2f);
    const bl::Vec3 model = f.steer->transform().localEulerAngles();
    EXPECT_NEAR(model.z, c.modelZ, 1e-2f);
    EXPECT_NEAR(model.x, 55, 1e-3f);
  }
}

TEST(SteeringWheel, MeasuresAboutThePivotAlsoAfterTheScreenChanged) {
  WheelFixture f;
  EXPECT_EQ(f.wheel->pivot(), kPivot);
  // The same layout on a smaller screen: the canvas scales it by two thirds.
  bl::RenderWorld::find(f.engine)->setScreenSize({1280, 720});
  f.input().setScreenSize(1280, 720);
  f.frames();
  const bl::Vec2 top{640, 360 + 100};
  f.hold({top, {740, 360}});
  EXPECT_NEAR(f.wheel->pivot().x, 640, 1e-3f);
  EXPECT_NEAR(f.wheel->pivot().y, 360, 1e-3f);
  EXPECT_NEAR(f.wheel->angle(), 90, 1e-3f);
}

TEST(SteeringWheel, BadSetUpsAreReportedOnceAndNothingBreaks) {
  {
    SCOPED_TRACE("no hub");
    WheelFixture f(false);
    f.hold(f.arc(0, 60, 20));
    f.frames(5);
    ASSERT_EQ(f.errors().size(), 1u);
    EXPECT_NE(f.errors()[0].find("finds no object \"InputManager\""), std::string::npos);
  }
  {
    SCOPED_TRACE("no turning range");
    WheelFixture f;
    f.wheel->maximumSteeringAngle = 0;
    f.hold(f.arc(0, 60, 20));
    f.frames(5);
    EXPECT_EQ(f.hub->steerValues.back(), 0);
    ASSERT_EQ(f.errors().size(), 1u);
    EXPECT_NE(f.errors()[0].find("'maximumSteeringAngle' must be more than 0"), std::string::npos);
  }
  {
    SCOPED_TRACE("no image");
    InputFixture f;
    f.probe("InputManager");
    auto* wheel = f.engine.createObject("Wheel")->addComponent<SteeringWheel>();
    f.frames(5);
    EXPECT_EQ(wheel->angle(), 0);
    ASSERT_EQ(f.errors().size(), 1u);
    EXPECT_NE(f.errors()[0].find("'UI_Element' is not set"), std::string::npos);
  }
}

}  // namespace
}  // namespace busline::test
