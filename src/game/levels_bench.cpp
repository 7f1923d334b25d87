#include "game/levels_bench.h"

#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/autopilot_drive.h"
#include "game/bench_frame.h"
#include "platform/core/engine.h"
#include "platform/device/device_facts.h"
#include "state/constants.h"
#include "state/levels_data.h"

namespace busline {

namespace {

constexpr double kLevelsBenchCapSeconds = 900;       // s of game time before a level counts as not finished
constexpr double kLevelsBenchReasonWaitSeconds = 5;  // s of game time a failure may take to write its reason

// A level starts as a retry would leave it: no result, no sequence or grace running, normal speed; and
// with no reason left over from the level before, since some failures write theirs a moment late.
void levelsBenchFreshAttempt(bl::Engine& engine, unsigned long seed) {
  engine.random().setSeed(seed);
  clearFlagsLeavingLevel();
  Constants::levelFailedText.clear();
  Constants::isRewinding = false;
  Constants::isSlowMotion = false;
  engine.time().setTimeScale(1);
}

// The autopilot lets go when the level fails; the reason may follow a little later.
void levelsBenchAwaitReason(bl::Engine& engine) {
  const double until = engine.time().timePrecise() + kLevelsBenchReasonWaitSeconds;
  while (Constants::isLevelFail && Constants::levelFailedText.empty() &&
         engine.time().timePrecise() < until) {
    engine.runFrame(kBenchFrameSeconds);
  }
}

std::string levelsBenchResult(const AutopilotDrive& drive) {
  if (!drive.started) return "not-started \"" + drive.problem + "\"";
  if (Constants::isLevelComplete) return "complete";
  if (Constants::isLevelFail) return "failed \"" + Constants::levelFailedText + "\"";
  if (drive.gaveUp) return "stalled \"" + drive.problem + "\"";
  if (drive.timedOut) return "timeout";
  return "stopped";
}

}  // namespace

int runLevelsBench(bl::Engine& engine, std::ostream& out, std::optional<int> onlyLevel, unsigned long seed) {
  std::vector<int> levels;
  if (onlyLevel) {
    levels.push_back(*onlyLevel);
  } else {
    for (int n = 1; n <= LevelsData::kLevelCount; ++n) levels.push_back(n);
  }
  std::vector<int> unfinished;
  for (int level : levels) {
    levelsBenchFreshAttempt(engine, seed);
    // Parked is not the end here: the bay's sequence runs on to the level-complete screen.
    const AutopilotDrive drive =
        driveLevelByAutopilot(engine, level, kLevelsBenchCapSeconds, [](const Autopilot&) {
          return Constants::isLevelComplete ||
                 (Constants::isLevelFail && !Constants::levelFailedText.empty());
        });
    levelsBenchAwaitReason(engine);
    const std::string result = levelsBenchResult(drive);
    const double factor = drive.wallSeconds > 0 ? drive.gameSeconds / drive.wallSeconds : 0;
    std::ostringstream line;
    line << std::fixed << std::setprecision(1) << "levels.level" << std::setw(2) << std::setfill('0') << level
         << std::setfill(' ') << " " << result << " game " << drive.gameSeconds << " s wall "
         << drive.wallSeconds << " s realtime " << factor << " x peak_rss " << bl::peakResidentMemoryMb()
         << " MB gates " << drive.gatesPassed << "/" << drive.gates << "\n";
    out << line.str();
    out.flush();
    if (!Constants::isLevelComplete) unfinished.push_back(level);
  }
  if (unfinished.empty()) return 0;
  std::cerr << "busline: not completed by the autopilot: level";
  for (int level : unfinished) std::cerr << " " << level;
  std::cerr << "\n";
  return 1;
}

}  // namespace busline
