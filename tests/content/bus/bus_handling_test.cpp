// Each bus drives like a heavy vehicle in an arcade game: driving sessions
// on flat ground and a 5 % slope, through the drive model's input only.
#include <gtest/gtest.h>

#include <string>

#include "bus_test_support.h"
#include "vehicle/handling_trials.h"

namespace busline::test {
namespace {

TEST(BusHandling, EveryBusMeetsTheHandlingRanges) {
  for (int n = 1; n <= 6; ++n) {
    const std::string path = "Prefabs/Buses/Bus" + std::to_string(n);
    SCOPED_TRACE(path);
    GameEngine g;
    const HandlingFigures f = measureHandling(g.engine, path);
    EXPECT_EQ(g.errors(), 0) << g.errorText();
    // Heavy: slow to pick up, slow backwards, and it rolls to a stop when let go.
    EXPECT_GE(f.topSpeed, 55);
    EXPECT_LE(f.topSpeed, 100);
    EXPECT_GE(f.zeroToFifty, 5);
    EXPECT_LE(f.zeroToFifty, 9);
    EXPECT_GE(f.reverseTopSpeed, 15);
    EXPECT_LE(f.reverseTopSpeed, 23);
    EXPECT_GT(f.stoppingDistance, 0);
    EXPECT_LE(f.stoppingDistance, 30);
    EXPECT_GT(f.coastDownTime, 0) << "still rolling two minutes after letting go at 50 km/h";
    EXPECT_LE(f.coastDownTime, 40);
    EXPECT_LE(f.reverseCoastGain, 0.05f) << "gained speed after the reverse pedal was released";
    EXPECT_GE(f.fullLockRoll, 2.5f) << "the body leans visibly in a fast turn";
    EXPECT_GE(f.handbrakeSlide, 3) << "the rear steps out a little under the handbrake";
    EXPECT_LE(f.handbrakeSlide, 30);
    EXPECT_GT(f.handbrakeDistance, 0);
    EXPECT_GE(f.turningCircle, 18);
    EXPECT_LE(f.turningCircle, 26);
    EXPECT_FALSE(f.rolledOver()) << "roll " << f.fullLockRoll << " degrees";
    EXPECT_FALSE(f.spunOut()) << "slip " << f.fullLockSlip << " degrees";
    EXPECT_GT(f.fullLockYaw, 60) << "it turns, not only slides";
    EXPECT_LT(f.slopeCreep, 0.02f) << "moved on the 5 % slope";
  }
}

TEST(BusHandling, TheSameDrivingGivesTheSameFigures) {
  GameEngine first, second;
  const HandlingFigures a = measureHandling(first.engine, "Prefabs/Buses/Bus1");
  const HandlingFigures b = measureHandling(second.engine, "Prefabs/Buses/Bus1");
  EXPECT_EQ(a.zeroToFifty, b.zeroToFifty);
  EXPECT_EQ(a.topSpeed, b.topSpeed);
  EXPECT_EQ(a.stoppingDistance, b.stoppingDistance);
  EXPECT_EQ(a.coastDownTime, b.coastDownTime);
  EXPECT_EQ(a.turningCircle, b.turningCircle);
  EXPECT_EQ(a.fullLockSlip, b.fullLockSlip);
  EXPECT_EQ(a.steps, b.steps);
}

}  // namespace
}  // namespace busline::test
