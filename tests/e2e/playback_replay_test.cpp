// The state hash and replays, through the executable: level 1 driven by the
// autopilot in traffic gives the same hash run after run and another one with
// another seed; its recording plays back to the very same hash, and a
// recording changed by one step does not.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/run_executable.h"
#include "e2e/script_lines.h"
#include "playback/replay_file.h"

namespace busline {
namespace {

using json = nlohmann::json;

// Handed to --seconds as text. At the 50 steps a second checked below, 10 s makes about 500 steps,
// enough for the dialog to be dismissed and the bus to cover more than 5 m.
constexpr const char* kPlaybackSeconds = "10";  // s of game time: through the dialog, off into traffic
// The version readReplayFile is told to expect in files the executable wrote, and the stamp on the
// replay built by hand below. It has to agree with the game's own version, or good recordings
// would be refused as foreign.
constexpr const char* kPlaybackVersion = "0.1.0";

// Outcome of one process. The status stays -1 until waitBusline has answered.
struct PlaybackRun {
  int status = -1;
  json report;
};

// The runs of a batch go side by side (CI has two cores), each writing its report to a file.
std::vector<PlaybackRun> playbackRuns(const std::vector<std::vector<std::string>>& batch) {
  // One loop starts every process and a second waits for them, which is what makes the runs
  // overlap. The pids, the report names and the returned runs all share the batch's index.
  std::vector<int> pids;
  std::vector<std::string> reports;
  for (size_t i = 0; i < batch.size(); ++i) {
    reports.push_back(e2e::tempPath("playback-report-" + std::to_string(i) + ".json"));
    // The names hold only the index, so the next batch uses them again. Without the removal, a run
    // that died before writing would be judged by the report of an earlier one.
    std::filesystem::remove(reports.back());
    std::vector<std::string> args = batch[i];
    args.insert(args.begin(), "--headless");
    args.insert(args.end(), {"--report", reports.back()});
    pids.push_back(e2e::startBusline(args));
  }
  std::vector<PlaybackRun> runs;
  for (size_t i = 0; i < batch.size(); ++i) {
    PlaybackRun run;
    // The wait has to come before the read, since the report is only sure to be whole once its
    // process has ended.
    run.status = e2e::waitBusline(pids[i]);
    std::ifstream in(reports[i]);
    // With exceptions off, a missing or damaged report parses to a discarded value instead of
    // throwing, so the remaining processes are still waited for.
    run.report = json::parse(in, nullptr, false);
    runs.push_back(run);
  }
  return runs;
}

// Only the seed can differ between runs built here, so a difference in their hashes comes from the
// seed alone.
std::vector<std::string> playbackLevelArgs(const std::string& seed) {
  return {"--scene", "Level", "--level", "1", "--autopilot", "--seconds", kPlaybackSeconds, "--seed", seed};
}

// Runs seeds 5, 5 and 6 side by side, then reads the recording of the first and plays it back
// twice, once untouched and once with a single step altered. The altered replay proves that the
// hash comparison can fail at all.
TEST(PlaybackDeterminism, SameRunSameHashAndItsReplayToo) {
  const std::string data = e2e::tempPath("playback-data");
  std::filesystem::remove_all(data);
  std::vector<std::string> recording = playbackLevelArgs("5");
  // A data folder of its own puts this run's recording at a known path, emptied beforehand so that
  // no older replay can stand in for it.
  recording.insert(recording.end(), {"--data-dir", data});
  const std::vector<PlaybackRun> runs =
      playbackRuns({recording, playbackLevelArgs("5"), playbackLevelArgs("6")});
  for (const PlaybackRun& run : runs) {
    ASSERT_EQ(run.status, 0) << run.report;
    EXPECT_EQ(run.report["errors"], json::array());
  }
  const PlaybackRun& first = runs[0];
  const PlaybackRun& again = runs[1];
  const PlaybackRun& otherSeed = runs[2];
  const std::string hash = first.report["stateHash"];
  EXPECT_EQ(hash.size(), 16u);
  EXPECT_EQ(again.report["stateHash"], hash)
      << again.report["stateHashParts"] << " vs " << first.report["stateHashParts"];
  EXPECT_NE(otherSeed.report["stateHash"], hash);
  // The traffic part is compared on its own to show that the seed reaches the traffic, which a
  // difference in the overall hash alone would not tell.
  EXPECT_NE(otherSeed.report["stateHashParts"]["traffic"], first.report["stateHashParts"]["traffic"]);

  const std::filesystem::path file = std::filesystem::path(data) / "replays" / "level01-easy-last.replay";
  Replay recorded;
  std::string error;
  ASSERT_TRUE(readReplayFile(file, kPlaybackVersion, recorded, error)) << error;
  EXPECT_EQ(recorded.endStateHash, hash);
  EXPECT_EQ(recorded.frames, first.report["frames"].get<int64_t>());
  // 10 s at 50 steps a second is 500 steps; the bound of 450 leaves room for a slightly shorter
  // recording.
  EXPECT_GT(recorded.steps.size(), 450u) << "50 steps a second";
  EXPECT_FALSE(recorded.events.empty()) << "the objective dialog's button was tapped";
  // One pose is kept for each started group of kPoseEverySteps steps, so the division rounds up.
  // With an interval of 25, for instance, 500 steps would need 20 poses and 501 would need 21.
  ASSERT_EQ(recorded.poses.size(), (recorded.steps.size() + kPoseEverySteps - 1) / kPoseEverySteps);
  const bl::Vec3 from = recorded.poses.front().position;
  const bl::Vec3 to = recorded.poses.back().position;
  // Distance over the ground only: y is left out so that the bus settling on its wheels does not
  // count as driving.
  EXPECT_GT(std::hypot(to.x - from.x, to.z - from.z), 5) << "the bus drove off";

  // And with one driving value changed on the way the bus ends elsewhere, and the replay says so.
  Replay changed = recorded;
  // Three quarters of the way in: step 375 of 500, about 7.5 s. The bus is moving by then, and the
  // last quarter gives the changed steering time to show in its final state.
  ReplayStep& step = changed.steps[changed.steps.size() * 3 / 4];
  // The new value differs whatever was recorded: a positive one becomes -1, zero or a negative one
  // becomes 1.
  step.steerValue = step.steerValue > 0 ? -1.0f : 1.0f;
  const std::filesystem::path changedFile = std::filesystem::path(data) / "changed.replay";
  // The copy still carries the original endStateHash, and that is what the replay's end is
  // measured against.
  ASSERT_TRUE(writeReplayFile(changedFile, changed, error)) << error;
  const std::vector<PlaybackRun> replays =
      playbackRuns({{"--replay", file.string()}, {"--replay", changedFile.string()}});
  const PlaybackRun& replayed = replays[0];
  ASSERT_EQ(replayed.status, 0) << replayed.report["errors"];
  EXPECT_EQ(replayed.report["stateHash"], hash);
  EXPECT_EQ(replayed.report["frames"], first.report["frames"]);

  const PlaybackRun& diverged = replays[1];
  // Status 1 is a run that took place and failed; a replay file that is refused ends with 2, as
  // tested further down.
  EXPECT_EQ(diverged.status, 1);
  EXPECT_NE(diverged.report["stateHashParts"]["bus"], first.report["stateHashParts"]["bus"]);
  EXPECT_NE(diverged.report["errors"].dump().find("ended in the state hash"), std::string::npos)
      << diverged.report["errors"];
}

// A level loaded as a frame began (from the menus, or again by a restart) counts what waits a
// frame from that frame; its replay must load it the same way to end in the same state.
TEST(PlaybackLoadedInAFrame, ALevelFromTheMenusOrARestartReplaysToItsHash) {
  using e2e::click;
  using e2e::key;
  // The name labels the trace and the data folder; args and script make up the recorded run, while
  // its replay is given nothing but the file.
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string script;
  };
  // The way through the menus, with pauses for each scene to come up. The level begins only after
  // the click at 25 s, so the drive starts at 39 s and the run needs 52 s.
  std::string fromMenus;
  fromMenus += click(11.5, "Canvas/Menu/Play");
  fromMenus += click(13.0, "Canvas/BottomMenu/Play");
  fromMenus += click(19.0, "Canvas/Play");
  fromMenus += click(25.0, "Canvas/Window/Strip/Level1");
  fromMenus += click(38.0, "Canvas/ObjectiveDialog/Dialog/OK");
  fromMenus += key(39.0, "up", "down") + key(45.0, "right", "down") + key(47.0, "right", "up");
  // Here the level is the starting scene, and it is the Restart message at 10 s that loads it
  // again during a frame. The throttle is released at 8 s, so no key is held across the restart.
  std::string restarted = key(3, "up", "down") + key(8, "up", "up");
  restarted += e2e::message(10, "InputManager", "Restart");
  restarted += click(20.0, "Canvas/ObjectiveDialog/Dialog/OK");
  restarted += key(21.0, "up", "down") + key(27.0, "right", "down") + key(29.0, "right", "up");
  const std::vector<Case> cases = {
      {"menus", {"--seconds", "52"}, fromMenus},
      {"restart", {"--scene", "Level", "--level", "1", "--seconds", "34"}, restarted},
  };
  // All three lists are filled in the order of the cases, so one index finds a case, its
  // recording, its file and its replay.
  std::vector<std::vector<std::string>> recordings, replays;
  std::vector<std::filesystem::path> files;
  for (const Case& c : cases) {
    const std::string data = e2e::tempPath("playback-in-frame-" + c.name);
    std::filesystem::remove_all(data);
    // Made here rather than left to the game, because the script is written into this folder
    // before the game starts.
    std::filesystem::create_directories(data);
    const std::string script = data + "/drive.jsonl";
    e2e::writeFile(script, c.script);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--script", script, "--data-dir", data});
    recordings.push_back(args);
    files.push_back(std::filesystem::path(data) / "replays" / "level01-easy-last.replay");
    replays.push_back({"--replay", files.back().string()});
  }
  // Two batches one after the other: the replays need the files that the recordings write as they
  // end. Both batches use the same report names, which works because the first reports are already
  // parsed into memory.
  const std::vector<PlaybackRun> recorded = playbackRuns(recordings);
  const std::vector<PlaybackRun> replayed = playbackRuns(replays);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    ASSERT_EQ(recorded[i].status, 0) << recorded[i].report["errors"];
    EXPECT_EQ(recorded[i].report["scene"], "Level");
    Replay replay;
    std::string error;
    ASSERT_TRUE(readReplayFile(files[i], kPlaybackVersion, replay, error)) << error;
    // Shows that the case really took the path under test; a level loaded before the first frame
    // could match its hash without proving anything here.
    EXPECT_TRUE(replay.loadedInFrame);
    const bl::Vec3 from = replay.poses.front().position;
    const bl::Vec3 to = replay.poses.back().position;
    EXPECT_GT(std::hypot(to.x - from.x, to.z - from.z), 5) << "the bus drove off";
    EXPECT_EQ(replayed[i].status, 0) << replayed[i].report["errors"];
    EXPECT_EQ(replayed[i].report["stateHash"], recorded[i].report["stateHash"])
        << replayed[i].report["stateHashParts"] << " vs " << recorded[i].report["stateHashParts"];
  }
}

// Three files that must be turned away before a run begins: one of another version, one cut in
// half and one that does not exist. The message has to give both the path and the reason.
TEST(PlaybackReplayFiles, BrokenOrForeignFilesAreRefusedByName) {
  Replay replay;
  replay.gameVersion = kPlaybackVersion;
  replay.scene = "Level";
  replay.steps.resize(10);
  const std::string folder = e2e::tempPath("playback-refused");
  const std::filesystem::path whole = std::filesystem::path(folder) / "whole.replay";
  std::string error;
  Replay foreign = replay;
  foreign.gameVersion = "0.0.9";
  const std::filesystem::path foreignFile = std::filesystem::path(folder) / "foreign.replay";
  // Written before the cut file, because e2e::writeFile opens a plain stream and cannot create a
  // folder, and nothing else in this test makes it.
  ASSERT_TRUE(writeReplayFile(foreignFile, foreign, error)) << error;
  const std::string bytes = encodeReplay(replay);
  const std::filesystem::path cut = std::filesystem::path(folder) / "cut.replay";
  // Half of a valid encoding, so the beginning is right and only the length gives it away.
  e2e::writeFile(cut.string(), bytes.substr(0, bytes.size() / 2));
  const std::filesystem::path missing = std::filesystem::path(folder) / "missing.replay";
  struct Case {
    std::filesystem::path file;
    const char* reason;
  };
  const Case cases[] = {
      {foreignFile, "recorded by version 0.0.9"},
      {cut, "is refused: it is cut short"},
      {missing, "is not a readable file"},
  };
  for (const Case& c : cases) {
    // Goes through runBusline because the refusal is read from the error output, which
    // playbackRuns throws away.
    const e2e::RunResult r = e2e::runBusline({"--headless", "--replay", c.file.string()});
    EXPECT_EQ(r.status, 2) << c.file;
    EXPECT_NE(r.err.find(c.file.string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
  }
}

// Blocks the replay folder, then makes the run try to write twice. The failure must appear as one
// warning, not two, and must not turn into an error status.
TEST(PlaybackRecording, AReplayThatCannotBeWrittenIsToldOnceAndTheRunGoesOn) {
  const std::string data = e2e::tempPath("playback-unwritable");
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  // A regular file holding the folder's name stops the writing whatever rights the tests run with,
  // which a read-only folder would not do for root.
  e2e::writeFile(data + "/replays", "a file where the folder should be");
  // A restart leaves the level once (a write), the run's end another.
  const std::string script = data + "/restart.jsonl";
  e2e::writeFile(script,
                 "{\"t\": 1, \"do\": \"message\", \"path\": \"InputManager\", \"method\": \"Restart\"}\n");
  const PlaybackRun run = playbackRuns(
      {{"--scene", "Level", "--level", "1", "--seconds", "2", "--script", script, "--data-dir", data}})[0];
  // Two loads prove that the restart happened; without it there would be one write, and a single
  // warning would show nothing.
  EXPECT_EQ(run.report["scenesLoaded"].size(), 2u) << run.report["scenesLoaded"];
  EXPECT_EQ(run.status, 0) << run.report["errors"];
  int told = 0;
  for (const json& warning : run.report["warnings"]) {
    if (warning.get<std::string>().find("the replays of this run are not kept") != std::string::npos) ++told;
  }
  EXPECT_EQ(told, 1) << run.report["warnings"];
}

// Long: the whole of level 1 (the autopilot takes about 300 s of game time).
TEST(SlowPlaybackBestRun, ACompletedLevelIsKeptAsTheBestAndReplaysToItsEnd) {
  const std::string data = e2e::tempPath("playback-best-data");
  std::filesystem::remove_all(data);
  // 400 s is a ceiling with about 100 s to spare over the autopilot's usual time.
  const PlaybackRun run = playbackRuns(
      {{"--scene", "Level", "--level", "1", "--autopilot", "--seconds", "400", "--data-dir", data}})[0];
  ASSERT_EQ(run.status, 0) << run.report["errors"];
  ASSERT_EQ(run.report["state"]["isLevelComplete"], true);
  const std::filesystem::path best = std::filesystem::path(data) / "replays" / "level01-easy-best.replay";
  Replay kept;
  std::string error;
  ASSERT_TRUE(readReplayFile(best, kPlaybackVersion, kept, error)) << error;
  EXPECT_TRUE(kept.completed);
  // Loose bounds that catch a time left at zero or one that merely repeats the length of the run.
  EXPECT_GT(kept.levelSeconds, 60);
  EXPECT_LT(kept.levelSeconds, 400);
  // The kept replay ends in the same state as the whole run, so the two hashes can be compared
  // directly.
  EXPECT_EQ(kept.endStateHash, run.report["stateHash"]);

  const PlaybackRun replayed = playbackRuns({{"--replay", best.string()}})[0];
  ASSERT_EQ(replayed.status, 0) << replayed.report["errors"];
  EXPECT_EQ(replayed.report["stateHash"], run.report["stateHash"]);
  EXPECT_EQ(replayed.report["state"]["isLevelComplete"], true);
}

}  // namespace
}  // namespace busline
