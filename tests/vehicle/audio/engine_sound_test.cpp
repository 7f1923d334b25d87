// The engine's voice on the fixture bus: pitch and volume from speed and throttle, the gear dip,
// and silence when sound effects are off.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/storage/store_system.h"
#include "state/saved_progress.h"
#include "vehicle/audio/audio_script.h"
#include "vehicle/audio/sound_script.h"
#include "vehicle/car_control_fixture.h"

namespace busline::test {
namespace {

TEST(AudioScript, PitchFollowsSpeedAndVolumeFollowsThrottleWithinTheLimits) {
  struct Case {
    float kmh, throttle;
    float pitch, volume;
  };
  const Case cases[] = {
      {0, 0, 0.5f, 0.3f},      // standing still: the lowest note, the quietest
      {34, 0.5f, 0.5f, 0.5f},  // half way to pitch one is still below the lowest note
      {68, 1, 1.0f, 0.8f},     // 68 km/h is the recorded pitch; full throttle stops at the loudest
      {150, -1, 1.6f, 0.3f},   // reversing gives the quietest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kmh);
    CarFixture f;
    auto* voice = f.bus->addComponent<AudioScript>();
    voice->engineAudio = f.engineAudio;
    voice->minPitch = 0.5f;
    voice->maxPitch = 1.6f;
    voice->minVolume = 0.3f;
    voice->maxVolume = 0.8f;
    f.start();
    f.car->motorInput = c.throttle;
    f.stepAt(c.kmh);
    f.step();
    EXPECT_NEAR(f.engineAudio->pitch, c.pitch, 0.02f);
    EXPECT_NEAR(f.engineAudio->volume, c.volume, 1e-4f);
  }
}

struct GearFixture : CarFixture {
  SoundScript* sounds = nullptr;
  bl::AudioSource* off = nullptr;
  GearFixture() {
    off = engineSound->addComponent<bl::AudioSource>();
    sounds = bus->addComponent<SoundScript>();
    sounds->onSound = engineAudio;
    sounds->offSound = off;
    engineAudio->volume = 0.7f;
    engineAudio->pitch = 1.1f;
    start();
  }
};

TEST(SoundScript, TheGearDipSwapsLayersForATenthOfASecondAndGivesBothBack) {
  GearFixture f;
  f.sounds->ChangeGear();
  EXPECT_FLOAT_EQ(f.engineAudio->volume, 0);
  EXPECT_FLOAT_EQ(f.engineAudio->pitch, 0.9f);
  EXPECT_FLOAT_EQ(f.off->volume, 0.4f);
  f.sounds->ChangeGear();  // within the dip: ignored
  EXPECT_FLOAT_EQ(f.engineAudio->pitch, 0.9f);
  f.step(6);
  EXPECT_FALSE(f.sounds->isChangingGear());
  EXPECT_FLOAT_EQ(f.off->volume, 0);
  EXPECT_FLOAT_EQ(f.off->pitch, 1.2f);
  // Gear after gear, the on layer comes back as loud and as high as it was.
  for (int i = 0; i < 3; ++i) {
    f.sounds->ChangeGear();
    f.step(6);
  }
  EXPECT_FLOAT_EQ(f.engineAudio->volume, 0.7f);
  EXPECT_FLOAT_EQ(f.engineAudio->pitch, 1.1f);
}

TEST(SoundScript, ABusSwitchedOffDuringTheDipIsNotLeftSilent) {
  GearFixture f;
  f.sounds->ChangeGear();
  f.bus->setActive(false);
  EXPECT_FALSE(f.sounds->isChangingGear());
  EXPECT_FLOAT_EQ(f.engineAudio->volume, 0.7f);
}

TEST(SoundScript, SoundEffectsOffSilenceTheBusSounds) {
  for (int sfx : {0, 1}) {
    SCOPED_TRACE(sfx);
    CarFixture f;
    const auto file =
        std::filesystem::temp_directory_path() / ("busline-engine-sound-" + std::to_string(sfx) + ".json");
    std::filesystem::remove(file);
    f.engine.addSystem<bl::StoreSystem>(f.engine, file);
    SavedProgress(f.engine).setSfx(sfx);
    bl::Object* skidSound = f.engine.createObject("Skid Sound AudioSource", &f.bus->transform(), true);
    f.sounds->setActive(true);
    f.bus->addComponent<SoundScript>();
    f.start();
    EXPECT_EQ(f.sounds->activeSelf(), sfx == 0);
    EXPECT_EQ(skidSound->activeSelf(), sfx == 0);
  }
}

}  // namespace
}  // namespace busline::test
