/*
 * Runs the recorder for short spans of frames and judges it by the files it leaves on disk and by
 * its frame counter. Images come from a tap of the P key or, with `takeShots` on, as a timed
 * sequence. The folder path stays empty until the first image, so file checks come after frames
 * have run.
 */
#include "capture/movie_capture_script.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture/capture_fixture.h"
#include "platform/input/input.h"

namespace busline {
namespace {

using test::CaptureFixture;

MovieCaptureScript* makeRecorder(CaptureFixture& f, bool takeShots, int level = 3) {
  auto* recorder = f.engine.createObject("MovieCapture")->addComponent<MovieCaptureScript>();
  recorder->takeShots = takeShots;
  recorder->levelNum = level;
  return recorder;
}

// The second frame lets the input see the key up, so a following call is a new press and not one
// long hold.
void pressP(CaptureFixture& f) {
  auto* input = f.engine.system<bl::Input>();
  input->pressKey("p");
  f.engine.runFrame(test::kLevelFrame);
  input->releaseKey("p");
  f.engine.runFrame(test::kLevelFrame);
}

TEST(MovieCaptureScript, WithoutTakeShotsOnlyTheKeyCaptures) {
  CaptureFixture f;
  MovieCaptureScript* recorder = makeRecorder(f, false);
  f.run(0.5);
  EXPECT_TRUE(recorder->folder().empty()) << "nothing is made before the first image";
  pressP(f);
  pressP(f);
  EXPECT_EQ(test::captureFileNames(recorder->folder()),
            (std::vector<std::string>{"Level3-1.png", "Level3-2.png"}));
}

TEST(MovieCaptureScript, SequenceImagesAreSpacedInGameTime) {
  struct Case {
    double timeScale;
    double realSeconds;
  };
  // A second of game time holds about 24 images whatever the time scale.
  for (const Case c : {Case{1.0, 1.0}, Case{0.1, 10.0}}) {
    SCOPED_TRACE(c.timeScale);
    CaptureFixture f;
    f.engine.time().setTimeScale(c.timeScale);
    MovieCaptureScript* recorder = makeRecorder(f, true);
    f.run(c.realSeconds);
    // Both cases cover one game second, 1.0 x 1.0 and 0.1 x 10.0, so the same count is expected
    // with a tolerance of 4.
    EXPECT_NEAR(recorder->nextFrame(), 1.0 / MovieCaptureScript::kFrameSeconds, 4);
    const std::vector<std::string> files = test::captureFileNames(recorder->folder());
    ASSERT_FALSE(files.empty());
    // Numbering starts at Video0, so the next number equals the count of files written.
    EXPECT_EQ(static_cast<int>(files.size()), recorder->nextFrame());
    EXPECT_TRUE(test::capturedFileIsPng(recorder->folder() / "Video0.png"));
  }
}

TEST(MovieCaptureScript, EachRunWritesIntoItsOwnFolder) {
  CaptureFixture f;
  MovieCaptureScript* first = makeRecorder(f, true);
  f.run(0.2);
  // Kept as a copy because `first` is gone once its object is destroyed below.
  const std::filesystem::path firstFolder = first->folder();
  const size_t firstCount = test::captureFileNames(firstFolder).size();
  f.engine.destroy(&first->object());
  MovieCaptureScript* second = makeRecorder(f, true);
  f.run(0.2);
  EXPECT_NE(second->folder(), firstFolder);
  EXPECT_EQ(second->folder().parent_path(), f.folders().captures);
  EXPECT_EQ(test::captureFileNames(firstFolder).size(), firstCount) << "the earlier run is left alone";
}

}  // namespace
}  // namespace busline
