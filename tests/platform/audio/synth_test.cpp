/*
 * Examines synthesized clips as plain sample data, without an engine or a sound device. The list
 * of game sounds drives the checks on names, level and clean edges. Loops are left out of the edge
 * check and instead must join end to start without a jump. The last test asks for the same sound
 * twice and expects equal samples.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/synth.h"

namespace bl {
namespace {

// The names the game's data refers to ("clip:horn").
const std::vector<std::string> kGameSounds{"engine", "horn",          "click",      "checkpoint", "bump",
                                           "crash",  "skid",          "explosion",  "gunshot",    "siren",
                                           "tick",   "coin",          "typewriter", "door",       "fuelpump",
                                           "star",   "levelcomplete", "fail",       "swoosh",     "shutter",
                                           "music"};
const std::vector<std::string> kLoops{"engine", "skid", "siren", "fuelpump", "music"};

TEST(Synth, MakesEverySoundOfTheGame) {
  std::vector<std::string> names = synthesizedClipNames();
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = kGameSounds;
  std::sort(expected.begin(), expected.end());
  // Both lists are sorted, so order is free, but a sound added or dropped on one side only fails
  // here.
  EXPECT_EQ(names, expected);
  for (const std::string& loop : kLoops) EXPECT_TRUE(isSynthesizedLoop(loop)) << loop;
  EXPECT_FALSE(isSynthesizedLoop("horn"));
  EXPECT_FALSE(synthesizeClip("no such sound"));
}

TEST(Synth, EverySoundIsAudibleUnclippedAndStartsAndEndsCleanly) {
  for (const std::string& name : kGameSounds) {
    SCOPED_TRACE(name);
    auto clip = synthesizeClip(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->sampleRate, kSynthSampleRate);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_GE(clip->length(), 0.05f);
    EXPECT_LE(clip->length(), 16.0f);

    const std::vector<int16_t>& s = clip->samples();
    int peak = 0;
    double sum = 0;
    for (int16_t x : s) {
      // Widening to int leaves room for the magnitude of -32768, which 16 bits cannot hold.
      peak = std::max(peak, std::abs(static_cast<int>(x)));
      sum += static_cast<double>(x) * x;
    }
    EXPECT_LT(peak, 32767 * 0.95) << "clips or nearly clips";
    EXPECT_GT(std::sqrt(sum / s.size()), 1000) << "too quiet to hear";
    // A loop may start and end at any level, because its last sample runs on into its first.
    if (!isSynthesizedLoop(name)) {
      EXPECT_LT(std::abs(s.front()), 300) << "starts with a click";
      EXPECT_LT(std::abs(s.back()), 300) << "ends with a click";
    }
  }
}

TEST(Synth, LoopsJoinWithoutASeam) {
  for (const std::string& name : kLoops) {
    SCOPED_TRACE(name);
    auto clip = synthesizeClip(name);
    ASSERT_TRUE(clip);
    const std::vector<int16_t>& s = clip->samples();
    // The step from the last sample back to the first must look like any other step.
    std::vector<int> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    // The 99th percentile rather than the maximum, so a few rare big jumps cannot excuse a bad
    // seam. With 1000 steps this is entry 990, and only the nine after it can be larger.
    const int typical = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::abs(s.front() - s.back()), typical);
    // ...and the level must not jump either: the last and first 10 ms are alike in loudness.
    const size_t w = kSynthSampleRate / 100;
    // Root mean square of the w samples starting at from. The clip must hold at least w samples,
    // or s.size() - w below would wrap round.
    auto level = [&](size_t from) {
      double sum = 0;
      for (size_t i = from; i < from + w; ++i) sum += static_cast<double>(s[i]) * s[i];
      return std::sqrt(sum / w);
    };
    // The closing level may be between half and one and a half times the opening one.
    EXPECT_NEAR(level(s.size() - w) / level(0), 1.0, 0.5);
  }
}

TEST(Synth, TheSameSoundEveryTime) {
  for (const char* name : {"explosion", "music"})
    EXPECT_EQ(synthesizeClip(name)->samples(), synthesizeClip(name)->samples());
}

}  // namespace
}  // namespace bl
