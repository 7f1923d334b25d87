// Random player input from the boot onward: the game takes whatever the
// monkey throws at it without an error, and the monkey's log replays as a
// script to the very same run.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/run_executable.h"
#include "e2e/script_lines.h"

namespace {

using nlohmann::json;

// `log` holds the path of the log file, not its text, so it can be handed directly to `--script`.
struct MonkeyRun {
  json report;
  std::string log;  // the monkey's input, as a script
};

// Lets the monkey play for `seconds` of game time with a fixed seed. When errors turn up, the
// failure message names the log, which can be replayed to reach them again.
MonkeyRun monkeySoakRun(const std::string& name, double seconds, int seed) {
  MonkeyRun run;
  run.log = e2e::tempPath("monkey-" + name + ".jsonl");
  auto r = e2e::runBusline({"--headless", "--monkey", std::to_string(seconds), "--seed", std::to_string(seed),
                            "--monkey-log", run.log, "--report", "-"});
  run.report = e2e::parseReport(r);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(run.report["errors"].empty()) << run.report["errors"].dump(2) << "\nreplay: " << run.log;
  // A missing `runTime` counts as 0 and fails here as well.
  EXPECT_DOUBLE_EQ(run.report.value("runTime", 0.0), seconds) << "the run ended early";
  return run;
}

// A set keeps each name once, so returning to a scene does not raise the count that the tests
// compare.
std::set<std::string> monkeySoakScenes(const json& report) {
  std::set<std::string> names;
  for (const json& e : report["scenesLoaded"]) names.insert(e["scene"].get<std::string>());
  return names;
}

TEST(MonkeySoak, ShortRunFromBootReplaysAsAScriptToTheSameRun) {
  const MonkeyRun played = monkeySoakRun("short", 15, 3);
  const json& monkey = played.report["monkey"];
  EXPECT_GT(monkey["actionsTotal"].get<long>(), 20);
  EXPECT_GT(monkey["actions"]["tap"].get<long>(), 0);
  EXPECT_GT(monkey["peakResidentKb"].get<long>(), 0);
  EXPECT_EQ(monkey["log"], played.log);
  // A second scene shows that the input got the game past its first one.
  EXPECT_GE(monkeySoakScenes(played.report).size(), 2u);

  // The replay needs the same seed as the recording, as the log supplies only the input. It is
  // given no length, so the equal frame count also proves that it stops at the same frame.
  auto r = e2e::runBusline({"--headless", "--script", played.log, "--seed", "3", "--report", "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  const json replayed = e2e::parseReport(r);
  EXPECT_EQ(replayed["frames"], played.report["frames"]);
  EXPECT_EQ(replayed["scenesLoaded"], played.report["scenesLoaded"]);
  EXPECT_EQ(replayed["savedKeys"], played.report["savedKeys"]);
  EXPECT_EQ(replayed["state"], played.report["state"]);
}

// A path that cannot be opened is refused with status 2. `/dev/full` opens normally but fails on
// writing, so that run does produce a report and ends with status 1.
TEST(MonkeySoak, ALogThatCannotBeWrittenIsRefusedOrFailsTheRun) {
  auto refused = e2e::runBusline({"--headless", "--monkey", "1", "--monkey-log", "/no/such/folder/m.jsonl"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("cannot write the monkey's log /no/such/folder/m.jsonl"), std::string::npos)
      << refused.err;

  // A full disk: the replay would be cut short, so the run must not pass.
  auto full = e2e::runBusline({"--headless", "--monkey", "2", "--monkey-log", "/dev/full", "--report", "-"});
  EXPECT_EQ(full.status, 1) << full.err;
  const json report = e2e::parseReport(full);
  // ASSERT stops the test here, because the next check reads the first entry.
  ASSERT_EQ(report["errors"].size(), 1u) << report["errors"].dump();
  EXPECT_EQ(report["errors"][0], "the monkey's log /dev/full could not be written in full");
}

// The separate suite name lets a gtest filter leave this longer run out.
TEST(SlowMonkeySoak, AMinuteFromBootGetsPastTheMenusWithoutAnError) {
  const MonkeyRun run = monkeySoakRun("minute", 60, 11);
  EXPECT_GE(monkeySoakScenes(run.report).size(), 4u) << run.report["scenesLoaded"].dump();
  EXPECT_GT(run.report["monkey"]["actionsTotal"].get<long>(), 100);
}

}  // namespace
