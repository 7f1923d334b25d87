/*
 * Runs two countdown scripts, a bomb that brings down a bridge and a police deadline, in a small
 * hand-built scene and looks at the clock text, the ticking sound and what happens at zero.
 * CountdownScene builds the interface and the bus; BombScene and PoliceScene each put their script
 * on an inactive object, wire its fields and then activate it. The tests advance the engine by
 * seconds and steer the scripts through the static flags in Constants, where the scripts also
 * report a failed level.
 */
#include <gtest/gtest.h>

#include <string>

#include "hazards/bomb_script.h"
#include "hazards/countdown_clock.h"
#include "hazards/police_backup_time_script.h"
#include "level/level_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/text.h"
#include "state/constants.h"

namespace busline {
namespace {

// Negative time is held at zero, and rounding down makes the last second read 00:00 before time is
// really up.
TEST(CountdownText, ShowsWholeMinutesAndSecondsRoundedDown) {
  const struct {
    float seconds;
    const char* shown;
  } cases[] = {{180, "03:00"},    {179.4f, "02:59"}, {150, "02:30"}, {60, "01:00"},
               {59.99f, "00:59"}, {0.4f, "00:00"},   {0, "00:00"},   {-3, "00:00"}};
  for (const auto& c : cases) EXPECT_EQ(countdownText(c.seconds), c.shown) << c.seconds;
}

// The countdown panel with its tick, the HUD, the failed screen and a bus.
struct CountdownScene {
  test::LevelFixture f;
  bl::Object* hud = nullptr;
  bl::Object* panel = nullptr;
  bl::Text* text = nullptr;
  bl::AudioSource* tick = nullptr;
  bl::Object* failed = nullptr;
  bl::Object* cam = nullptr;
  bl::Object* bus = nullptr;

  CountdownScene() {
    bl::Engine& e = f.engine;
    bl::Object* canvas = e.createObject("Canvas");
    hud = e.createObject("HUD", &canvas->transform());
    // The panel and the failed screen start inactive, so finding them active later shows that they
    // were switched on during the run. The failed screen hangs under the canvas, not the HUD, so
    // hiding the HUD doesn't take it along.
    panel = e.createObject("Countdown", &hud->transform(), false);
    tick = panel->addComponent<bl::AudioSource>();
    tick->playOnAwake = false;
    tick->loop = true;
    tick->clip = e.assets().get<bl::AudioClip>("tick");
    text = e.createObject("Time", &panel->transform())->addComponent<bl::Text>();
    failed = e.createObject("LevelFailed", &canvas->transform(), false);
    cam = e.createObject("View", nullptr, false);
    bus = f.makeBus();
  }
};

struct BombScene : CountdownScene {
  bl::Object* bridge = nullptr;
  bl::Object* broken = nullptr;
  bl::Object* blocks = nullptr;
  bl::Object* explosion = nullptr;
  BombScript* bomb = nullptr;

  explicit BombScene(int seconds = 180) {
    bl::Engine& e = f.engine;
    bridge = e.createObject("Bridge");
    broken = e.createObject("Broken Bridge", nullptr, false);
    blocks = e.createObject("Blocks");
    for (int k = 0; k < 3; ++k) {
      bl::Object* b = e.createObject("Block " + std::to_string(k), &blocks->transform());
      b->addComponent<bl::BoxCollider>();
      auto* body = b->addComponent<bl::RigidBody>();
      // Kinematic bodies ignore gravity, so the blocks stay put until the script lets them go;
      // blocksFalling() reads this same flag.
      body->setKinematic(true);
    }
    explosion = e.createObject("Explosion", nullptr, false);
    // Created inactive so that the script doesn't start before its fields are set; setActive(true)
    // below lets it run.
    bl::Object* holder = e.createObject("BombTrigger", nullptr, false);
    bomb = holder->addComponent<BombScript>();
    bomb->timerText = text;
    bomb->defaultTime = seconds;
    bomb->gameplayUI = hud;
    bomb->levelFailedDialog = failed;
    bomb->explosionParticles = explosion;
    bomb->bridge = bridge;
    bomb->brokenBridge = broken;
    bomb->cam = cam;
    bomb->blocks = blocks;
    holder->setActive(true);
  }

  // Calls the trigger handler directly, so a test needs no drive through the volume. The bus must
  // have a box collider, as the pointer is dereferenced.
  void pass() { bomb->onTriggerEnter(*bus->getComponent<bl::BoxCollider>()); }
  bool blocksFalling() const {
    for (bl::Transform* b : blocks->transform().children()) {
      if (b->object().getComponent<bl::RigidBody>()->isKinematic()) return false;
    }
    return true;
  }
};

TEST(BombScript, StartsAtThreeMinutesAndShowsTheFirstSecondGone) {
  BombScene s;
  s.f.engine.runFrame(test::kLevelFrame);
  EXPECT_TRUE(s.panel->activeSelf()) << "the countdown panel is shown on the first frame";
  EXPECT_EQ(s.text->text(), "02:59");
  EXPECT_NEAR(s.bomb->timeLeft(), 180 - test::kLevelFrame, 1e-4);
}

TEST(BombScript, StandsStillWhileCollisionsAreIgnoredRewindingOrFailed) {
  bool* flags[] = {&Constants::ignoreCollision, &Constants::isRewinding, &Constants::isLevelFail};
  for (bool* flag : flags) {
    BombScene s;
    s.f.run(0.5);
    *flag = true;
    // The comparison below is exact: not one frame's time may come off while the flag is set.
    const float before = s.bomb->timeLeft();
    s.f.run(2);
    EXPECT_EQ(s.bomb->timeLeft(), before);
    *flag = false;
    if (flag == &Constants::isLevelFail) continue;
    s.f.run(1);
    EXPECT_LT(s.bomb->timeLeft(), before) << "it goes on once the flag clears";
  }
}

TEST(BombScript, TimeUpWithTheBusStillOnTheNearSideBringsTheBridgeDownAndFails) {
  BombScene s(2);
  // Zero is reached at about 2 s, so this stops about 0.1 s into the half-second wait before the
  // explosion. The 0.6 s below gets past it, and the last 3 s cover the delay of the failed
  // screen.
  s.f.run(2.1);
  EXPECT_EQ(s.text->text(), "00:00");
  EXPECT_TRUE(Constants::isLevelFail);
  EXPECT_EQ(Constants::levelFailedText, "Bridge collpased!!!");
  EXPECT_FALSE(s.hud->activeSelf());
  EXPECT_TRUE(s.cam->activeSelf());
  EXPECT_TRUE(s.blocksFalling());
  EXPECT_TRUE(s.bridge->activeSelf()) << "the explosion comes half a second after the cut";
  s.f.run(0.6);
  EXPECT_FALSE(s.bridge->activeSelf());
  EXPECT_TRUE(s.broken->activeSelf());
  EXPECT_FALSE(s.failed->activeSelf());
  s.f.run(3);
  EXPECT_TRUE(s.failed->activeSelf());
}

TEST(BombScript, ABusThatCrossedAndDroveBackStillCountsAsPassed) {
  BombScene s(2);
  s.pass();
  // With the bus moved back after its pass, a script that only compared positions at zero would
  // fail the level; the pass has to be remembered.
  s.bus->transform().setPosition({0, 1, -50});
  s.f.run(6);
  EXPECT_TRUE(s.bomb->vehiclePassed());
  EXPECT_FALSE(Constants::isLevelFail);
  EXPECT_TRUE(s.bus->getComponent<bl::RigidBody>()->isKinematic());
  EXPECT_TRUE(s.broken->activeSelf());
  EXPECT_FALSE(s.failed->activeSelf());
}

TEST(BombScript, ACompletedLevelShowsZeroAndNeverBlows) {
  BombScene s(1);
  s.f.run(0.5);
  Constants::isLevelComplete = true;
  s.f.run(5);
  EXPECT_EQ(s.text->text(), "00:00");
  EXPECT_FALSE(Constants::isLevelFail);
  EXPECT_TRUE(s.bridge->activeSelf());
  EXPECT_FALSE(s.cam->activeSelf());
  EXPECT_TRUE(s.hud->activeSelf());
}

TEST(BombScript, BlastsOnceAndTheTickStartsFifteenAndAHalfSecondsBeforeZero) {
  BombScene s(17);
  // 17 - 1.4 leaves 15.6 s, just above the 15.5 s mark, and the next 0.2 s crosses it.
  s.f.run(1.4);
  EXPECT_FALSE(s.tick->isPlaying());
  s.f.run(0.2);  // 15.4 s left
  EXPECT_TRUE(s.tick->isPlaying());
  s.f.run(16);
  // Counted about 0.6 s after zero, once the blast has come, so another copy made in the next 5 s
  // would raise the number.
  const size_t objects = s.f.engine.objectCount();
  s.f.run(5);
  EXPECT_EQ(s.f.engine.objectCount(), objects) << "no second explosion copy";
}

TEST(BombScript, TheTickObeysTheSoundSwitch) {
  BombScene s(17);
  // The value 1 turns the sound off. Three seconds leave 14 s, well inside the span in which the
  // tick would otherwise play.
  s.f.progress().setSfx(1);
  s.f.run(3);
  EXPECT_FALSE(s.tick->isPlaying());
}

struct PoliceScene : CountdownScene {
  PoliceBackupTimeScript* police = nullptr;

  explicit PoliceScene(int seconds = 150) {
    bl::Object* holder = f.engine.createObject("PoliceBackup", nullptr, false);
    police = holder->addComponent<PoliceBackupTimeScript>();
    police->timerText = text;
    police->defaultTime = seconds;
    police->cam = cam;
    police->gameplayUI = hud;
    police->levelFailedDialog = failed;
    holder->setActive(true);
  }
};

TEST(PoliceBackupTime, CountsFromTwoAndAHalfMinutesAndFailsTooLateAfterTheView) {
  {
    PoliceScene s;
    s.f.engine.runFrame(test::kLevelFrame);
    EXPECT_EQ(s.text->text(), "02:29");
    EXPECT_TRUE(s.panel->activeSelf());
  }
  PoliceScene s(2);
  // About 0.05 s after zero the view is shown but the reason is still empty; it has arrived, with
  // the failed screen, 1.1 s later.
  s.f.run(2.05);
  EXPECT_TRUE(Constants::isLevelFail);
  EXPECT_FALSE(s.hud->activeSelf());
  EXPECT_TRUE(s.cam->activeSelf());
  EXPECT_TRUE(Constants::levelFailedText.empty());
  s.f.run(1.1);
  EXPECT_EQ(Constants::levelFailedText, "You're too late!");
  EXPECT_TRUE(s.failed->activeSelf());
}

TEST(PoliceBackupTime, PausesWhileCollisionsAreIgnoredOrRewindingAndNeverFailsACompletedLevel) {
  for (bool* flag : {&Constants::ignoreCollision, &Constants::isRewinding}) {
    PoliceScene s;
    s.f.run(0.5);
    *flag = true;
    const float before = s.police->timeLeft();
    s.f.run(2);
    EXPECT_EQ(s.police->timeLeft(), before);
    *flag = false;
    s.f.run(0.5);
    EXPECT_LT(s.police->timeLeft(), before);
  }
  PoliceScene s(1);
  // Set before the first frame; the 4 s that follow outlast both the 1 s count and the delay
  // before the failed screen.
  Constants::isLevelComplete = true;
  s.f.run(4);
  EXPECT_FALSE(Constants::isLevelFail);
  EXPECT_FALSE(s.failed->activeSelf());
}

TEST(PoliceBackupTime, TheTickStartsTwentyAndAHalfSecondsBeforeTheEnd) {
  PoliceScene s(22);
  // 22 - 1.4 leaves 20.6 s, still above the 20.5 s mark.
  s.f.run(1.4);
  EXPECT_FALSE(s.tick->isPlaying());
  s.f.run(0.2);  // 20.4 s left
  EXPECT_TRUE(s.tick->isPlaying());
  s.f.run(0.5);
  EXPECT_TRUE(s.tick->isPlaying());
}

}  // namespace
}  // namespace busline
