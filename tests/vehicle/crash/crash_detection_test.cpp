/*
 * Glides a bus into prepared objects and checks what each contact does to the level flags, the
 * failure text, the sounds and the screens. Each scene test builds a fresh CrashScene, places
 * things with thingAhead, moves the bus with glide(m/s, seconds) and then lets time pass with run,
 * because the screens appear later than the failure. Some tests go on past the failure, through
 * ContinueFromCrash or the rewind flags, into the neutral time that follows. The last test needs
 * no scene and feeds rotations straight to isTippedOver.
 */
#include <gtest/gtest.h>

#include <string>

#include "crash_fixture.h"
#include "platform/math/quat.h"
#include "state/constants.h"
#include "vehicle/crash/crash_rules.h"

namespace busline {
namespace {

using test::CrashScene;

// The screen expected once the delay is over: Rewind stands for watchVideo, FailedScreen for
// levelFailed and None for neither of them.
enum class Offer { None, Rewind, FailedScreen };

// One contact and its expected outcome. An empty reason demands both that isLevelFail stays false
// and that levelFailedText stays empty. crashSound is separate from the failure: water fails the
// level without it.
struct ContactCase {
  const char* what;
  const char* name;
  const char* tag;
  bool trigger;
  const char* parentName;  // "" for none; "AI" puts it under the traffic root
  float tiltDegrees;       // roll of the bus before it glides
  bool ignoreCollision;
  const char* reason;  // "" when the level goes on
  bool crashSound;
  Offer offer;
};

TEST(CrashDetection, EachKindOfContactFailsOrNotWithItsReasonSoundAndScreen) {
  // Order and tilt matter as much as the tag. ignoreCollision lets the untagged wall pass, yet a
  // bus rolled by 40 degrees still fails on a City building with the same flag set, while an
  // upright bus may touch that building freely.
  const ContactCase cases[] = {
      {"untagged wall at speed", "Wall", "Untagged", false, "", 0, false, "Bus crashed", true, Offer::Rewind},
      {"animal", "Collider", "Animal", false, "Cow", 0, false, "You killed an Animal", true,
       Offer::FailedScreen},
      {"soldier", "Soldier", "Untagged", false, "Soldier Squad", 0, false, "You killed the Soldier", true,
       Offer::FailedScreen},
      {"upright building", "Block", "City", false, "", 0, false, "", false, Offer::None},
      {"building, bus on its side", "Block", "City", false, "", 40, true, "Bus crashed", true, Offer::Rewind},
      {"cobbled road", "Rough Road", "RoughRoad", false, "", 0, false, "", false, Offer::None},
      {"traffic car", "Car 3", "Untagged", false, "AI", 0, false, "", false, Offer::None},
      {"traffic light", "Traffic Light 1", "TrafficLight", false, "", 0, false, "", false, Offer::None},
      {"ignored prop", "Bench", "CarIgnoreObjects", false, "", 0, false, "", false, Offer::None},
      {"wall in a scripted sequence", "Wall", "Untagged", false, "", 0, true, "", false, Offer::None},
      {"water", "Water", "Untagged", true, "", 0, false, "Bus crashed", false, Offer::Rewind},
      {"civilian", "Civilian 2", "Untagged", true, "", 0, false, "You killed the Civilian", true,
       Offer::FailedScreen},
      {"prisoner", "Prisoner", "Untagged", true, "", 0, false, "You ran over the Prisoner", true,
       Offer::FailedScreen},
      {"parking spot volume", "ParkingSpot", "Untagged", true, "", 0, false, "", false, Offer::None},
      {"traffic light volume", "Traffic Light 2", "TrafficLight", true, "", 0, false, "", false, Offer::None},
  };
  for (const ContactCase& c : cases) {
    SCOPED_TRACE(c.what);
    CrashScene s;
    bl::Object* parent = nullptr;
    if (*c.parentName) parent = s.f.engine.createObject(c.parentName);
    bl::Object* thing = s.thingAhead(c.name, c.tag, c.trigger, parent);
    s.bus->transform().setRotation(bl::angleAxis(c.tiltDegrees, bl::Vec3::forward()));
    Constants::ignoreCollision = c.ignoreCollision;
    s.glide(15, 0.5);
    const bool fails = *c.reason != 0;
    EXPECT_EQ(Constants::isLevelFail, fails);
    EXPECT_EQ(Constants::levelFailedText, c.reason);
    EXPECT_EQ(s.crashSounded(), c.crashSound);
    if (!c.trigger) {
      EXPECT_TRUE(s.bumpSounded()) << "a touch at 54 km/h bumps";
    }
    EXPECT_EQ(s.hud->activeSelf(), !fails);
    // Running over an animal retags its parent, not the collider that was hit. A row tagged Animal
    // therefore needs a parentName, otherwise parent is null here.
    if (std::string(c.tag) == "Animal") {
      EXPECT_EQ(parent->tag(), "CarIgnoreObjects");
    }
    // The contact falls somewhere within the 0.5 s glide. After 0.5 + 1.4 = 1.9 s the 2 s wait
    // cannot be over, and after another 0.6 s, 2.5 s in all, it must be, even for a contact at the
    // very end of the glide.
    s.f.run(1.4);
    EXPECT_FALSE(s.watchVideo->activeSelf()) << "the offer waits 2 s";
    s.f.run(0.6);
    EXPECT_EQ(s.watchVideo->activeSelf(), c.offer == Offer::Rewind);
    EXPECT_EQ(s.levelFailed->activeSelf(), c.offer == Offer::FailedScreen);
    (void)thing;
  }
}

TEST(CrashDetection, GangstersDieAndCheckpointsGiveOneStarEach) {
  CrashScene s;
  bl::Object* gangster = s.f.engine.createObject("Gangster 1");
  s.thingAhead("Body", "Untagged", true, gangster);
  bl::Object* route = s.f.engine.createObject("Route");
  bl::Object* checkpoint = s.thingAhead("CheckPoint 1", "Untagged", true, route);
  checkpoint->transform().setPosition({0, 0, 30});
  // 2.5 s at 15 m/s is 37.5 m, enough to pass the gangster and go on through the checkpoint at z =
  // 30.
  s.glide(15, 2.5);
  EXPECT_FALSE(Constants::isLevelFail);
  EXPECT_EQ(gangster->tag(), "CarIgnoreObjects");
  EXPECT_EQ(gangster->transform().childCount(), 0) << "its body is gone";
  // The bus's box and the checkpoint overlap for several steps; the first entry counts.
  EXPECT_EQ(Constants::starCount, 1);
  EXPECT_TRUE(route->transform().childCount() == 0) << "the checkpoint is used up";
}

TEST(CrashDetection, TheFirstReasonStaysWhileTheLevelIsFailed) {
  CrashScene s;
  s.thingAhead("Civilian", "Untagged", true);
  bl::Object* water = s.thingAhead("Water", "Untagged", true);
  water->transform().setPosition({0, 0, 20});
  // The glide covers 22.5 m, so the bus also enters the water at z = 20 after hitting the
  // civilian. Water alone would give "Bus crashed" and the rewind offer; neither may replace the
  // outcome of the first contact.
  s.glide(15, 1.5);
  EXPECT_EQ(Constants::levelFailedText, "You killed the Civilian");
  s.f.run(2);
  EXPECT_TRUE(s.levelFailed->activeSelf());
  EXPECT_FALSE(s.watchVideo->activeSelf()) << "no offer that contradicts the reason shown";
}

TEST(CrashDetection, ALevelAlreadyCompletedCannotFail) {
  CrashScene s;
  Constants::isLevelComplete = true;
  s.thingAhead("Wall");
  s.glide(15, 2.5);
  EXPECT_FALSE(Constants::isLevelFail);
  EXPECT_EQ(Constants::levelFailedText, "");
  EXPECT_FALSE(s.watchVideo->activeSelf());
  EXPECT_FALSE(s.crashSounded());
}

TEST(CrashDetection, ContinueGivesFiveSecondsOfGraceWithTheTimerAndTheNextCrashIsHeardAgain) {
  CrashScene s;
  s.thingAhead("Water", "Untagged", true);
  s.glide(15, 0.5);
  EXPECT_TRUE(s.detection->isDrowned());
  s.f.run(2);
  s.detection->ContinueFromCrash();
  EXPECT_FALSE(Constants::isLevelFail);
  EXPECT_TRUE(Constants::isNeutral);
  EXPECT_TRUE(s.recoverTimer->activeSelf());
  EXPECT_TRUE(s.hud->activeSelf());
  EXPECT_FALSE(s.detection->isDrowned());
  // 4.8 s is just inside the 5 s of grace and the next 0.3 s goes just past it, so the end of the
  // neutral state and of the timer is pinned to that gap.
  s.f.run(4.8);
  EXPECT_TRUE(Constants::isNeutral);
  s.f.run(0.3);
  EXPECT_FALSE(Constants::isNeutral);
  EXPECT_FALSE(s.recoverTimer->activeSelf());

  bl::Object* wall = s.thingAhead("Wall");
  // The bus is no longer where it started, so the wall is placed 8 m ahead of its present
  // position. It must come after the grace has ended for the crash to count as a new failure.
  wall->transform().setPosition(s.bus->transform().position() + bl::Vec3{0, 0, 8});
  s.glide(15, 0.5);
  EXPECT_TRUE(Constants::isLevelFail);
  EXPECT_TRUE(s.crashSounded()) << "a drowning earlier does not silence this crash";
}

TEST(CrashDetection, TheEndOfARewindAfterACrashClearsTheDrowningAndStartsTheGrace) {
  CrashScene s;
  s.thingAhead("Water", "Untagged", true);
  s.glide(15, 0.5);
  s.f.run(2);
  Constants::isRewinding = true;  // the rewind screen is open
  // The detection has to see isRewinding true for some frames before it drops, since the change
  // back to false is what starts the grace here; ContinueFromCrash is not called.
  s.f.run(0.5);
  Constants::isRewinding = false;  // its continue button
  Constants::isLevelFail = false;
  s.f.run(0.1);
  EXPECT_FALSE(s.detection->isDrowned());
  EXPECT_TRUE(Constants::isNeutral);
  s.f.run(5);
  EXPECT_FALSE(Constants::isNeutral);
}

TEST(CrashDetection, TheHitCameraReplaysTheCrashAndShakes) {
  CrashScene s(true);
  EXPECT_FALSE(s.hitCamera->activeSelf()) << "switched off on creation";
  s.thingAhead("Wall");
  s.glide(15, 0.4);
  ASSERT_TRUE(Constants::isLevelFail);
  EXPECT_TRUE(s.hitCamera->activeSelf());
  EXPECT_FALSE(s.mainCamera->activeSelf());
  EXPECT_TRUE(s.bus->getComponent<bl::RigidBody>()->isKinematic());
  s.f.run(1.6);
  // Beside the hit point, 9.7 m off to the side and 3.6 m up, looking at it.
  const bl::Vec3 at = s.hitCamera->transform().position();
  EXPECT_NEAR(std::abs(at.x), 9.7f, 1.3f) << "the contact is somewhere on the bus's nose";
  EXPECT_GT(at.y, 3.0f);
  EXPECT_FALSE(s.watchVideo->activeSelf());
  // The replay takes about 1.4 s and the offer waits 2 s more, 3.4 s after the contact. At 0.4 +
  // 1.6 = 2 s the offer is still hidden, and at 4.1 s it is due even if the contact came at the
  // end of the glide.
  s.f.run(2.1);
  EXPECT_TRUE(s.watchVideo->activeSelf()) << "0.01 + 0.7 + 0.7 s of replay, then 2 s";
  s.detection->ContinueFromCrash();
  EXPECT_TRUE(s.mainCamera->activeSelf());
  EXPECT_FALSE(s.hitCamera->activeSelf());
  EXPECT_FALSE(s.bus->getComponent<bl::RigidBody>()->isKinematic());
}

TEST(CrashRules, TiltIsTheAngleOfTheBodysUpWhateverTheHeadingOrTheQuaternionsSign) {
  struct Case {
    float rollDegrees, pitchDegrees;
    bool tipped;
  };
  // The rows put the roll limit between 20 and 33 degrees and the pitch limit between 33 and 36.
  // Roll and pitch also add up: 25 of each leaves the up axis at cos 25 * cos 25 = 0.82, about 35
  // degrees from vertical, which counts as tipped.
  const Case cases[] = {{0, 0, false},  {20, 0, false}, {-20, 0, false}, {33, 0, true},  {-33, 0, true},
                        {0, 33, false}, {0, -36, true}, {90, 0, true},   {0, 120, true}, {25, 25, true}};
  for (const Case& c : cases) {
    for (float heading : {0.0f, 90.0f, 180.0f, 270.0f, 33.0f}) {
      // The rightmost factor acts first: roll, then pitch, then heading. The heading thus turns
      // the already tilted body about the vertical, which leaves the angle of its up axis
      // unchanged.
      const bl::Quat q = bl::angleAxis(heading, bl::Vec3::up()) *
                         bl::angleAxis(c.pitchDegrees, bl::Vec3::right()) *
                         bl::angleAxis(c.rollDegrees, bl::Vec3::forward());
      // A quaternion and its negation describe the same rotation, so a rule that read the sign of
      // single components would give two answers for one pose.
      const bl::Quat flipped{-q.x, -q.y, -q.z, -q.w};
      EXPECT_EQ(isTippedOver(q), c.tipped)
          << c.rollDegrees << " roll " << c.pitchDegrees << " pitch " << heading;
      EXPECT_EQ(isTippedOver(flipped), c.tipped) << "negated quaternion, heading " << heading;
    }
  }
}

}  // namespace
}  // namespace busline
