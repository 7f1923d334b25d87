/*
 * Checks the way back after a crash: the recorder samples the bus's pose into a history of fixed
 * length, the rewind screen puts the bus at a chosen entry, and the watch-video offer decides
 * whether that screen opens at all. Entry 0 of the history is the newest and higher indices lie
 * further back. The tests build their objects switched off, set the fields, then switch them on,
 * because activation starts the behaviour. The screens also share the static flags in Constants,
 * which tests set by hand to imitate a failed level.
 */
#include <gtest/gtest.h>

#include "ads/ads_lookup.h"
#include "level/level_fixture.h"
#include "platform/ui/slider.h"
#include "replay/recording_script.h"
#include "replay/rewind_script.h"
#include "replay/watch_video_dialog_script.h"

namespace busline {
namespace {

using test::LevelFixture;

// Created inactive so that the sampling rate and duration are set before the component wakes. The
// two multiply to the history length: the defaults, 10 a second for 5 seconds, give 50 entries.
RecordingScript* makeRecorder(LevelFixture& f, int frameCount = 10, float seconds = 5) {
  bl::Object* o = f.engine.createObject("Recorder", nullptr, false);
  auto* r = o->addComponent<RecordingScript>();
  r->_frameCount = frameCount;
  r->timeDuration = seconds;
  o->setActive(true);
  return r;
}

// Drives the bus along +x at `speed` m/s for `seconds`.
void drive(LevelFixture& f, bl::Object* bus, float speed, double seconds) {
  // The position is set before each frame runs, so a sample taken in that frame already sees the
  // new place.
  for (double t = 0; t < seconds; t += test::kLevelFrame) {
    bus->transform().setPosition(bus->transform().position() +
                                 bl::Vec3{speed * static_cast<float>(test::kLevelFrame), 0, 0});
    f.engine.runFrame(test::kLevelFrame);
  }
}

// A part entry is rounded up to a whole one here: 3 a second for 0.5 seconds is 1.5 and gives 2. A
// zero or negative product gives an empty history and a logged error.
TEST(RecordingTest, HistoryLengthAndAZeroLengthIsAnError) {
  struct Case {
    int frameCount;
    float seconds;
    int length;
  };
  for (const Case c : {Case{10, 5, 50}, Case{3, 0.5f, 2}, Case{0, 5, 0}, Case{10, 0, 0}, Case{-2, 5, 0}}) {
    LevelFixture f;
    f.makeBus();
    RecordingScript* r = makeRecorder(f, c.frameCount, c.seconds);
    f.run(0.1);
    r->StartRecording();
    EXPECT_EQ(static_cast<int>(r->history().size()), c.length) << c.frameCount << " x " << c.seconds;
    EXPECT_EQ(f.loggedError("RecordingScript"), c.length == 0) << c.frameCount << " x " << c.seconds;
  }
}

TEST(RecordingTest, RewindBeforeAnyRecordingKeepsTheBusWhereItIs) {
  LevelFixture f;
  bl::Object* bus = f.makeBus({30, 1, 40});
  RecordingScript* r = makeRecorder(f);
  f.run(0.1);
  // Asks for the last of 50 entries before StartRecording has filled any, so there is no pose to
  // go to and the bus must not move.
  r->Rewind(49);
  EXPECT_NEAR(bl::distance(bus->transform().position(), {30, 1, 40}), 0, 1e-4f) << "not sent to the origin";
}

TEST(RecordingTest, OneSamplingLoopStandingStillKeepsHistoryAndRewindGoesBack) {
  LevelFixture f;
  bl::Object* bus = f.makeBus({0, 1, 0});
  RecordingScript* r = makeRecorder(f);
  f.run(0.1);
  r->StartRecording();
  r->StartRecording();  // a second OK: still one loop
  drive(f, bus, 10, 2);
  // 10 samples a second over 2 s of moving: the newest 20 or so entries differ.
  const float newest = r->history()[0].position.x;
  const float tenBack = r->history()[10].position.x;
  // Ten entries at 10 samples a second span one second, which is 10 m at this speed. A second loop
  // would double the samples, so the same ten entries would span only 5 m.
  EXPECT_NEAR(newest - tenBack, 10, 1.5f) << "one second back at 10 m/s (two loops would give half)";
  // Two seconds of driving fill about 20 entries, so entry 45 still holds the pose that
  // StartRecording wrote throughout the history.
  EXPECT_NEAR(r->history()[45].position.x, 0, 1e-3f) << "older entries still hold the start";
  f.run(0.2);  // the last move is sampled
  const auto before = r->history();
  f.run(3);  // standing still
  // Sampling on while the bus stands would push in about 30 equal entries in these 3 seconds and
  // lose the drive, leaving nothing to rewind to.
  EXPECT_EQ(r->history()[10].position.x, before[10].position.x);
  r->Rewind(10);
  EXPECT_NEAR(bus->transform().position().x, before[10].position.x, 1e-4f);
  r->StartRecording();
  // Starting again fills the whole history with the current pose, so nothing from before the
  // rewind can be reached.
  for (const auto& v : r->history()) EXPECT_EQ(v.position.x, r->history()[0].position.x);
}

TEST(RecordingTest, TheRewindScreenHoldsTheBusAndContinuesFromTheChosenPose) {
  LevelFixture f;
  bl::Object* bus = f.makeBus({0, 1, 0});
  // The body starts out non-kinematic, so the test can see the rewind screen hold it and
  // DoneRewinding release it again.
  bus->getComponent<bl::RigidBody>()->setKinematic(false);
  RecordingScript* r = makeRecorder(f);
  bl::Object* hud = f.engine.createObject("HUD");
  bl::Object* screen = f.engine.createObject("Rewind", nullptr, false);
  auto* slider = f.engine.createObject("Slider", &screen->transform())->addComponent<bl::Slider>();
  auto* rewind = screen->addComponent<RewindScript>();
  rewind->recordingScript = r;
  rewind->timeSlider = slider;
  rewind->gameUI = hud;
  f.run(0.1);
  r->StartRecording();
  drive(f, bus, 10, 2);
  Constants::isLevelFail = true;
  // Activation alone sets the flag, holds the bus, hides the game UI and sets the slider's maximum
  // to 49, the last index of 50 entries.
  screen->setActive(true);
  EXPECT_TRUE(Constants::isRewinding);
  EXPECT_TRUE(bus->getComponent<bl::RigidBody>()->isKinematic());
  EXPECT_FALSE(hud->activeSelf());
  EXPECT_FLOAT_EQ(slider->maxValue(), 49);
  const float target = r->history()[15].position.x;
  // The slider's float is cut down to an index: 15.7 picks entry 15 and not 16, which lies about a
  // metre further back.
  rewind->Rewind(15.7f);
  EXPECT_NEAR(bus->transform().position().x, target, 1e-4f);
  rewind->DoneRewinding();
  EXPECT_FALSE(Constants::isRewinding || Constants::isLevelFail);
  EXPECT_FALSE(bus->getComponent<bl::RigidBody>()->isKinematic());
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_EQ(r->history().back().position.x, target) << "the history restarts at the resumed pose";
}

// The watch-video offer after a crash, with the level-failed and rewind screens it leads to (both off).
struct WatchVideoOffer {
  bl::Object* failed = nullptr;
  bl::Object* rewindUI = nullptr;
  bl::Object* offer = nullptr;
  WatchVideoDialogScript* dialog = nullptr;
};

// Wires the offer while it is off and switches it on last, so the dialog never wakes without its
// targets.
WatchVideoOffer makeWatchVideoOffer(LevelFixture& f) {
  WatchVideoOffer w;
  w.failed = f.engine.createObject("LevelFailed", nullptr, false);
  w.rewindUI = f.engine.createObject("Rewind", nullptr, false);
  w.offer = f.engine.createObject("WatchVideo", nullptr, false);
  w.dialog = w.offer->addComponent<WatchVideoDialogScript>();
  w.dialog->dialog = f.engine.createObject("Dialog", &w.offer->transform());
  w.dialog->levelFailedDialog = w.failed;
  w.dialog->rewindUI = w.rewindUI;
  w.offer->setActive(true);
  return w;
}

// Runs both answers through the same checks, since accepting with no video available has to end
// exactly where declining does.
TEST(WatchVideoTest, NoVideoOrDecliningLeadsToTheLevelFailedScreen) {
  for (bool yes : {true, false}) {
    LevelFixture f;
    Constants::isLevelFail = true;
    const WatchVideoOffer offer = makeWatchVideoOffer(f);
    bl::Object* failed = offer.failed;
    bl::Object* rewindUI = offer.rewindUI;
    bl::Object* o = offer.offer;
    WatchVideoDialogScript* dialog = offer.dialog;
    f.run(0.1);
    if (yes) {
      dialog->YesClicked();  // no ads facade in this scene: no video to show
    } else {
      dialog->NotNowClicked();
    }
    f.run(1);
    EXPECT_FALSE(o->activeSelf()) << (yes ? "yes" : "not now");
    EXPECT_TRUE(failed->activeSelf()) << (yes ? "yes" : "not now");
    EXPECT_FALSE(rewindUI->activeSelf()) << (yes ? "yes" : "not now");
  }
}

TEST(WatchVideoTest, OnlyAPaidVideoOpensTheRewindAnyOtherEndOpensLevelFailed) {
  using Outcome = bl::ads::RewardedOutcome;
  struct Case {
    const char* name;
    Outcome outcome;
    bool rewind;
  };
  for (const Case c :
       {Case{"earned", Outcome::Earned, true}, Case{"closed early", Outcome::ClosedEarly, false},
        Case{"failed to show", Outcome::FailedToShow, false}}) {
    bl::ads::SimSettings ads;
    // The simulated outcome goes in through the fixture's constructor, so it has to be chosen
    // before the fixture is made.
    ads.rewardedOutcome = c.outcome;
    LevelFixture f(ads);
    ASSERT_NE(ensureAdsManager(f.engine), nullptr);
    f.run(3);  // the networks start and load
    Constants::isLevelFail = true;
    const WatchVideoOffer offer = makeWatchVideoOffer(f);
    bl::Object* failed = offer.failed;
    bl::Object* rewindUI = offer.rewindUI;
    f.run(0.1);
    offer.dialog->YesClicked();
    // Long enough for the simulated video to run and report its outcome, which decides the screen.
    f.run(12);
    // Exactly one of the two screens may be open, so each is checked against the opposite of the
    // other.
    EXPECT_EQ(rewindUI->activeSelf(), c.rewind) << c.name;
    EXPECT_EQ(failed->activeSelf(), !c.rewind) << c.name;
  }
}

}  // namespace
}  // namespace busline
