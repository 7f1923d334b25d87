// What actually comes out of the mixer, rendered through OpenAL Soft's loopback device.
#include <vector>

#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"

namespace bl {
namespace {

using namespace audio_test;

// Two clocks run here: runFrame moves the play position and passes on changed settings, while
// renderLoopback moves the mixer. Rendering does not advance the engine, so tests run a frame
// after changing pitch, volume or mute, before they measure.
struct LoopbackFixture : AudioFixture {
  LoopbackFixture() : AudioFixture(loopbackSettings()) {}
  int rate() { return audio().outputSampleRate(); }
  // Renders and drops a little first, so starts and parameter changes have settled.
  std::vector<float> settledOutput(double seconds) {
    audio().renderLoopback(rate() / 20);
    return audio().renderLoopback(static_cast<int>(seconds * rate()));
  }
  // One second of a whole-number frequency holds whole periods, so the loop joins without a jump
  // that would disturb the measured tone. At 441 Hz and the default 22050 samples per second, a
  // period is exactly 50 samples.
  void playTone(float hz) {
    source->clip = sineClip(hz, 1.0f);
    source->loop = true;
    source->play();
  }
};

TEST(LoopbackOutput, PitchScalesTheFrequencyOfATone) {
  struct Case {
    float pitch;
    double hz;
  };
  for (Case c : {Case{1, 441}, Case{2, 882}, Case{0.5f, 220.5}}) {
    SCOPED_TRACE(c.pitch);
    LoopbackFixture f;
    f.source->pitch = c.pitch;
    f.playTone(441);
    // Over half a second one sign change counts for 1 Hz, well inside the 2.2 Hz allowed at the
    // lowest pitch.
    EXPECT_NEAR(toneHz(channel(f.settledOutput(0.5), 0), f.rate()), c.hz, c.hz * 0.01);
  }
}

TEST(LoopbackOutput, APitchChangeWhilePlayingIsHeardAfterTheFrame) {
  LoopbackFixture f;
  f.playTone(441);
  EXPECT_NEAR(toneHz(channel(f.settledOutput(0.5), 0), f.rate()), 441, 5);
  f.source->pitch = 2;
  f.engine.runFrame(kFrame);
  EXPECT_NEAR(toneHz(channel(f.settledOutput(0.5), 0), f.rate()), 882, 9);
}

TEST(LoopbackOutput, VolumeAndMuteScaleTheOutput) {
  LoopbackFixture f;
  f.playTone(441);
  const double full = rms(f.settledOutput(0.25));
  ASSERT_GT(full, 0.05);
  f.source->volume = 0.5f;
  f.engine.runFrame(kFrame);
  // Dividing by the full level cancels whatever gain the mixer applies, leaving the effect of
  // volume alone.
  EXPECT_NEAR(rms(f.settledOutput(0.25)) / full, 0.5, 0.02);
  f.source->mute = true;
  f.engine.runFrame(kFrame);
  EXPECT_LT(rms(f.settledOutput(0.25)), 1e-4);
  EXPECT_TRUE(f.source->isPlaying());
}

TEST(LoopbackOutput, SilenceAfterStopPauseAndTheEndOfAClip) {
  LoopbackFixture f;
  f.playTone(441);
  f.source->stop();
  EXPECT_LT(rms(f.settledOutput(0.1)), 1e-4);

  f.source->play();
  f.source->pause();
  EXPECT_LT(rms(f.settledOutput(0.1)), 1e-4);
  f.source->unPause();
  EXPECT_GT(rms(f.settledOutput(0.1)), 0.05);

  // The play position, not the mixer, decides when a clip is over.
  f.source->loop = false;
  f.source->clip = sineClip(441, 0.2f);
  f.source->play();
  // The 18 frames take the position past the 0.2 s clip although nothing is rendered meanwhile, so
  // the silence below comes from the engine ending the sound.
  runFor(f.engine, 0.3);
  EXPECT_FALSE(f.source->isPlaying());
  EXPECT_LT(rms(f.settledOutput(0.1)), 1e-4);
}

TEST(LoopbackOutput, TheGlobalPauseSilencesEverythingUntilResumed) {
  LoopbackFixture f;
  f.playTone(441);
  // A second object playing only a one-shot shows that the pause reaches all sources, not just the
  // looping clip of the first.
  Object* other = f.engine.createObject("Other");
  auto* second = other->addComponent<AudioSource>();
  second->playOnAwake = false;
  second->playOneShot(sineClip(660, 1.0f));

  f.audio().setPaused(true);
  EXPECT_LT(rms(f.settledOutput(0.1)), 1e-4);
  f.source->playOneShot(sineClip(330, 1.0f));  // started during the pause: waits too
  f.engine.runFrame(kFrame);
  EXPECT_LT(rms(f.settledOutput(0.1)), 1e-4);

  f.audio().setPaused(false);
  const double resumed = rms(f.settledOutput(0.1));
  f.source->stop();
  second->stop();
  EXPECT_GT(resumed, 0.05);
}

TEST(LoopbackOutput, A3DSourceIsHeardFromItsSide) {
  struct Case {
    const char* name;
    Vec3 sourceAt;
    float listenerYaw;  // degrees
    float blend;
    int louder;  // 0 left, 1 right, -1 neither
  };
  // Positive x is to the right and positive z ahead. A yaw of 90 degrees turns the listener
  // towards positive x, which leaves a source at positive z on its left; a yaw of 180 swaps the
  // sides.
  const std::vector<Case> cases{
      {"right of the listener", {5, 0, 0}, 0, 1, 1},
      {"left of the listener", {-5, 0, 0}, 0, 1, 0},
      {"right, listener turned round", {5, 0, 0}, 180, 1, 0},
      {"ahead, listener turned right", {0, 0, 5}, 90, 1, 0},
      {"right but 2D", {5, 0, 0}, 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackFixture f;
    Object* camera = f.engine.createObject("Camera");
    camera->addComponent<AudioListener>();
    camera->transform().setEulerAngles({0, c.listenerYaw, 0});
    f.object->transform().setPosition(c.sourceAt);
    f.source->spatialBlend = c.blend;
    f.playTone(441);
    f.engine.runFrame(kFrame);
    std::vector<float> out = f.settledOutput(0.2);
    const double left = rms(channel(out, 0)), right = rms(channel(out, 1));
    // Guards the ratios below, which would mean nothing if both channels were silent.
    ASSERT_GT(left + right, 0.01);
    if (c.louder == -1) {
      EXPECT_NEAR(left / right, 1.0, 0.01);
    } else {
      EXPECT_GT(c.louder == 1 ? right / left : left / right, 2.0) << "left " << left << " right " << right;
    }
  }
}

TEST(LoopbackOutput, A3DSourceFadesWithDistance) {
  LoopbackFixture f;
  f.engine.createObject("Camera")->addComponent<AudioListener>();
  f.source->spatialBlend = 1;
  // Both positions lie straight ahead, so panning stays the same and only distance changes the
  // level. Going from 1 to 4 should leave a quarter of the amplitude, and so a quarter of the rms.
  f.object->transform().setPosition({0, 0, 1});
  f.playTone(441);
  f.engine.runFrame(kFrame);
  const double near = rms(f.settledOutput(0.2));
  f.object->transform().setPosition({0, 0, 4});
  f.engine.runFrame(kFrame);
  // Inverse distance beyond the 1 m reference distance.
  EXPECT_NEAR(rms(f.settledOutput(0.2)) / near, 0.25, 0.02);
}

}  // namespace
}  // namespace bl
