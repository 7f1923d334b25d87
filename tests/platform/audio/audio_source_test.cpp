/*
 * Drives AudioSource through scripted steps and checks the play state, pause state and position it
 * reports. The SourceStates tests run once per entry of outputCases, with the same expectations
 * whether or not sound comes out, so play state must not depend on a working device. Position
 * advances by engine frames, which runFor supplies, and each scripted case gets its own
 * AudioFixture. The AudioOutput tests then cover what is logged when there is no output or no
 * clip, and that two engines keep their sound apart.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "platform/audio/audio_system.h"

namespace bl {
namespace {

using namespace audio_test;

enum class Act {
  Play,
  Pause,
  UnPause,
  Stop,
  Disable,
  Enable,
  Deactivate,
  Activate,
  Run,
  PauseAll,
  ResumeAll,
  TimeScale
};

// One action and the state expected right after it. A row that stops early falls back to the
// defaults, so {A::Enable, 0, false} also expects "not paused" and leaves the position unchecked.
struct Step {
  Act act;
  float arg = 0;  // seconds for Run, the scale for TimeScale
  bool playing = false;
  bool paused = false;
  float time = -1;  // s into the clip; -1: not checked
};

// The settings are applied before the first step. With playOnAwake set, the source is already
// playing when the steps begin, which is why that case can open with Run.
struct TransitionCase {
  const char* name;
  bool loop;
  float pitch;
  bool playOnAwake;
  std::vector<Step> steps;
};

// Every case uses a one-second clip.
std::vector<TransitionCase> transitionCases() {
  using A = Act;
  // Run lengths are whole numbers of 1/60 s frames, such as 0.45 s for 27 frames. runFor rounds to
  // whole frames, so another length could miss the expected position by up to half a frame, about
  // 0.008 s, far more than the 0.001 s allowed. Expected positions are clip time, not elapsed
  // time: 0.45 s at pitch 2 gives 0.9, and 1.25 s of a looping one-second clip gives 0.25.
  return {
      {"play then stop",
       false,
       1,
       false,
       {{A::Play, 0, true, false, 0}, {A::Run, 0.25f, true, false, 0.25f}, {A::Stop, 0, false, false, 0}}},
      {"pause freezes the position, unpause goes on",
       false,
       1,
       false,
       {{A::Play, 0, true},
        {A::Run, 0.25f, true, false, 0.25f},
        {A::Pause, 0, false, true, 0.25f},
        {A::Run, 0.5f, false, true, 0.25f},
        {A::UnPause, 0, true, false, 0.25f},
        {A::Run, 0.25f, true, false, 0.5f}}},
      {"a clip that does not loop stops at its end",
       false,
       1,
       false,
       {{A::Play, 0, true}, {A::Run, 0.9f, true, false, 0.9f}, {A::Run, 0.2f, false, false, 0}}},
      {"a looping clip wraps round",
       true,
       1,
       false,
       {{A::Play, 0, true}, {A::Run, 1.25f, true, false, 0.25f}}},
      {"pitch 2 plays twice as fast",
       false,
       2,
       false,
       {{A::Play, 0, true}, {A::Run, 0.45f, true, false, 0.9f}, {A::Run, 0.1f, false}}},
      {"pitch 0.5 plays half as fast",
       false,
       0.5f,
       false,
       {{A::Play, 0, true}, {A::Run, 1.5f, true, false, 0.75f}, {A::Run, 0.6f, false}}},
      {"play while playing restarts",
       false,
       1,
       false,
       {{A::Play, 0, true}, {A::Run, 0.5f, true, false, 0.5f}, {A::Play, 0, true, false, 0}}},
      {"play while paused restarts",
       false,
       1,
       false,
       {{A::Play, 0, true}, {A::Run, 0.5f, true}, {A::Pause, 0, false, true}, {A::Play, 0, true, false, 0}}},
      {"stop while paused, then unpause does nothing",
       false,
       1,
       false,
       {{A::Play, 0, true},
        {A::Pause, 0, false, true},
        {A::Stop, 0, false, false, 0},
        {A::UnPause, 0, false}}},
      {"unpause without a pause does nothing",
       false,
       1,
       false,
       {{A::UnPause, 0, false}, {A::Run, 0.1f, false}}},
      {"disabling stops; enabling does not replay without play on awake",
       true,
       1,
       false,
       {{A::Play, 0, true}, {A::Run, 0.25f, true}, {A::Disable, 0, false, false, 0}, {A::Enable, 0, false}}},
      {"play on awake plays each time the source is enabled",
       true,
       1,
       true,
       {{A::Run, 0.5f, true, false, 0.5f}, {A::Disable, 0, false}, {A::Enable, 0, true, false, 0}}},
      {"deactivating the object stops a paused source",
       false,
       1,
       false,
       {{A::Play, 0, true},
        {A::Pause, 0, false, true},
        {A::Deactivate, 0, false, false},
        {A::Activate, 0, false}}},
      {"play on a disabled source is refused",
       false,
       1,
       false,
       {{A::Disable, 0, false}, {A::Play, 0, false}, {A::Enable, 0, false}}},
      {"the global pause keeps sources playing but holds their position",
       false,
       1,
       false,
       {{A::Play, 0, true},
        {A::Run, 0.25f, true, false, 0.25f},
        {A::PauseAll, 0, true, false, 0.25f},
        {A::Run, 0.5f, true, false, 0.25f},
        {A::ResumeAll, 0, true, false, 0.25f},
        {A::Run, 0.25f, true, false, 0.5f}}},
      {"a source started during the global pause waits for the resume",
       false,
       1,
       false,
       {{A::PauseAll, 0, false},
        {A::Play, 0, true, false, 0},
        {A::Run, 0.5f, true, false, 0},
        {A::ResumeAll, 0, true},
        {A::Run, 0.25f, true, false, 0.25f}}},
      {"a source paused before the global pause stays paused after it",
       false,
       1,
       false,
       {{A::Play, 0, true},
        {A::Pause, 0, false, true},
        {A::PauseAll, 0, false, true},
        {A::ResumeAll, 0, false, true},
        {A::Run, 0.25f, false, true, 0}}},
      {"sound runs in real time whatever the game's time scale",
       false,
       1,
       false,
       {{A::TimeScale, 0.1f}, {A::Play, 0, true}, {A::Run, 0.5f, true, false, 0.5f}}},
  };
}

// heard is what hasOutput() must report for these settings; the source's own state is expected to
// be the same either way.
struct OutputCase {
  const char* name;
  AudioSettings settings;
  bool heard;
};

std::vector<OutputCase> outputCases() {
  AudioSettings silent;
  silent.output = AudioSettings::Output::Silent;
  AudioSettings missing;
  missing.deviceName = "no such sound device";
  AudioSettings nullDevice;  // the default device: OpenAL's null backend under the tests
  return {{"loopback", loopbackSettings(), true},
          {"device", nullDevice, true},
          {"headless", silent, false},
          {"missing device", missing, false}};
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OutputCase. Failure messages then show the name instead of the raw bytes of the struct.
void PrintTo(const OutputCase& c, std::ostream* os) {
  *os << c.name;
}

class SourceStates : public ::testing::TestWithParam<OutputCase> {};

TEST_P(SourceStates, FollowEveryTransitionTheSameWithOrWithoutOutput) {
  for (const TransitionCase& c : transitionCases()) {
    SCOPED_TRACE(c.name);
    // A new fixture per case keeps a play position, a time scale or a global pause from leaking
    // into the next case.
    AudioFixture f(GetParam().settings);
    ASSERT_EQ(f.audio().hasOutput(), GetParam().heard);
    f.source->clip = sineClip(440, 1.0f);
    f.source->loop = c.loop;
    f.source->pitch = c.pitch;
    f.source->playOnAwake = c.playOnAwake;
    // The fixture added the source with playOnAwake off, so setting the flag now starts nothing by
    // itself. Disabling and enabling gives the source the enable that the flag acts on.
    if (c.playOnAwake) {
      f.source->setEnabled(false);
      f.source->setEnabled(true);
    }
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      SCOPED_TRACE("step " + std::to_string(i));
      switch (s.act) {
        case Act::Play:
          f.source->play();
          break;
        case Act::Pause:
          f.source->pause();
          break;
        case Act::UnPause:
          f.source->unPause();
          break;
        case Act::Stop:
          f.source->stop();
          break;
        case Act::Disable:
          f.source->setEnabled(false);
          break;
        case Act::Enable:
          f.source->setEnabled(true);
          break;
        case Act::Deactivate:
          f.object->setActive(false);
          break;
        case Act::Activate:
          f.object->setActive(true);
          break;
        case Act::Run:
          runFor(f.engine, s.arg);
          break;
        case Act::PauseAll:
          f.audio().setPaused(true);
          break;
        case Act::ResumeAll:
          f.audio().setPaused(false);
          break;
        case Act::TimeScale:
          f.engine.time().setTimeScale(s.arg);
          // This continues the step loop rather than leaving the switch, so a TimeScale step skips
          // the state checks below.
          continue;
      }
      EXPECT_EQ(f.source->isPlaying(), s.playing);
      EXPECT_EQ(f.source->isPaused(), s.paused);
      if (s.time >= 0) {
        EXPECT_NEAR(f.source->time(), s.time, 1e-3);
      }
    }
  }
}

TEST_P(SourceStates, OneShotsOverlapAndEndOnTheirOwn) {
  AudioFixture f(GetParam().settings);
  auto shortClip = sineClip(660, 0.2f);
  auto longClip = sineClip(330, 0.5f);
  f.source->playOneShot(shortClip);
  f.source->playOneShot(longClip, 0.5f);
  f.source->playOneShot(shortClip);
  EXPECT_EQ(f.source->oneShotCount(), 3);
  // No clip is set on this source, so one-shots alone are enough to make it count as playing.
  EXPECT_TRUE(f.source->isPlaying());
  // After 0.3 s both 0.2 s shots are over and the 0.5 s one has 0.2 s left. The 0.5 s spent paused
  // below must not use that up, while the final 0.25 s does.
  runFor(f.engine, 0.3);
  EXPECT_EQ(f.source->oneShotCount(), 1);
  EXPECT_TRUE(f.source->isPlaying());
  f.source->pause();
  EXPECT_FALSE(f.source->isPlaying());
  runFor(f.engine, 0.5);
  f.source->unPause();
  EXPECT_TRUE(f.source->isPlaying());
  runFor(f.engine, 0.25);
  EXPECT_FALSE(f.source->isPlaying());
  EXPECT_EQ(f.source->oneShotCount(), 0);
}

// The clip loops and the one-shot lasts a full second, so neither could have ended without the
// call to stop().
TEST_P(SourceStates, StopEndsOneShotsAndTheClip) {
  AudioFixture f(GetParam().settings);
  f.source->clip = sineClip(440, 1.0f);
  f.source->loop = true;
  f.source->play();
  f.source->playOneShot(sineClip(660, 1.0f));
  f.source->stop();
  EXPECT_FALSE(f.source->isPlaying());
  EXPECT_EQ(f.source->oneShotCount(), 0);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique,
// so "missing device" becomes "missing_device".
INSTANTIATE_TEST_SUITE_P(Outputs, SourceStates, ::testing::ValuesIn(outputCases()), [](const auto& info) {
  std::string n = info.param.name;
  // The cast matters because isalnum is undefined for negative values, which a plain char can
  // hold.
  for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return n;
});

TEST(AudioOutput, AMissingDeviceRunsSilentAndSaysSoOnce) {
  AudioSettings settings;
  settings.deviceName = "no such sound device";
  AudioFixture f(settings);
  f.source->clip = sineClip(440, 1.0f);
  f.source->play();
  runFor(f.engine, 0.5);
  // Pausing and resuming touches the output again after half a second of frames, giving a repeated
  // note the chance to show up in the count.
  f.audio().setPaused(true);
  f.audio().setPaused(false);
  int silentNotes = 0;
  for (const LogEntry& e : f.engine.log().entries()) {
    if (e.text.find("runs silent") != std::string::npos) {
      ++silentNotes;
      EXPECT_EQ(e.level, LogLevel::Warning);
      EXPECT_NE(e.text.find("no such sound device"), std::string::npos) << e.text;
    }
  }
  EXPECT_EQ(silentNotes, 1);
  EXPECT_FALSE(f.audio().hasOutput());
  // Half of the one-second clip has run, so a source without a device must still be playing here.
  EXPECT_TRUE(f.source->isPlaying());
}

TEST(AudioOutput, HeadlessSaysOnceThatItRunsSilentWithoutWarning) {
  Engine engine;
  std::vector<std::pair<LogLevel, std::string>> lines;
  engine.log().setSink([&](LogLevel level, const std::string& text) { lines.emplace_back(level, text); });
  AudioSettings settings;
  settings.output = AudioSettings::Output::Silent;
  registerAudioModule(engine, settings);
  runFor(engine, 0.1);
  // The sink collects all lines logged from here on, so this also fails if any other message
  // appears during registration or the six frames.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].first, LogLevel::Info);
  EXPECT_NE(lines[0].second.find("runs silent"), std::string::npos);
}

TEST(AudioOutput, PlayingWithoutAClipIsReportedNotCrashed) {
  AudioFixture f(loopbackSettings());
  f.source->play();
  f.source->playOneShot(nullptr);
  EXPECT_FALSE(f.source->isPlaying());
  // One warning for play() without a clip and one for the null one-shot. The last must name the
  // object, which the fixture calls Speaker.
  ASSERT_EQ(f.engine.log().count(LogLevel::Warning), 2);
  EXPECT_NE(f.engine.log().entries().back().text.find("'Speaker'"), std::string::npos);
}

TEST(AudioOutput, TwoEnginesWithOutputDoNotDisturbEachOther) {
  AudioFixture a(loopbackSettings());
  AudioFixture b(loopbackSettings());
  a.source->clip = sineClip(440, 1.0f);
  a.source->loop = true;
  a.source->play();
  b.source->clip = sineClip(440, 1.0f);
  b.source->play();
  b.source->stop();
  // Only the first engine runs a frame. The second was started and then stopped, so its mixer must
  // be silent while the first one, playing the same tone, is still heard.
  a.engine.runFrame(kFrame);
  EXPECT_GT(rms(a.audio().renderLoopback(4410)), 0.1);
  EXPECT_LT(rms(b.audio().renderLoopback(4410)), 1e-4);
}

}  // namespace
}  // namespace bl
