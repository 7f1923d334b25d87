// The game on a data folder that cannot take saves (its filesystem is full, or read-only) plays on:
// the failure is one error naming the progress file, not one a frame, and the progress already on
// disk stays as it was.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "e2e/run_executable.h"
#include "e2e/script_lines.h"
#include "platform/storage/private_mounts.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::size_t kSaveFaultsFolderBytes = 64 * 1024;

struct SaveFaultsCase {
  const char* name;
  int expectedError;
  const char* savedBefore;  // progress.json written before the fault, or nullptr
  std::function<void(const fs::path& data)> breakFolder;
  int sfxOnDiskAfter;  // -1: no progress file at all
};

std::string saveFaultsReadFile(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SaveFaults, TheGamePlaysOnAndReportsTheFailureOnce) {
  const SaveFaultsCase cases[] = {
      {"full", ENOSPC, nullptr, [](const fs::path& data) { bl::storage_test::fillUp(data / "filler"); }, -1},
      {"read-only", EROFS, R"({"version": 1, "values": {"Sfx": 1, "Money": 420}})",
       [](const fs::path& data) { bl::storage_test::remountTmpfs(data, kSaveFaultsFolderBytes, true); }, 1},
  };
  std::string script;
  // Each click toggles the sound effects and is saved at the end of its frame.
  for (double t : {0.1, 0.4, 0.7, 1.0, 1.3}) script += e2e::message(t, "Sfx", "SfxClicked");
  const std::string scriptFile = e2e::tempPath("save-faults.jsonl");
  e2e::writeFile(scriptFile, script);

  for (const SaveFaultsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = e2e::tempPath(std::string("save-faults-") + c.name);
    fs::remove_all(data);
    fs::create_directories(data);
    bl::storage_test::runInChild(data, kSaveFaultsFolderBytes, [&] {
      if (c.savedBefore) e2e::writeFile((data / "progress.json").string(), c.savedBefore);
      c.breakFolder(data);
      auto r = e2e::runBusline({"--headless", "--scene", "DriveTest", "--seconds", "2", "--script",
                                scriptFile, "--data-dir", data.string(), "--report", "-"});
      // An error was logged, so the run says so in its status, but it ran to its end.
      EXPECT_EQ(r.status, 1) << r.err;
      const json report = e2e::parseReport(r);
      EXPECT_EQ(report["frames"], 120);
      ASSERT_EQ(report["errors"].size(), 1u) << report["errors"].dump(2);
      const std::string error = report["errors"][0];
      EXPECT_NE(error.find((data / "progress.json").string()), std::string::npos) << error;
      EXPECT_NE(error.find(bl::storage_test::errnoText(c.expectedError)), std::string::npos) << error;
      // Five toggles from the value loaded at the start.
      const int sfxLoaded = c.savedBefore ? 1 : 0;
      EXPECT_EQ(report["savedKeys"]["Sfx"], 1 - sfxLoaded) << report["savedKeys"].dump();
      if (c.sfxOnDiskAfter < 0) {
        EXPECT_FALSE(fs::exists(data / "progress.json"));
      } else {
        const json onDisk = json::parse(saveFaultsReadFile(data / "progress.json"));
        EXPECT_EQ(onDisk["values"]["Sfx"], c.sfxOnDiskAfter);
        EXPECT_EQ(onDisk["values"]["Money"], 420);
      }
      EXPECT_FALSE(fs::exists(data / "progress.json.tmp"));
    });
    if (IsSkipped()) return;
  }
}

}  // namespace
