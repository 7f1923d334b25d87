// The crossing rule of civilians and farm animals: on the road only while the
// bus is far, off it by the nearer side before a near bus arrives.
#include <gtest/gtest.h>

#include "hazards/road_crossing.h"

namespace busline {
namespace {

constexpr float kCrossingStep = 1.0f / 60;  // s

// Steps the walk for `seconds` with the bus standing `busDistance` away.
void crossingRun(CrossingWalk& walk, float seconds, float busDistance) {
  for (float t = 0; t < seconds; t += kCrossingStep) walk.step(kCrossingStep, busDistance);
}

TEST(RoadCrossing, SetsOffOnlyWhileTheBusIsFarAndWaitsAtTheSideWhileItIsNear) {
  const CrossingRule rule;  // sets off beyond 50 m, clears the road within 35 m
  const struct {
    float busDistance;
    bool crosses;
  } cases[] = {{1000, true},
               {rule.startDistance + 1, true},
               {rule.startDistance - 1, false},
               {rule.clearDistance - 1, false},
               {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.busDistance);
    CrossingWalk walk(rule, 10, 0.5f);
    crossingRun(walk, 0.4f, c.busDistance);
    EXPECT_FALSE(walk.onRoad()) << "waits out its first pause";
    crossingRun(walk, 1.0f, c.busDistance);
    EXPECT_EQ(walk.onRoad(), c.crosses);
    crossingRun(walk, 10 / rule.walkSpeed, c.busDistance);
    EXPECT_FLOAT_EQ(walk.along(), c.crosses ? 10.0f : 0.0f) << "across, or never left";
  }
}

TEST(RoadCrossing, ABusComingNearSendsTheWalkerOffByTheNearerSideAtAHurry) {
  const CrossingRule rule;
  const struct {
    float walkedSeconds;          // before the bus comes near
    float side;                   // where it ends up
  } cases[] = {{2, 0}, {6, 10}};  // 2.6 m of 10 walked: back; 7.8 m: on across
  for (const auto& c : cases) {
    SCOPED_TRACE(c.walkedSeconds);
    CrossingWalk walk(rule, 10, 0);
    crossingRun(walk, c.walkedSeconds, 1000);
    ASSERT_TRUE(walk.onRoad());
    walk.step(kCrossingStep, rule.clearDistance - 5);
    EXPECT_TRUE(walk.hurrying());
    crossingRun(walk, 2.6f / rule.hurrySpeed + 0.1f, rule.clearDistance - 5);
    EXPECT_FALSE(walk.onRoad());
    EXPECT_FLOAT_EQ(walk.along(), c.side);
    // It keeps to that side while the bus stays near, and again for a pause after it has gone.
    crossingRun(walk, 20, 10);
    EXPECT_FLOAT_EQ(walk.along(), c.side);
    crossingRun(walk, rule.pauseSeconds - 0.2f, 1000);
    EXPECT_FALSE(walk.onRoad());
  }
}

// A bus driven at a steady town speed at a crossing, from far away, whenever the walker set off:
// the walker is off the road by the time the bus gets there.
TEST(RoadCrossing, ABusAtTownSpeedNeverMeetsAWalkerOnTheRoad) {
  const CrossingRule rule;
  for (float speed : {5.0f, 10.0f, 14.0f}) {           // m/s, up to 50 km/h
    for (float length : {8.0f, 10.0f, 15.0f}) {        // m, kerb to kerb
      for (float lead = 0; lead < 20; lead += 0.7f) {  // s the walker had before the bus set off
        CrossingWalk walk(rule, length, 0);
        crossingRun(walk, lead, 1000);
        float distance = 150;
        while (distance > 0) {
          walk.step(kCrossingStep, distance);
          distance -= speed * kCrossingStep;
        }
        EXPECT_FALSE(walk.onRoad()) << speed << " m/s, " << length << " m, lead " << lead << " s";
      }
    }
  }
}

}  // namespace
}  // namespace busline
