// The level's camera button in the real Level scene, drawn offscreen: two
// saves in the same second keep two PNG files under the run's data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run_executable.h"
#include "script_lines.h"

namespace busline {
namespace {

// The error_code form of the iterator doesn't throw when the folder can't be opened. The list is
// then empty, and the count check in the test reports it.
std::vector<std::filesystem::path> captureSnapshotFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) files.push_back(entry.path());
  return files;
}

// A file shorter than the eight signature bytes makes the read fail, so the stream tests false and
// the answer is no.
bool captureSnapshotIsPng(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string magic(8, '\0');
  in.read(magic.data(), 8);
  return in && magic == std::string("\x89PNG\r\n\x1a\n", 8);
}

TEST(CaptureSnapshot, TwoSavesInTheSameSecondGiveTwoPngFiles) {
  const std::string data = e2e::tempPath("capture-snapshot-data");
  // The path has a fixed name, so pictures kept from an earlier run would add to the count of two.
  std::filesystem::remove_all(data);
  const std::string script = e2e::tempPath("capture-snapshot.jsonl");
  // The two saves are only 0.02 s apart, so a file name made from the time in whole seconds could
  // not keep them distinct.
  e2e::writeFile(script, e2e::click(1.0, "Canvas/HUD/SnapshotButton") +
                             e2e::click(1.2, "Canvas/Snapshot/Panel/Menu/Save") +
                             e2e::click(1.22, "Canvas/Snapshot/Panel/Menu/Save"));
  auto r = e2e::runBusline({"--headless", "--render", "--scene", "Level", "--level", "1", "--seconds", "1.5",
                            "--script", script, "--data-dir", data, "--report", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json report = e2e::parseReport(r);
  EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump(2);
  const auto files = captureSnapshotFiles(std::filesystem::path(data) / "Pictures" / "Busline");
  ASSERT_EQ(files.size(), 2u);
  for (const auto& file : files) {
    EXPECT_EQ(file.extension(), ".png");
    EXPECT_TRUE(captureSnapshotIsPng(file)) << file;
    // The signature check would pass for a blank image too; the size is what tells a drawn frame
    // from one.
    EXPECT_GT(std::filesystem::file_size(file), 10000u) << "a drawn frame, not an empty picture";
  }
  // Each comparison adds 0 or 1, so toasts with other texts may appear without upsetting the
  // count.
  int saved = 0;
  for (const auto& toast : report["toasts"]) saved += toast["text"] == "Snapshot saved to gallery!";
  EXPECT_EQ(saved, 2);
}

}  // namespace
}  // namespace busline
