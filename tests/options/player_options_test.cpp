// The player's options: what each reads when never saved, how values outside
// an option's range are kept in it, that they persist under their own keys
// beside the older ones, and how the steering options shape the steering.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "level/level_fixture.h"
#include "options/player_options.h"
#include "options/steer_tuning.h"
#include "platform/storage/key_value_store.h"

namespace busline {
namespace {

TEST(PlayerOptions, AbsentKeysReadAsTheirDefaultsAndTheOlderKeysAreUntouched) {
  struct Case {
    Option option;
    int absent;
  };
  const Case cases[] = {{Option::SteerSensitivity, 100},
                        {Option::SteerDeadZone, 0},
                        {Option::TiltSensitivity, 100},
                        {Option::TiltCentre, 0},
                        {Option::GamePad, 1},
                        {Option::ReducedShake, 0},
                        {Option::LargeText, 0},
                        {Option::ColourBlindPalette, 0},
                        {Option::FrameCap30, 0},
                        {Option::Ghost, 1},
                        {Option::NavAid, 1}};
  test::LevelFixture f;
  const PlayerOptions options(f.engine);
  for (const Case& c : cases) EXPECT_EQ(options.get(c.option), c.absent) << optionInfo(c.option).key;

  // Every option has a key of its own, and none is one the game saved before.
  const std::set<std::string> older = {"Sfx",        "Mfx",
                                       "Controls",   "Car",
                                       "Money",      "Unlocked Levels",
                                       "Medals",     "DidRate",
                                       "RateCount",  "FirstTimeGamePlayAd",
                                       "First show", "For First Time",
                                       "Img Num"};
  std::set<std::string> keys;
  for (const OptionInfo& info : optionTable()) {
    EXPECT_EQ(older.count(info.key), 0u) << info.key;
    EXPECT_TRUE(keys.insert(info.key).second) << info.key << " twice";
  }
}

TEST(PlayerOptions, ValuesAreKeptInRangeWhenWrittenAndWhenReadFromADamagedSave) {
  struct Case {
    Option option;
    int written, kept;
  };
  const Case cases[] = {{Option::SteerSensitivity, 150, 150},
                        {Option::SteerSensitivity, 900, 200},
                        {Option::SteerSensitivity, -5, 50},
                        {Option::SteerDeadZone, 60, 40},
                        {Option::TiltCentre, -3000, -1000},
                        {Option::Ghost, 7, 1},
                        {Option::NavAid, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(optionInfo(c.option).key) + " = " + std::to_string(c.written));
    test::LevelFixture f;
    PlayerOptions options(f.engine);
    EXPECT_EQ(options.set(c.option, c.written), c.kept);
    EXPECT_EQ(bl::savedProgress(f.engine)->getInt(optionInfo(c.option).key), c.kept);

    // An edited or damaged file holds the raw number: it reads inside the range, with a warning.
    bl::savedProgress(f.engine)->setInt(optionInfo(c.option).key, c.written);
    f.engine.log().clear();
    EXPECT_EQ(options.get(c.option), c.kept);
    const bool warned = f.engine.log().count(bl::LogLevel::Warning) > 0;
    EXPECT_EQ(warned, c.written != c.kept);
  }
}

TEST(PlayerOptions, SavedValuesSurviveARestart) {
  test::ScratchFolder folder;
  const auto file = folder.path() / "progress.json";
  {
    bl::Engine engine;
    engine.addSystem<bl::StoreSystem>(engine, file);
    PlayerOptions options(engine);
    options.set(Option::SteerDeadZone, 15);
    options.set(Option::Ghost, 0);
    options.setTiltCentre(0.25f);
    bl::savedProgress(engine)->saveIfChanged();
  }
  bl::Engine engine;
  engine.addSystem<bl::StoreSystem>(engine, file);
  const PlayerOptions options(engine);
  EXPECT_EQ(options.get(Option::SteerDeadZone), 15);
  EXPECT_FALSE(options.on(Option::Ghost));
  EXPECT_FLOAT_EQ(options.tiltCentre(), 0.25f);
}

TEST(PlayerOptions, NudgeFlipsSwitchesAndStepsAmountsWithinTheirRange) {
  test::LevelFixture f;
  PlayerOptions options(f.engine);
  EXPECT_EQ(options.nudge(Option::Ghost, 1), 0);
  EXPECT_EQ(options.nudge(Option::Ghost, -1), 1) << "a switch flips whichever button is pressed";
  EXPECT_EQ(options.nudge(Option::SteerSensitivity, 1), 110);
  for (int i = 0; i < 20; ++i) options.nudge(Option::SteerSensitivity, 1);
  EXPECT_EQ(options.get(Option::SteerSensitivity), 200);
  EXPECT_EQ(options.nudge(Option::SteerDeadZone, -1), 0);

  // A sensor that reads no number must not become the centre.
  options.setTiltCentre(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(options.get(Option::TiltCentre), 0);
  options.setTiltCentre(-3);
  EXPECT_EQ(options.get(Option::TiltCentre), -1000);
}

TEST(SteerTuning, TouchSteeringLosesItsDeadZoneAndScalesTheRest) {
  struct Case {
    float sensitivity, deadZone, in, out;
  };
  const Case cases[] = {
      {1, 0, 0.5f, 0.5f},                           // the defaults change nothing
      {1, 0, -1, -1},       {1, 0.2f, 0.1f, 0},     // inside the dead zone: straight on
      {1, 0.2f, -0.2f, 0},  {1, 0.2f, 0.6f, 0.5f},  // the rest is stretched back to full travel
      {1, 0.2f, -1, -1},                            // full deflection still steers fully
      {2, 0, 0.3f, 0.6f},   {2, 0, 0.8f, 1},        // never past full lock
      {0.5f, 0, -1, -0.5f}, {1.5f, 0.2f, 0.6f, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("sensitivity " + std::to_string(c.sensitivity) + ", dead zone " +
                 std::to_string(c.deadZone) + ", in " + std::to_string(c.in));
    const SteerTuning tuning{c.sensitivity, c.deadZone, 1, 0};
    EXPECT_NEAR(shapeTouchSteering(c.in, tuning), c.out, 1e-5f);
  }
  EXPECT_EQ(shapeTouchSteering(std::numeric_limits<float>::quiet_NaN(), {}), 0);
}

TEST(SteerTuning, TiltIsReadFromTheCalibratedCentreWithItsSensitivity) {
  struct Case {
    float sensitivity, centre, accelerationX, out;
  };
  const Case cases[] = {
      {1, 0, 0.3f, 0.3f},       {1, 0.3f, 0.3f, 0},  // held at the calibrated tilt: straight on
      {1, 0.3f, 0.1f, -0.2f},   {2, 0.3f, 0.5f, 0.4f}, {2, 0, 0.9f, 1},  // clamped to full lock
      {0.5f, -0.2f, -1, -0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("centre " + std::to_string(c.centre) + ", x " + std::to_string(c.accelerationX));
    EXPECT_NEAR(tiltToSteering(c.accelerationX, {1, 0, c.sensitivity, c.centre}), c.out, 1e-5f);
  }
  EXPECT_EQ(tiltToSteering(std::numeric_limits<float>::infinity(), {}), 0);
}

}  // namespace
}  // namespace busline
