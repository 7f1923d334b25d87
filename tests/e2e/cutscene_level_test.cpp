// Level 2 opens with a cut-scene over the city (two approach paths of 6 s):
// skipped, the objective opens at once; watched, it opens after the paths.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "run_executable.h"
#include "script_lines.h"

namespace busline {
namespace {

using e2e::sample;
using json = nlohmann::json;

const char* const kCutsceneDialog = "Canvas/ObjectiveDialog";
const char* const kCutsceneSetUp = "Cut Scene";
// Skip sits under the set-up object, so switching the set-up off hides it too; the samples still
// read each object's own flag.
const char* const kCutsceneSkip = "Cut Scene/Canvas/Skip";

json cutsceneRun(const std::string& name, const std::string& script) {
  return e2e::runLevelScript("cutscene-" + name, 2, script);
}

std::string cutsceneActive(double t, const std::string& path) {
  return sample(t, path, "Object", "activeSelf");
}

TEST(CutsceneLevel, SkipAtThreeSecondsOpensTheObjectiveAtOnce) {
  std::string script;
  // 2.0 lies before the button appears at 2.3 s, 2.9 just before the click at 3.0 and 3.05 just
  // after it, so each change is seen from both sides.
  for (double t : {2.0, 2.9, 3.05}) {
    script += cutsceneActive(t, kCutsceneDialog) + cutsceneActive(t, kCutsceneSkip) +
              cutsceneActive(t, kCutsceneSetUp);
    script += cutsceneActive(t, "CameraRig");
  }
  // Added after the samples for 3.05 although it happens earlier: the script is not in time order
  // here and relies on each line's own time.
  script += e2e::click(3.0, kCutsceneSkip);
  script += e2e::quit(3.5);
  const json report = cutsceneRun("skip", script);
  // The lookup goes by path, field and time, so the time must be one that the loop above sampled.
  EXPECT_EQ(e2e::sampleAt(report, kCutsceneSkip, "activeSelf", 2.0), false) << "shown after 2.3 s";
  EXPECT_EQ(e2e::sampleAt(report, kCutsceneSkip, "activeSelf", 2.9), true);
  EXPECT_EQ(e2e::sampleAt(report, kCutsceneDialog, "activeSelf", 2.9), false);
  EXPECT_EQ(e2e::sampleAt(report, "CameraRig", "activeSelf", 2.9), false) << "the flight has the screen";
  EXPECT_EQ(e2e::sampleAt(report, kCutsceneDialog, "activeSelf", 3.05), true);
  EXPECT_EQ(e2e::sampleAt(report, kCutsceneSetUp, "activeSelf", 3.05), false);
  EXPECT_EQ(e2e::sampleAt(report, "CameraRig", "activeSelf", 3.05), true);
}

TEST(CutsceneLevel, WatchedToItsEndTheObjectiveOpensAfterThePathsAndOkRestoresTheDrivingView) {
  // The first path starts 0.15 s after the first frame; two paths of 6 s, then 0.5 s.
  const double handOver = 0.15 + 12 + 0.5;
  std::string script;
  // The first path runs from 0.15 to 6.15 s and the second to 12.15 s, so 3.0 and 9.0 each fall
  // well inside one of them.
  script += sample(3.0, "Cut Scene/Scene Manager", "SplinePathManager", "currentPathNum");
  script += sample(9.0, "Cut Scene/Scene Manager", "SplinePathManager", "currentPathNum");
  // handOver is 12.65, so the last two samples fall at 12.55 and 12.75, 0.1 s either side of the
  // moment the dialog opens.
  for (double t : {3.0, handOver - 0.1, handOver + 0.1}) {
    script += cutsceneActive(t, kCutsceneDialog) + cutsceneActive(t, "Canvas/HUD");
  }
  script += cutsceneActive(handOver + 0.1, "CameraRig") + cutsceneActive(handOver + 0.1, kCutsceneSkip);
  // Calls the dialog's handler by name instead of clicking its button, over 3 s after the dialog
  // opened.
  script += e2e::message(16, kCutsceneDialog, "OkClicked");
  for (const char* path : {kCutsceneSetUp, "Canvas/HUD", "InputManager/Controls", "CameraRig"})
    script += cutsceneActive(16.1, path);
  script += e2e::quit(16.2);
  const json report = cutsceneRun("watched", script);
  // Paths count from 0, so 1 is the second.
  EXPECT_EQ(e2e::sampleAt(report, "Cut Scene/Scene Manager", "currentPathNum", 3.0), 0);
  EXPECT_EQ(e2e::sampleAt(report, "Cut Scene/Scene Manager", "currentPathNum", 9.0), 1);
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/HUD", "activeSelf", 3.0), false)
      << "no driving UI over the flight";
  EXPECT_EQ(e2e::sampleAt(report, kCutsceneDialog, "activeSelf", 3.0), false);
  EXPECT_EQ(e2e::sampleAt(report, kCutsceneDialog, "activeSelf", handOver - 0.1), false);
  EXPECT_EQ(e2e::sampleAt(report, kCutsceneDialog, "activeSelf", handOver + 0.1), true);
  EXPECT_EQ(e2e::sampleAt(report, "CameraRig", "activeSelf", handOver + 0.1), true);
  EXPECT_EQ(e2e::sampleAt(report, kCutsceneSkip, "activeSelf", handOver + 0.1), false);
  EXPECT_EQ(e2e::sampleAt(report, kCutsceneSetUp, "activeSelf", 16.1), false);
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/HUD", "activeSelf", 16.1), true);
  EXPECT_EQ(e2e::sampleAt(report, "InputManager/Controls", "activeSelf", 16.1), true);
  EXPECT_EQ(e2e::sampleAt(report, "CameraRig", "activeSelf", 16.1), true);
}

}  // namespace
}  // namespace busline
