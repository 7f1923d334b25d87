// The runner as a tester uses it: options that take effect for one run only,
// the unscaled clock of scripts, what samples and the report show, and runs
// that failed ending with a failure status.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "e2e/run_executable.h"
#include "e2e/script_lines.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

using e2e::key;
using e2e::line;
using e2e::message;
using e2e::parseReport;
using e2e::sample;

// Runs the game with the script written to a file and returns its report. "--report -" sends the
// report to standard output, where parseReport picks it up. A status other than the expected one
// fails the test but does not stop it, and the error output is shown.
json runScript(const std::string& name, const std::string& script, std::vector<std::string> args, int status = 0) {
  const std::string file = e2e::tempPath(name + ".jsonl");
  e2e::writeFile(file, script);
  args.insert(args.end(), {"--script", file, "--report", "-"});
  auto r = e2e::runBusline(args);
  EXPECT_EQ(r.status, status) << r.err;
  return parseReport(r);
}

// Finds a sample by its place in the script: samples taken at the same time are reported in the
// order they were written. A missing one fails the test and yields null, so the checks after it
// fail too instead of reading past the end.
const json& sampleAt(const json& report, size_t i) {
  // Static because the function returns a reference, which must outlive the call.
  static const json none;
  if (i >= report["samples"].size()) {
    ADD_FAILURE() << "no sample " << i << " in " << report["samples"].dump(2);
    return none;
  }
  return report["samples"][i]["value"];
}

// Three runs: one with everything overridden, one on a small device with drawing on, and one more
// in the first run's data folder without overrides, which must find nothing left behind.
TEST(RunOptions, BusLevelModeAndMemoryTakeEffectForThisRunOnly) {
  const std::string data = e2e::tempPath("options-data");
  // The driven bus leaves its holder for the scene's roots: only it is found at its name alone.
  std::string script = sample(0.5, "Bus3", "Object", "activeInHierarchy");
  json report = runScript("options", script,
                          {"--headless", "--scene", "DriveTest", "--bus", "3", "--level", "5", "--mode", "pro",
                           "--device-memory-mb", "512", "--data-dir", data});
  EXPECT_EQ(sampleAt(report, 0), true);
  EXPECT_EQ(report["state"]["levelNum"], 5);
  EXPECT_EQ(report["state"]["easyModeSelected"], false);
  EXPECT_EQ(report["device"]["totalMemoryMb"], 512);
  // The option counts buses from 1 and the stored choice from 0, so --bus 3 shows up as 2.
  EXPECT_EQ(report["runOverrides"]["Car"], 2);
  // The override is listed in the report but must not reach the save, or the player's own choice
  // would be lost.
  EXPECT_FALSE(report["savedKeys"].contains("Car")) << report["savedKeys"].dump();

  // A small device gets the low drawing quality.
  auto small = e2e::runBusline({"--headless", "--render", "--scene", "Sandbox", "--seconds", "0.1", "--device-memory-mb",
                                "512", "--report", "-"});
  EXPECT_EQ(small.status, 0) << small.err;
  // Needs --render and a scene that draws, so this is a run of its own and not part of the one
  // above.
  EXPECT_EQ(parseReport(small)["qualityTier"], "low");

  // The next run in the same data folder drives the player's own choice again.
  report = runScript("options-after", sample(0.5, "Bus1", "Object", "activeInHierarchy"),
                     {"--headless", "--scene", "DriveTest", "--data-dir", data});
  // With the same data folder and no options, bus 1, level 1 and easy mode are back. A leaked
  // override would show as Bus3, level 5 or pro mode.
  EXPECT_EQ(sampleAt(report, 0), true);
  EXPECT_EQ(report["state"]["levelNum"], 1);
  EXPECT_EQ(report["state"]["easyModeSelected"], true);
}

// Reads one value of each kind through scripts: vectors come back as arrays of three numbers, and
// flags, numbers, sprites and texts as plain JSON values.
TEST(RunOptions, SamplesReadPosesBodiesCamerasSoundsAndWidgets) {
  // The throttle is held from 0.2 s, so the bus is moving when all eight samples are taken at 2 s.
  // The indices used below, 0 to 7, follow the order of this chain; a sample put in the middle
  // shifts the later ones.
  std::string drive = key(0.2, "up", "down") + sample(2, "Bus1", "Transform", "position") +
                      sample(2, "Bus1", "Transform", "rotation") + sample(2, "Bus1", "Transform", "localPosition") +
                      sample(2, "Bus1", "RigidBody", "velocity") + sample(2, "Bus1", "RigidBody", "angularVelocity") +
                      sample(2, "Bus1", "RigidBody", "isKinematic") +
                      sample(2, "CameraRig/Main Camera", "Camera", "enabled") +
                      sample(2, "Sfx", "AudioSource", "isPlaying") + line(2.1, "\"do\": \"quit\"");
  json report = runScript("samples-drive", drive, {"--headless", "--scene", "DriveTest"});
  const json& position = sampleAt(report, 0);
  ASSERT_TRUE(position.is_array() && position.size() == 3) << position;
  EXPECT_EQ(sampleAt(report, 2), position);  // a root: local is world
  const json& rotation = sampleAt(report, 1);
  ASSERT_TRUE(rotation.is_array() && rotation.size() == 3) << rotation;
  // Angles are reported in the range from 0 up to but not including 360, so a slight tilt the
  // other way reads as 359 and something, never as a negative number.
  for (const json& angle : rotation) EXPECT_TRUE(angle >= 0 && angle < 360) << rotation;
  const json& velocity = sampleAt(report, 3);
  ASSERT_TRUE(velocity.is_array() && velocity.size() == 3) << velocity;
  // Length of the whole velocity vector, so the check holds whichever way the bus faces.
  double speed = std::hypot(velocity[0].get<double>(), velocity[1].get<double>(), velocity[2].get<double>());
  EXPECT_GT(speed, 1.0) << "the bus should be moving after two seconds on the throttle";
  EXPECT_TRUE(sampleAt(report, 4).is_array());
  EXPECT_EQ(sampleAt(report, 5), false);
  EXPECT_EQ(sampleAt(report, 6), true);
  EXPECT_EQ(sampleAt(report, 7), false);  // no click has sounded

  std::string widgets = sample(0.2, "Canvas/Images/Fill Horizontal/Fill Horizontal Amount", "Image", "fillAmount") +
                        sample(0.2, "Canvas/Images/Fill Horizontal/Fill Horizontal Amount", "Image", "sprite") +
                        sample(0.2, "Canvas/Texts/Coins", "Text", "text") + line(0.3, "\"do\": \"quit\"");
  report = runScript("samples-widgets", widgets, {"--headless", "--scene", "UiGallery"});
  // The fill amount is a float, and 0.65 has no exact float value, hence the tolerance.
  EXPECT_NEAR(sampleAt(report, 0).get<double>(), 0.65, 1e-6);
  EXPECT_EQ(sampleAt(report, 1), "sprite:fillerBar");
  EXPECT_TRUE(sampleAt(report, 2).is_string());
}

// Switches slow motion on half a second into the run and compares the two clocks at the sample and
// at the end.
TEST(RunOptions, ScriptTimesAndSecondsRunOnTheUnscaledClock) {
  // Slow motion scales game time to a tenth; the script and the run's length do not slow down with it.
  std::string script = key(0.5, "t", "down") + key(0.6, "t", "up") + sample(1.5, "Bus1", "Object", "name");
  json report = runScript("slow", script, {"--headless", "--scene", "DriveTest", "--seconds", "2"});
  EXPECT_DOUBLE_EQ(report["samples"][0]["t"].get<double>(), 1.5);
  // From 0.5 s to the sample at 1.5 s, one real second passes as 0.1 s of game time: 0.5 + 0.1 =
  // 0.6. The tolerance covers the frame in which the key takes effect.
  EXPECT_NEAR(report["samples"][0]["gameTime"].get<double>(), 0.5 + 0.1, 0.02);
  EXPECT_NEAR(report["runTime"].get<double>(), 2.0, 1e-9);
  // At the end, 1.5 s have passed slowed down to 0.15 s, so the game clock stands at 0.65 while
  // the run clock shows the full 2 s.
  EXPECT_NEAR(report["gameTime"].get<double>(), 0.5 + 0.15, 0.02);
  EXPECT_FLOAT_EQ(report["timeScale"].get<float>(), 0.1f);
  EXPECT_EQ(report["state"]["isSlowMotion"], true);
}

// Pins down how script times map to frames, with times that fall on a frame's start and times that
// fall between two.
TEST(RunOptions, AnActionRunsInTheFirstFrameThatStartsAtOrAfterItsTime) {
  struct Case {
    double t;
    const char* fixedDt;
    int frame;  // the frame before which the action runs
  };
  // Frame n starts at n times the step. At a sixtieth of a second, 0.04 lies between frame 2
  // (0.033) and frame 3 (0.05), so it waits for frame 3, and 0.05 belongs to frame 3 as well. With
  // steps of 0.1, 0.7 is frame 7 and 0.71 waits for frame 8. The exact multiples make sure that
  // rounding in the clock does not push an action one frame late.
  const Case cases[] = {{0.04, "0.0166666666666667", 3}, {0.05, "0.0166666666666667", 3},
                        {0.1, "0.0166666666666667", 6},  {0.09, "0.03", 3},
                        {0.7, "0.1", 7},                 {0.71, "0.1", 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    json report = runScript("timing", sample(c.t, "Sun", "Object", "name") + line(c.t, "\"do\": \"quit\""),
                            {"--headless", "--scene", "Sandbox", "--fixed-dt", c.fixedDt});
    // The quit stops the run before its frame is played, so the number of frames played equals
    // that frame's index: frames 0, 1 and 2 make 3.
    EXPECT_EQ(report["frames"], c.frame);
  }
}

// Each bad command line must end with status 2, apart from the 1 of a run that failed, and with a
// message naming the option or path at fault.
TEST(RunOptions, RefusalsNameWhatIsWrongWithStatusTwo) {
  const std::string big = e2e::tempPath("big.jsonl");
  e2e::writeFile(big, "");
  // Sets the length without writing any data. 17 MB is just over the limit of 16.
  fs::resize_file(big, 17u * 1024 * 1024);
  const std::string folder = e2e::tempPath("a-folder");
  fs::create_directories(folder);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The folder serves twice, as a script and as a screenshot target. /dev/zero never ends, so it
  // has to be refused for what it is, before any attempt to read it whole or to measure it.
  const std::vector<Case> cases = {
      {{"--headless", "--bus", "7"}, "--bus 7 is out of range (buses 1 to 6)"},
      {{"--headless", "--level", "14"}, "--level 14 is out of range (levels 1 to 13)"},
      {{"--headless", "--bench", "autopilot", "--autopilot"}, "--autopilot cannot take effect with --bench"},
      {{"--headless", "--script", folder}, "is not a regular file"},
      {{"--headless", "--script", "/dev/zero"}, "is not a regular file"},
      {{"--headless", "--script", big}, "is larger than 16 MB"},
      {{"--headless", "--screenshot", "x.png@1"}, "needs --render"},
      {{"--headless", "--render", "--screenshot", "/no/such/folder/x.png@1"}, "/no/such/folder does not exist"},
      {{"--headless", "--render", "--screenshot", folder + "@1"}, "is a folder"},
      {{"--headless", "--bench", "city", "--report", "-"}, "--bench prints its figures and writes no report"},
  };
  for (const Case& c : cases) {
    auto r = e2e::runBusline(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(RunOptions, EveryShippedSceneRunsClean) {
  // Goes through the folder instead of a list, so a scene added later is covered without touching
  // the test.
  for (const auto& entry : fs::directory_iterator(fs::path(BUSLINE_ASSETS_DIR) / "scenes")) {
    const std::string scene = entry.path().stem().string();
    SCOPED_TRACE(scene);
    auto r = e2e::runBusline({"--headless", "--scene", scene, "--seconds", "2", "--report", "-"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(parseReport(r)["errors"], json::array());
  }
}

// Failures in the data and in the assets must give status 1 and, where a report is asked for, one
// that still parses, even when the text to be reported is not valid UTF-8.
TEST(RunOptions, BrokenAssetsAndACorruptSaveAreFailuresWithAReportInValidJson) {
  // A data folder whose name is not valid UTF-8, holding a damaged save: the error names it.
  const std::string data = e2e::tempPath("data-\xff\xfe");
  fs::create_directories(data);
  // Damaged in two ways: it breaks off before its closing braces and holds a byte that cannot
  // occur in UTF-8.
  e2e::writeFile(data + "/progress.json", "{\"version\": 1, \"values\": {\"Sfx\": \"\xff\"");
  auto r = e2e::runBusline({"--headless", "--scene", "Sandbox", "--seconds", "0.5", "--data-dir", data, "--report", "-"});
  EXPECT_EQ(r.status, 1) << r.err;
  json report = parseReport(r);
  ASSERT_FALSE(report["errors"].empty());
  // JSON text has to be UTF-8, so the bad bytes of the folder's name must appear as U+FFFD, whose
  // encoding is EF BF BD.
  EXPECT_NE(report["errors"][0].get<std::string>().find("data-\xEF\xBF\xBD"), std::string::npos) << report["errors"];
  bool keptAside = false;
  // Looks at the file names alone, so the path of the folder cannot produce a match.
  for (const auto& entry : fs::directory_iterator(data)) keptAside |= entry.path().filename().string().find("corrupt") != std::string::npos;
  EXPECT_TRUE(keptAside) << "the damaged save must be kept";

  // A scene file that does not load, and an assets folder with no scenes at all.
  const std::string assets = e2e::tempPath("broken-assets");
  fs::create_directories(assets + "/scenes");
  fs::create_directories(assets + "/templates");
  ::setenv("BUSLINE_ASSETS", assets.c_str(), 1);
  // Has to run while the scenes folder is still empty; the broken scene is written only
  // afterwards. Both runs find the folder through the environment variable, which a child process
  // inherits.
  auto validateEmpty = e2e::runBusline({"--validate"});
  e2e::writeFile(assets + "/scenes/Broken.json", "{\"objects\": [ {\"name\": ");
  auto broken = e2e::runBusline({"--headless", "--scene", "Broken", "--seconds", "1", "--report", "-"});
  ::unsetenv("BUSLINE_ASSETS");
  EXPECT_EQ(validateEmpty.status, 1);
  EXPECT_NE(validateEmpty.err.find("no scenes found"), std::string::npos) << validateEmpty.err;
  EXPECT_EQ(broken.status, 1) << broken.err;
  report = parseReport(broken);
  // The scene never loaded, so no frame may have been played, yet the report is written and names
  // the file.
  EXPECT_EQ(report["frames"], 0);
  EXPECT_NE(report["errors"].dump().find("Broken.json"), std::string::npos) << report["errors"];
}

// Gives the game a length it will not reach and stops it with each signal in turn. The report and
// the save must both be there afterwards.
TEST(RunOptions, AStopSignalEndsTheRunWithItsReportAndSavesWritten) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const std::string data = e2e::tempPath("signal-data-" + std::to_string(signal));
    const std::string report = e2e::tempPath("signal-report.json");
    // Both signals use this same report name; the removal keeps the second round from passing on
    // the first one's file.
    fs::remove(report);
    const std::string script = e2e::tempPath("signal.jsonl");
    // The click makes the game write progress.json early, which is the sign the loop below waits
    // for. A signal sent before that could arrive while the game is still starting.
    e2e::writeFile(script, message(0.1, "Sfx", "SfxClicked"));
    pid_t pid = e2e::startBusline({"--headless", "--scene", "DriveTest", "--seconds", "1000000", "--script", script,
                                   "--data-dir", data, "--report", report});
    // Signalled once the run is under way: its click has been saved.
    for (int i = 0; i < 600 && !fs::exists(data + "/progress.json"); ++i) {
      // Up to 600 waits of 50 ms, so at most about 30 s; after that the signal is sent anyway and
      // the checks below decide.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, signal);
    int status = e2e::waitBusline(pid);
    // 143 for SIGTERM and 130 for SIGINT. waitBusline returns the same number for a process simply
    // killed by the signal, so this does not prove an orderly end; the report and the save do.
    EXPECT_EQ(status, 128 + signal);
    std::ifstream in(report);
    ASSERT_TRUE(in) << "no report written";
    json written = json::parse(in);
    // Only the game itself can have written this, so it noticed the signal and finished its run.
    EXPECT_EQ(written["stoppedBySignal"], signal);
    EXPECT_GT(written["frames"].get<long>(), 6);
    std::ifstream saved(data + "/progress.json");
    ASSERT_TRUE(saved);
    EXPECT_EQ(json::parse(saved)["values"]["Sfx"], 1);
  }
}

// Without --headless the game needs a window. DISPLAY names a server that is not expected to exist
// and WAYLAND_DISPLAY is cleared, so there is no other desktop to fall back on.
TEST(RunOptions, AnUnreachableDisplayIsAnErrorNotARunWithoutAWindow) {
  ::setenv("DISPLAY", ":97", 1);
  ::unsetenv("WAYLAND_DISPLAY");
  auto r = e2e::runBusline({"--seconds", "1"});
  ::unsetenv("DISPLAY");
  // An error status, so that a missing display cannot pass for a run that went well.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no window could be opened"), std::string::npos) << r.err;
}

}  // namespace
