// The crash shake: how long it lasts, where it leaves the camera, restarts
// and the caption.
#include <gtest/gtest.h>

#include <vector>

#include "camera_fixture.h"
#include "vehicle/cameras/camera_shake_script.h"

namespace busline::test {
namespace {

constexpr double kShakeFrame = 1.0 / 64;  // s, exact in binary so that the countdown ends on a frame

struct ShakeFixture : CameraFixture {
  bl::Object* hitCamera = nullptr;
  CameraShakeScript* shake = nullptr;
  bl::Vec3 rest{1, 2, 3};

  explicit ShakeFixture(float duration, float decreaseFactor = 1, float amount = 0.7f) {
    bl::Object* holder = engine.createObject("Holder");
    hitCamera = engine.createObject("HitCamera", &holder->transform(), false);
    hitCamera->transform().setLocalPosition(rest);
    shake = hitCamera->addComponent<CameraShakeScript>();
    shake->shakeDuration = duration;
    shake->decreaseFactor = decreaseFactor;
    shake->shakeAmount = amount;
    hitCamera->setActive(true);
  }
  bl::Vec3 at() const { return hitCamera->transform().localPosition(); }
  // Frames in which the camera moved, out of `count`; every position is checked against the rest.
  int shakenFrames(int count, bl::Vec3 around) {
    int moved = 0;
    for (int i = 0; i < count; ++i) {
      const bl::Vec3 before = at();
      frames(1, kShakeFrame);
      if (at() != before) ++moved;
      EXPECT_LE(length(at() - around), shake->shakeAmount + 1e-5f);
    }
    return moved;
  }
};

TEST(CameraShakeScript, ShakesForTheConfiguredDurationThenStaysWhereItStopped) {
  struct Case {
    float duration;        // s
    float decreaseFactor;  // shake seconds per second
    int frames;            // of 1/64 s that shake
  };
  for (const Case c : {Case{0.5f, 1, 32}, Case{0.5f, 2, 16}, Case{0.25f, 0.5f, 32}, Case{0, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << c.duration << " s at factor " << c.decreaseFactor);
    ShakeFixture f(c.duration, c.decreaseFactor);
    f.frames(2, kShakeFrame);
    EXPECT_EQ(f.at(), f.rest) << "nothing shakes before the message";
    EXPECT_EQ(f.hitCamera->sendMessage("ShakeCamera"), 1);
    EXPECT_EQ(f.shakenFrames(c.frames + 20, f.rest), c.frames);
    EXPECT_FALSE(f.shake->shakingNow());
    // The configured duration is kept: a later shake lasts as long.
    f.shake->ShakeCamera();
    EXPECT_EQ(f.shakenFrames(c.frames + 20, f.at()), c.frames);
  }
}

TEST(CameraShakeScript, ARestartMidShakeShakesAboutTheSameRestUnlessTheCameraWasMoved) {
  ShakeFixture f(0.5f, 1, 1);
  f.frames(1, kShakeFrame);
  f.shake->ShakeCamera();
  f.shakenFrames(10, f.rest);
  f.shake->ShakeCamera();
  EXPECT_EQ(f.shakenFrames(40, f.rest), 32);

  // Moved to a new view (as the crash close-up is) and shaken again.
  f.shake->ShakeCamera();
  f.shakenFrames(5, f.at());
  const bl::Vec3 view{-20, 4, 8};
  f.hitCamera->transform().setLocalPosition(view);
  f.shake->ShakeCamera();
  EXPECT_EQ(f.shakenFrames(40, view), 32);
}

TEST(CameraShakeScript, ShowsTheCaptionAndShakesAnotherCameraWhenSet) {
  ShakeFixture f(0.25f);
  bl::Object* caption = f.engine.createObject("CrashText");
  caption->setActive(false);
  bl::Object* other = f.engine.createObject("OtherCamera");
  other->transform().setLocalPosition({0, 9, 0});
  f.shake->crashText = caption;
  f.shake->camTransform = other;
  f.shake->ShakeCamera();
  EXPECT_TRUE(caption->activeSelf());
  f.frames(4, kShakeFrame);
  EXPECT_NE(other->transform().localPosition(), (bl::Vec3{0, 9, 0}));
  EXPECT_LE(length(other->transform().localPosition() - bl::Vec3{0, 9, 0}), 0.7f + 1e-5f);
  EXPECT_EQ(f.at(), f.rest);
}

TEST(CameraShakeScript, ANonPositiveDecreaseFactorIsReportedAndTheShakeStillEnds) {
  ShakeFixture f(0.25f, 0);
  f.shake->ShakeCamera();
  EXPECT_EQ(f.shakenFrames(60, f.rest), 16);
  EXPECT_EQ(f.errorsContaining("CameraShakeScript on 'Holder/HitCamera' needs decreaseFactor above 0"), 1);
}

}  // namespace
}  // namespace busline::test
