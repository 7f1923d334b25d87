// The best run's file: written whole or not at all, read back exactly, and a
// damaged file or one of another level or mode refused with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ghost/ghost_file.h"
#include "state/state_test_support.h"

namespace busline {
namespace {

// Three poses 0.1 s apart reach 0.2 s while the run lasts 0.25 s, so the run time can't be worked
// out from the samples and has to be stored by itself. The rotations are turns of 0, 45 and 90
// degrees about y, kept at unit length because the reader refuses one far from it.
PoseTrack ghostFileSampleTrack() {
  PoseTrack track;
  track.interval = 0.1f;
  track.runSeconds = 0.25f;
  track.samples = {{{1, 2, 3}, bl::Quat::identity()},
                   {{1.5f, 2, 3.25f}, {0, 0.3826834f, 0, 0.9238795f}},
                   {{2, 2.125f, 3.5f}, {0, 0.7071068f, 0, 0.7071068f}}};
  return track;
}

// The folder has to be made first, as an output stream doesn't create one. Binary mode keeps the
// bytes as given, and the unnamed stream closes at the end of its statement, so the text is in the
// file before a test reads it.
void writeText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

TEST(GhostFile, IsNamedByLevelAndModeAndReadsBackWhatWasWritten) {
  test::ScratchFolder folder;
  // The level is padded to two digits, so 3 gives level03 and 12 stays level12; the last argument
  // picks easy when true and pro when false.
  EXPECT_EQ(ghostFile(folder.path(), 3, true), folder.path() / "ghosts" / "level03-easy.json");
  EXPECT_EQ(ghostFile(folder.path(), 12, false), folder.path() / "ghosts" / "level12-pro.json");

  const auto file = ghostFile(folder.path(), 3, true);
  // An empty string means success; any other text is the reason for the failure.
  ASSERT_EQ(writeGhost(file, 3, true, ghostFileSampleTrack()), "");
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp")) << "no temporary file is left behind";
  const GhostRead read = readGhost(file, 3, true);
  ASSERT_TRUE(read.track) << read.problem;
  EXPECT_EQ(read.problem, "");
  const PoseTrack& back = *read.track;
  EXPECT_FLOAT_EQ(back.runSeconds, 0.25f);
  EXPECT_FLOAT_EQ(back.interval, 0.1f);
  ASSERT_EQ(back.samples.size(), 3u);
  EXPECT_NEAR(back.samples[2].position.y, 2.125f, 1e-6f);
  EXPECT_NEAR(back.samples[1].rotation.y, 0.3827f, 1e-4f);

  // A second best run replaces the first whole.
  PoseTrack faster = ghostFileSampleTrack();
  faster.runSeconds = 0.2f;
  faster.samples.pop_back();
  ASSERT_EQ(writeGhost(file, 3, true, faster), "");
  EXPECT_EQ(readGhost(file, 3, true).track->samples.size(), 2u);
}

TEST(GhostFile, AMissingFileIsNoProblemAndAnUnwritableFolderIsReported) {
  test::ScratchFolder folder;
  const GhostRead none = readGhost(ghostFile(folder.path(), 1, true), 1, true);
  EXPECT_FALSE(none.track);
  // No track with an empty problem means there is no ghost yet; a damaged file also gives no
  // track, but with a reason.
  EXPECT_EQ(none.problem, "");

  // The folder the ghosts go in is taken by a plain file.
  writeText(folder.path() / "ghosts", "not a folder");
  const std::string problem = writeGhost(ghostFile(folder.path(), 1, true), 1, true, ghostFileSampleTrack());
  EXPECT_NE(problem.find("ghosts"), std::string::npos) << problem;
}

TEST(GhostFile, ADamagedFileIsRefusedWithItsReason) {
  // The members stand without braces so that a case can cut the object short or append to it.
  // Appending a second level, mode or interval relies on the reader taking the later of two equal
  // names.
  const std::string good =
      R"("format": "busline ghost", "version": 1, "level": 2, "mode": "pro", "seconds": 12.5, "interval": 0.1)";
  const std::string pose = "[1, 0, 2, 0, 0, 0, 1]";
  struct Case {
    const char* what;
    std::string text;
    const char* reason;
  };
  // Each reason is only a part of the expected message. The version 2 text has no level or mode,
  // so the version must be judged before them; poses are counted from 0, so the short second one
  // is pose 1.
  const Case cases[] = {
      {"cut short", "{" + good + R"(, "poses": [)" + pose, "not a JSON object"},
      {"not JSON", "\x01\x02garbage", "not a JSON object"},
      {"a list", "[1, 2]", "not a JSON object"},
      {"another kind of file", R"({"format": 7, "version": 1})", "not a ghost file"},
      {"a later version", R"({"format": "busline ghost", "version": 2})", "version"},
      {"another level", "{" + good + R"(, "level": 3, "poses": [)" + pose + "]}", "another level or mode"},
      {"another mode", "{" + good + R"(, "mode": "easy", "poses": [)" + pose + "]}", "another level or mode"},
      {"no time", R"({"format": "busline ghost", "version": 1, "level": 2, "mode": "pro", "seconds": -1})",
       "'seconds'"},
      {"a zero interval", "{" + good + R"(, "interval": 0, "poses": [)" + pose + "]}", "'interval'"},
      {"no poses", "{" + good + R"(, "poses": []})", "'poses'"},
      {"a short pose", "{" + good + R"(, "poses": [)" + pose + ", [1, 2, 3]]}", "pose 1"},
      {"a pose of text", "{" + good + R"(, "poses": [["a", 0, 0, 0, 0, 0, 1]]})", "pose 0"},
      {"a rotation far from unit length", "{" + good + R"(, "poses": [[0, 0, 0, 0, 0, 0, 9]]})", "pose 0"},
  };
  test::ScratchFolder folder;
  const auto file = ghostFile(folder.path(), 2, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeText(file, c.text);
    const GhostRead read = readGhost(file, 2, false);
    EXPECT_FALSE(read.track);
    EXPECT_NE(read.problem.find(c.reason), std::string::npos) << read.problem;
    EXPECT_NE(read.problem.find("level02-pro.json"), std::string::npos)
        << "the file is named: " << read.problem;
  }
}

}  // namespace
}  // namespace busline
