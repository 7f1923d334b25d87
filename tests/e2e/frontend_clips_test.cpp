// The mode screen's clip and the loading screen's level card in the real
// scenes: both read their pictures from the packaged streaming assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/run_executable.h"
#include "e2e/script_lines.h"

namespace {

using nlohmann::json;

// The scripts passed in have no quit line, so the run ends by its length, which must lie past the
// last sample. The status is checked with EXPECT because gtest's ASSERT macros cannot be used in a
// function that returns a value.
json clipsRun(const std::string& name, const std::string& scene, const std::string& script, double seconds) {
  const std::string data = e2e::tempPath("clips-" + name);
  // Values saved by an earlier run would otherwise carry over; a missing directory is no error
  // here.
  std::filesystem::remove_all(data);
  const std::string file = e2e::tempPath("clips-" + name + ".jsonl");
  e2e::writeFile(file, script);
  auto r = e2e::runBusline({"--headless", "--scene", scene, "--script", file, "--data-dir", data, "--seconds",
                            std::to_string(seconds), "--report", "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  return e2e::parseReport(r);
}

// Returns the first sample with this field whatever its path or time, so a script should sample a
// field just once.
json clipsSample(const json& report, const std::string& field) {
  for (const json& s : report["samples"]) {
    if (s["field"] == field) return s["value"];
  }
  // Records the failure without leaving the function, so a null still goes back to the caller's
  // own check.
  ADD_FAILURE() << "no sample of " << field;
  return nullptr;
}

TEST(FrontendClips, TheModeScreensClipLoadsItsTwelvePicturesAndRuns) {
  std::string s;
  s += e2e::sample(3.0, "Canvas/Easy/FreeMode", "VIdeoPlayerScript", "framesLoaded");
  s += e2e::sample(3.0, "Canvas/Easy/FreeMode", "VIdeoPlayerScript", "animFrameNum");
  const json report = clipsRun("mode", "ModeSelection", s, 3.2);
  EXPECT_EQ(report["errors"].size(), 0u) << report["errors"];
  EXPECT_EQ(clipsSample(report, "framesLoaded"), 12);
  EXPECT_GT(clipsSample(report, "animFrameNum"), 0) << "pictures are being shown 2.4 s in";
}

TEST(FrontendClips, TheLoadingScreenShowsTheChosenLevelsCard) {
  std::string s;
  s += e2e::click(1.0, "Canvas/Window/Strip/Level1");
  s += e2e::sample(3.0, "Canvas/Level Intro Card/Level Number", "Text", "text");
  s += e2e::sample(3.0, "Canvas/Level Intro Card/Pictures/Bg1", "RawImage", "texture");
  // The click at 1.0 opens the loading screen, which lasts 4 s, so the sample at 3.0 and the end
  // at 3.2 both fall before the level takes over.
  const json report = clipsRun("card", "LevelSelection", s, 3.2);
  EXPECT_EQ(report["errors"].size(), 0u) << report["errors"];
  EXPECT_EQ(report["scene"], "LoadingScene");
  EXPECT_EQ(clipsSample(report, "text"), "Level 1");
  EXPECT_FALSE(clipsSample(report, "texture").is_null()) << "a picture arrived from the streaming assets";
}

}  // namespace
