/*
 * Follows the menu's timed animations: a button that wiggles, a logo that slides and blinks, and a
 * backdrop that pans through pictures. The scripts run on simulated time, and positions and
 * counters are sampled just before and just after the moments where a phase should change. The
 * expected times therefore depend on the delays and speeds set here and on the slide times in the
 * scripts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "frontend/bg_animation_script.h"
#include "frontend/button_animation_script.h"
#include "frontend/frontend_fixture.h"
#include "frontend/logo_animation_script.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/image.h"

namespace busline {
namespace {

using test::FrontendFixture;

TEST(ButtonAnimationTest, WigglesThreeTimesSixTenthsApartAfterEachRest) {
  FrontendFixture f;
  auto* wiggle = f.engine.createObject("Play")->addComponent<ButtonAnimationScript>();
  wiggle->delay = 2;
  // Rest 2 s, wiggles at 2, 2.6, 3.2; rest 2 s from the last, wiggles at 5.2, 5.8, 6.4.
  const std::vector<std::pair<double, int>> expected = {{1.95, 0}, {2.05, 1}, {2.65, 2}, {3.25, 3},
                                                        {5.15, 3}, {5.25, 4}, {6.45, 6}};
  double now = 0;
  for (const auto& [at, count] : expected) {
    // The table holds absolute times, so only the difference is run: from 1.95 to 2.05 is 0.1 s.
    f.run(at - now);
    now = at;
    EXPECT_EQ(wiggle->wigglesStarted(), count) << "at " << at << " s";
  }
  // This reaches 7.15 s, after the last wiggle from 6.4 s has ended and before the next one is due
  // at 8.4 s.
  f.run(0.7);
  EXPECT_NEAR(wiggle->object().transform().localEulerAngles().z, 0, 0.01f) << "settled upright";
  EXPECT_NEAR(wiggle->object().transform().localScale().x, 1, 1e-3f);
}

TEST(LogoAnimationTest, ABlinkCycleIsThreeBlinksAndASlideOutComesBackASecondLater) {
  FrontendFixture f;
  bl::Object* holder = f.engine.createObject("Logo Holder");
  bl::Object* logo = f.engine.createObject("Logo", &holder->transform());
  logo->addComponent<bl::Image>();
  auto* anim = holder->addComponent<LogoAnimationScript>();
  anim->text = logo;
  f.run(0.05);
  // After 0.05 s of a 3 s slide the logo has barely left its start, hence the wide tolerance of
  // 10.
  EXPECT_NEAR(logo->transform().localPosition().x, LogoAnimationScript::kSlideX, 10);
  f.run(3.1);
  EXPECT_NEAR(logo->transform().localPosition().x, 0, 1e-2f) << "slid in over 3 s";
  // Sequences and tweens are stopped separately. Leaving either running would let the old slide or
  // its follow-up disturb the blink watched next.
  anim->stopAllSequences();
  f.engine.system<bl::TweenSystem>()->cancelAll();

  int hides = 0;
  bool wasOn = true;
  anim->StartBlink();
  for (double t = 0; t < 4; t += test::kLevelFrame) {
    f.run(test::kLevelFrame);
    // Counts changes from on to off, not frames spent off, so a blink lasting several frames
    // counts once.
    if (wasOn && !logo->activeSelf()) ++hides;
    wasOn = logo->activeSelf();
    // Waits for the logo to come back on after the third hide, because blinkCount is expected to
    // be 0 again by then.
    if (hides == 3 && wasOn) break;
  }
  EXPECT_EQ(hides, 3);
  EXPECT_EQ(anim->blinkCount, 0) << "the cycle ended and started over";
  anim->stopAllSequences();
  f.engine.system<bl::TweenSystem>()->cancelAll();

  anim->MoveOut();
  f.run(1.9);
  EXPECT_NEAR(logo->transform().localPosition().x, 0, 1e-2f) << "rests 2 s first";
  // Now 4.95 s after MoveOut, 0.05 s before the slide ends at 5 s, so the position is near the far
  // side but not on it. The next samples fall at 5.05, 5.85 and 6.15 s, around the jump back at 5
  // s and the new slide at 6 s.
  f.run(3.05);
  EXPECT_NEAR(logo->transform().localPosition().x, -LogoAnimationScript::kSlideX, 10) << "out after 2 + 3 s";
  f.run(0.1);
  EXPECT_NEAR(logo->transform().localPosition().x, LogoAnimationScript::kSlideX, 1e-2f)
      << "back at the start";
  f.run(0.8);
  EXPECT_NEAR(logo->transform().localPosition().x, LogoAnimationScript::kSlideX, 1e-2f) << "waits 1 s";
  f.run(0.3);
  EXPECT_LT(logo->transform().localPosition().x, LogoAnimationScript::kSlideX - 1) << "then slides in";
}

}  // namespace
}  // namespace busline

namespace busline {
namespace {

using test::FrontendFixture;

BGAnimationScript* makeSlideShow(FrontendFixture& f, int pictures, int children) {
  // Inactive until the children, pictures and speeds are in place, since the script judges whether
  // it has enough of them once it starts.
  bl::Object* holder = f.engine.createObject("Backdrop", nullptr, false);
  for (int i = 0; i < children; ++i) {
    f.engine.createObject("Bg" + std::to_string(i + 1), &holder->transform())->addComponent<bl::Image>();
  }
  auto* show = holder->addComponent<BGAnimationScript>();
  for (int i = 0; i < pictures; ++i) show->bgImages.push_back(std::make_shared<bl::Sprite>());
  show->positionXMovement = 10;
  show->positionYMovement = 10;
  show->speed = 20;  // a pan of 10 units takes half a second
  holder->setActive(true);
  return show;
}

TEST(BGAnimationTest, PansNeverRepeatTheirDirectionAndTheNextPictureDiffers) {
  FrontendFixture f;
  BGAnimationScript* show = makeSlideShow(f, 3, 2);
  int pans = 0;
  // -1 stands for no earlier pan, so the first one has nothing to clash with.
  int lastDirection = -1;
  for (double t = 0; t < 20; t += test::kLevelFrame) {
    f.run(test::kLevelFrame);
    if (show->pansStarted() == pans) continue;
    pans = show->pansStarted();
    EXPECT_NE(show->panDirection(), lastDirection) << "pan " << pans;
    lastDirection = show->panDirection();
  }
  EXPECT_GT(pans, 5);
  EXPECT_EQ(f.errors(), 0);
}

TEST(BGAnimationTest, TooFewPicturesOrChildrenLeaveAStillBackdropAndOneError) {
  struct Case {
    int pictures;
    int children;
  };
  // Two pictures and two children are the least that will pan; these cases fall short on one side
  // at a time.
  for (const Case c : {Case{1, 2}, Case{0, 2}, Case{2, 1}}) {
    SCOPED_TRACE(std::to_string(c.pictures) + " pictures, " + std::to_string(c.children) + " children");
    FrontendFixture f;
    BGAnimationScript* show = makeSlideShow(f, c.pictures, c.children);
    f.run(5);
    EXPECT_EQ(show->pansStarted(), 0);
    // One error after 5 s of frames: the complaint is not repeated while the backdrop stands
    // still.
    EXPECT_EQ(f.errors(), 1);
  }
}

}  // namespace
}  // namespace busline
