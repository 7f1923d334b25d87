// The executable end to end: a scripted headless run and its report, and the
// command line's refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "e2e/run_executable.h"

namespace {

using nlohmann::json;

// The run keeps going after a script error: the bad message at 2 s is logged, the quit at 3 s
// still ends the run, and the failure shows only in the status and the report's error list.
TEST(SandboxRun, ScriptDrivesTheSceneAndTheReportShowsItsOneErrorWithStatusOne) {
  std::string script = e2e::tempPath("sandbox.jsonl");
  // The second line is a comment inside the script. It must be skipped without an error, because
  // the test allows just one error in the whole run.
  e2e::writeFile(script,
                 "{\"t\": 0.5, \"do\": \"sample\", \"path\": \"Spinner\", \"component\": \"DemoSpinner\", \"field\": \"angle\"}\n"
                 "// speed it up: two turns a second\n"
                 "{\"t\": 1.0, \"do\": \"message\", \"path\": \"Spinner\", \"method\": \"SetSpeed\", \"arg\": 720}\n"
                 "{\"t\": 2.0, \"do\": \"sample\", \"path\": \"Spinner\", \"component\": \"DemoSpinner\", \"field\": \"turns\"}\n"
                 "{\"t\": 2.0, \"do\": \"message\", \"path\": \"Spinner\", \"method\": \"NoSuchMethod\"}\n"
                 "{\"t\": 3.0, \"do\": \"quit\"}\n");
  // With "-" as its target the report goes to standard output, so it is read from r.out, while
  // messages are in r.err.
  auto r = e2e::runBusline({"--headless", "--scene", "Sandbox", "--script", script, "--data-dir",
                            e2e::tempPath("data"), "--report", "-"});
  // The report is written in full, and the error makes the run a failure.
  EXPECT_EQ(r.status, 1) << r.err;
  json report = json::parse(r.out);
  EXPECT_EQ(report["scene"], "Sandbox");
  // The frames are 1/60 s long: 3 x 60 = 180.
  EXPECT_EQ(report["frames"], 180);  // quits at the start of the frame at 3 s
  EXPECT_NEAR(report["gameTime"].get<double>(), 3.0, 1e-6);
  // Samples stand in script order. The turns field counts whole turns: 0.5 + 720 / 360 = 2.5 by
  // the second sample, which reads 2.
  ASSERT_EQ(report["samples"].size(), 2u);
  // 180 degrees a second for half a second.
  EXPECT_NEAR(report["samples"][0]["value"].get<double>(), 90, 0.01);
  // Half a turn before the change, two turns in the second after it.
  EXPECT_EQ(report["samples"][1]["value"], 2);
  ASSERT_EQ(report["errors"].size(), 1u);
  EXPECT_NE(report["errors"][0].get<std::string>().find("NoSuchMethod"), std::string::npos);
}

// Each input is a press and a release 0.1 s apart, and must reverse the speed once however many
// frames it is held.
TEST(SandboxRun, ScriptedKeysAndTapsReachComponents) {
  std::string script = e2e::tempPath("keys.jsonl");
  // The pointer lands on the middle of the 1280 x 720 screen. The last sample shares its time with
  // the quit and is written before it, so it still gets into the report.
  e2e::writeFile(script,
                 "{\"t\": 0.5, \"do\": \"key\", \"key\": \"space\", \"state\": \"down\"}\n"
                 "{\"t\": 0.6, \"do\": \"key\", \"key\": \"space\", \"state\": \"up\"}\n"
                 "{\"t\": 1.0, \"do\": \"sample\", \"path\": \"Spinner\", \"component\": \"DemoSpinner\", \"field\": \"speed\"}\n"
                 "{\"t\": 1.5, \"do\": \"pointer\", \"phase\": \"down\", \"x\": 640, \"y\": 360}\n"
                 "{\"t\": 1.6, \"do\": \"pointer\", \"phase\": \"up\", \"x\": 640, \"y\": 360}\n"
                 "{\"t\": 2.0, \"do\": \"sample\", \"path\": \"Spinner\", \"component\": \"DemoSpinner\", \"field\": \"speed\"}\n"
                 "{\"t\": 2.0, \"do\": \"quit\"}\n");
  auto r = e2e::runBusline({"--headless", "--scene", "Sandbox", "--script", script, "--data-dir",
                            e2e::tempPath("data"), "--report", "-"});
  // Status 0 here also means that no script line was refused, since a single logged error would
  // make it 1.
  ASSERT_EQ(r.status, 0) << r.err;
  json report = json::parse(r.out);
  ASSERT_EQ(report["samples"].size(), 2u);
  EXPECT_EQ(report["samples"][0]["value"], -180);  // the space key turned it round
  EXPECT_EQ(report["samples"][1]["value"], 180);   // and the tap turned it back
  EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
}

TEST(SandboxRun, RefusesBadCommandLinesWithStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The line is valid JSON with an unknown action, so the refusal must come from the action and
  // not from the syntax.
  std::string brokenScript = e2e::tempPath("broken.jsonl");
  e2e::writeFile(brokenScript, "{\"t\": 1, \"do\": \"jump\"}\n");
  const std::vector<Case> cases = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--headless", "--seconds", "soon"}, "bad value 'soon' for --seconds"},
      {{"--headless", "--mode", "hard"}, "bad value 'hard' for --mode"},
      {{"--headless", "--scene", "NoSuchScene"}, "unknown scene 'NoSuchScene'"},
      {{"--headless", "--script", brokenScript}, "broken.jsonl:1: unknown action 'jump'"},
  };
  // The message is searched for within the error output, so other text may surround it, such as
  // the folder in front of broken.jsonl.
  for (const Case& c : cases) {
    auto r = e2e::runBusline(c.args);
    EXPECT_EQ(r.status, 2) << c.args[0];
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(SandboxRun, ValidatePassesOnTheShippedAssets) {
  auto r = e2e::runBusline({"--validate"});
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
