// The speed readout on a small canvas: what it shows for the bus being
// driven, a bus that turns up late, and a readout built without its text.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/text.h"
#include "vehicle/hud/speedometer.h"
#include "vehicle/input/input_fixture.h"

namespace busline::test {
namespace {

struct MeterFixture : InputFixture {
  Speedometer* meter = nullptr;
  bl::Text* value = nullptr;

  MeterFixture() {
    value = engine.createObject("Value", &canvas()->transform())->addComponent<bl::Text>();
    meter = engine.createObject("Speedometer", &canvas()->transform())->addComponent<Speedometer>();
    meter->valueText = value;
  }
  // A switched-on bus tagged "Car" with a stand-in drive model.
  CarControl* driveBus() {
    makeBuses(1);
    bl::Object& bus = cars[0]->object();
    bus.transform().setParent(nullptr, true);
    bus.setActive(true);
    return cars[0];
  }
};

TEST(Speedometer, ShowsTheBussSpeedInWholeKilometresPerHour) {
  MeterFixture f;
  CarControl* car = f.driveBus();
  struct Case {
    float kmh;
    const char* shown;
  };
  const Case cases[] = {{0, "0"},       {0.49f, "0"}, {0.5f, "1"},  {42.4f, "42"},
                        {99.6f, "100"}, {150, "150"}, {42.4f, "42"}};
  for (const Case& c : cases) {
    car->Speed = c.kmh;
    f.frames();
    EXPECT_EQ(f.value->text(), c.shown) << c.kmh;
  }
  EXPECT_TRUE(f.errors().empty()) << f.errors()[0];
}

TEST(Speedometer, FindsABusSwitchedOnAfterIt) {
  MeterFixture f;
  f.frames();
  EXPECT_EQ(f.value->text(), "0");
  CarControl* car = f.driveBus();
  car->Speed = 30;
  f.frames(static_cast<int>(Speedometer::kLookupSeconds / kFrame) + 1);
  EXPECT_EQ(f.value->text(), "30");
  EXPECT_TRUE(f.errors().empty()) << f.errors()[0];
}

TEST(Speedometer, WithoutItsTextItSaysSoOnce) {
  MeterFixture f;
  f.meter->valueText = nullptr;
  CarControl* car = f.driveBus();
  for (float kmh : {10.0f, 20.0f, 30.0f}) {
    car->Speed = kmh;
    f.frames();
  }
  ASSERT_EQ(f.errors().size(), 1u);
  EXPECT_NE(f.errors()[0].find("Speedometer on 'Canvas/Speedometer': 'valueText' is not set"),
            std::string::npos)
      << f.errors()[0];
}

}  // namespace
}  // namespace busline::test
