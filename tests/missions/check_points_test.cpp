/*
 * Tests how a route of checkpoints moves forward and how a bus body takes a checkpoint. RouteScene
 * supplies the gates, the bus and a probe that counts messages to the end spot; tests either drive
 * the bus through the gates or destroy a gate and send "CheckPointReached" themselves. The second
 * way gives control over what happens within one frame, which the double-hit and late-removal
 * cases need.
 */
#include <gtest/gtest.h>

#include "checkpoint_route_fixture.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace busline {
namespace {

using test::LevelFixture;
using test::RouteScene;

// Five gates are the fewest that show two hidden ones behind the three visible. The second gate is
// visible but its trigger is off, so it can't be taken early.
TEST(CheckPointsTest, TheFirstIsCurrentTheSecondNextTheThirdKeepsItsLookTheRestAreHidden) {
  LevelFixture f;
  RouteScene r(f, 5);
  f.run(0.05);
  EXPECT_TRUE(r.hittable(0));
  EXPECT_EQ(r.look(0), r.looks.green->color);
  EXPECT_TRUE(r.gate(0)->getComponent<bl::Animator>()->getBool("canAnimate"));
  EXPECT_FALSE(r.hittable(1));
  EXPECT_EQ(r.look(1), r.looks.orange->color);
  EXPECT_FALSE(r.gate(1)->getComponent<bl::Animator>()->getBool("canAnimate"));
  EXPECT_TRUE(r.gate(2)->activeSelf());
  EXPECT_EQ(r.look(2), r.looks.lightOrange->color);
  EXPECT_FALSE(r.gate(3)->activeSelf());
  EXPECT_FALSE(r.gate(4)->activeSelf());
  EXPECT_EQ(f.errors(), 0);
}

// The window of visible gates moves on with the bus: of four gates, once gate 0 is taken, 1 turns
// green, 2 orange and 3 appears.
TEST(CheckPointsTest, DrivingThroughTheGatesAdvancesTheRouteOneByOneThenEnablesTheSpotOnce) {
  for (int count : {1, 2, 4}) {
    SCOPED_TRACE(count);
    LevelFixture f;
    RouteScene r(f, count);
    f.run(0.05);
    for (int k = 0; k < count; ++k) {
      SCOPED_TRACE(k);
      // Gate k stands at 30 * (k + 1). For k = 0 the bus stops at z = 38, its 12 m body reaching
      // from 32 to 44: past the gate at 30 and well short of the next at 60.
      r.driveTo(test::kGateGap * static_cast<float>(k + 1) + 8);
      f.run(0.1);
      EXPECT_FALSE(r.live(k)) << "the gate driven through is gone";
      EXPECT_EQ(static_cast<int>(r.script->remainingCheckpoints().size()), count - k - 1);
      // The checks on later gates need these bounds, because a short route has no such index to
      // look up.
      if (k + 1 < count) {
        EXPECT_TRUE(r.hittable(k + 1));
        EXPECT_EQ(r.look(k + 1), r.looks.green->color);
        EXPECT_EQ(r.spot->enabled, 0);
      }
      if (k + 2 < count) {
        EXPECT_EQ(r.look(k + 2), r.looks.orange->color);
      }
      if (k + 3 < count) {
        EXPECT_TRUE(r.gate(k + 3)->activeSelf());
      }
      if (k + 4 < count) {
        EXPECT_FALSE(r.gate(k + 4)->activeSelf());
      }
    }
    // The extra half second gives a second end message time to arrive; the count must still be 1.
    f.run(0.5);
    EXPECT_EQ(r.spot->enabled, 1);
    EXPECT_TRUE(r.script->routeEnded());
    EXPECT_EQ(f.errors(), 0);
  }
}

TEST(CheckPointsTest, AGateNotYetCurrentIsDrivenThroughWithoutEffect) {
  LevelFixture f;
  RouteScene r(f, 3);
  f.run(0.05);
  // Round the first gate (beside it), then through the second.
  r.bus->transform().setPosition({20, 1, 20});
  // This frame lets physics see the bus beside the gate at x = 20. The jump to z = 50 then lands
  // between the first gate at 30 and the second at 60, so just the second is driven through.
  f.run(0.05);
  r.bus->transform().setPosition({0, 1, 50});
  r.driveTo(70);
  f.run(0.1);
  EXPECT_TRUE(r.live(1));
  EXPECT_TRUE(r.hittable(0));
  EXPECT_EQ(static_cast<int>(r.script->remainingCheckpoints().size()), 3);
}

TEST(CheckPointsTest, TwoHitsInOneFrameAdvanceOneCheckpoint) {
  struct Case {
    const char* name;
    int gates;
    int hits;
    int remaining;
    int spotMessages;
  };
  for (const Case c :
       {Case{"one hit", 4, 1, 3, 0}, Case{"two hits", 4, 2, 3, 0}, Case{"two on the last", 1, 2, 0, 1}}) {
    SCOPED_TRACE(c.name);
    LevelFixture f;
    RouteScene r(f, c.gates);
    f.run(0.05);
    // Imitates a hit without the bus: the gate is destroyed, then the messages follow with no
    // frame between them. Two messages on four gates must leave 3 and not 2, and on a single gate
    // must enable the spot once.
    f.engine.destroy(r.gate(0));
    for (int h = 0; h < c.hits; ++h) r.route->sendMessage("CheckPointReached");
    f.run(0.2);
    EXPECT_EQ(static_cast<int>(r.script->remainingCheckpoints().size()), c.remaining);
    EXPECT_EQ(r.spot->enabled, c.spotMessages);
    if (c.remaining > 0) {
      EXPECT_TRUE(r.hittable(1));
      EXPECT_EQ(r.look(2), r.looks.orange->color);
      EXPECT_TRUE(r.gate(3)->activeSelf());
    }
  }
}

// Removes its target in the first frame step at or after `at` (s of game time): frame steps run
// before the due waits of the same frame, and the removal only takes effect at the frame's end.
class RemoveAt : public bl::Component {
 public:
  bl::Ref<bl::Object> target;
  double at = 0;
  // The small tolerance keeps rounding in the summed frame times from delaying the removal by a
  // frame. Once the target is gone the reference tests false and nothing more happens.
  void everyFrame() override {
    if (target && engine().time().timePrecise() + 1e-9 >= at) engine().destroy(target.get());
  }
  static void describe(bl::TypeBuilder<RemoveAt>&) {}
};

// A checkpoint whose removal is under way when the route moves on must not be made current: the
// one after it would never get its trigger, and the route would stick.
TEST(CheckPointsTest, ACheckpointOnItsWayOutIsNotMadeCurrentAgain) {
  for (int gates : {1, 3}) {
    SCOPED_TRACE(gates);
    LevelFixture f;
    f.engine.types().add<RemoveAt>("RemoveAt");
    RouteScene r(f, gates);
    f.run(0.05);
    auto* remover = f.engine.createObject("Remover")->addComponent<RemoveAt>();
    remover->target = r.gate(0);
    remover->at = f.engine.time().timePrecise() + 0.05;
    // Unlike in the double-hit test, gate 0 is still present when the message goes out; its
    // removal comes 0.05 s later, while the route is moving on.
    r.route->sendMessage("CheckPointReached");
    f.run(0.2);
    EXPECT_FALSE(r.live(0));
    if (gates == 1) {
      EXPECT_EQ(r.spot->enabled, 1);
    } else {
      EXPECT_TRUE(r.hittable(1));
      EXPECT_EQ(r.look(1), r.looks.green->color);
      EXPECT_EQ(r.look(2), r.looks.orange->color);
    }
  }
}

TEST(CheckPointsTest, NoEndSpotIsAnErrorNamingTheRoute) {
  LevelFixture f;
  RouteScene r(f, 1);
  // Changed before the first frame. The error must give both the route's path and the name that
  // wasn't found, so that a level's author can locate it.
  r.script->parkingPointName = "Nowhere";
  f.run(0.05);
  f.engine.destroy(r.gate(0));
  r.route->sendMessage("CheckPointReached");
  f.run(0.1);
  EXPECT_TRUE(f.loggedError("Level1/Route"));
  EXPECT_TRUE(f.loggedError("'Nowhere'"));
}

TEST(CarBodyCollisionTest, OnlyCheckpointsAreTakenAndTheSoundFollowsTheSwitch) {
  struct Case {
    const char* name;
    const char* objectName;
    int sfx;  // 0: effects on
    bool taken;
    bool sound;
  };
  // The match is case-sensitive and may fall anywhere in the name: "Gate CheckPoint" and
  // "CheckPoint7" are taken, "Checkpoint barrier" with its small p is not.
  for (const Case c : {Case{"checkpoint, sound on", "Gate CheckPoint", 0, true, true},
                       Case{"checkpoint, sound off", "CheckPoint7", 1, true, false},
                       Case{"anything else", "Checkpoint barrier", 0, false, false}}) {
    SCOPED_TRACE(c.name);
    LevelFixture f;
    f.progress().setSfx(c.sfx);
    RouteScene r(f, 0);
    bl::Object* thing = f.engine.createObject(c.objectName, &r.route->transform());
    thing->transform().setPosition({0, 0, 10});
    auto* box = thing->addComponent<bl::BoxCollider>();
    box->setTrigger(true);
    box->setSize(kGateTriggerSize);
    // A reference turns null when the object is destroyed, where the plain pointer would dangle.
    const bl::Ref<bl::Object> watched(thing);
    r.driveTo(12);
    f.run(0.1);
    EXPECT_EQ(!watched, c.taken);
    EXPECT_EQ(r.spot->enabled, c.taken ? 1 : 0) << "an empty route ends when its checkpoint is taken";
    auto* sound = r.bus->transform().find("Busbody")->object().getComponent<bl::AudioSource>();
    EXPECT_EQ(sound->isPlaying(), c.sound);
  }
}

}  // namespace
}  // namespace busline
