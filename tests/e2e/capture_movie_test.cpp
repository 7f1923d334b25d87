// The film recorder scene: each run writes its numbered frames into a new
// sub-folder of the captures folder and leaves the earlier runs' alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "run_executable.h"
#include "script_lines.h"

namespace busline {
namespace {

int captureMovieFrameCount(const std::filesystem::path& folder) {
  int frames = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    frames += name.rfind("Video", 0) == 0 && entry.path().extension() == ".png";
  }
  return frames;
}

TEST(CaptureMovie, EachRunRecordsIntoItsOwnSubFolder) {
  const std::filesystem::path data = e2e::tempPath("capture-movie-data");
  std::filesystem::remove_all(data);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    auto r = e2e::runBusline({"--headless", "--scene", "MovieCapture", "--seconds", "0.5", "--data-dir",
                              data.string(), "--report", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(e2e::parseReport(r)["errors"].empty());
  }
  const std::filesystem::path captures = data / "captures";
  const int first = captureMovieFrameCount(captures / "Movie1");
  const int second = captureMovieFrameCount(captures / "Movie2");
  // Half a second at about 24 frames a second; each wait ends on a 60 Hz frame, so a few fewer.
  EXPECT_GE(first, 8);
  EXPECT_LE(first, 13);
  EXPECT_EQ(second, first) << "the second run starts its own numbering in its own folder";
  EXPECT_TRUE(std::filesystem::exists(captures / "Movie2" / "Video0.png"));
}

}  // namespace
}  // namespace busline
