// The pose track: samples land on their stopwatch times whatever the frame
// rate, and reading between them interpolates, holding at both ends.
#include <gtest/gtest.h>

#include <cmath>

#include "ghost/pose_track.h"
#include "platform/math/quat.h"

namespace busline {
namespace {

// A bus driving along +z at 10 m/s and turning about y at 30 deg/s.
Pose drivingAt(float t) {
  return {{0, 0, 10 * t}, bl::fromEuler({0, 30 * t, 0})};
}

TEST(PoseRecorder, SamplesFallOnTheirStopwatchTimesAtAnyFrameRate) {
  // Two frames are shorter than the 0.1 s interval and the last is longer, so one call may have to
  // fill in several samples: the step from 0 to 0.25 s yields those at 0.1 and 0.2 s.
  for (float frame : {1.0f / 60, 1.0f / 24, 0.25f}) {
    SCOPED_TRACE("frame " + std::to_string(frame) + " s");
    PoseRecorder recorder(0.1f);
    for (float t = 0; t <= 3.0f + 1e-4f; t += frame) recorder.add(t, drivingAt(t));
    const PoseTrack& track = recorder.track();
    ASSERT_GE(track.samples.size(), 29u);
    for (size_t i = 0; i < track.samples.size(); ++i) {
      const float at = static_cast<float>(i) * 0.1f;
      EXPECT_NEAR(track.samples[i].position.z, 10 * at, 2e-3f) << "sample " << i;
    }
  }
}

TEST(PoseRecorder, AFrameWithTheStopwatchStillAddsNoSampleAndFinishKeepsTheLastPose) {
  PoseRecorder recorder(0.1f);
  recorder.add(0, drivingAt(0));
  recorder.add(0.05f, drivingAt(0.05f));
  // A second pose at the same time replaces the one the next step starts from. The sample at 0.1 s
  // lies halfway from 0.05 to 0.15 s, so z is (5 + 15) / 2 = 10 and x stays 5; starting from the
  // old pose would give 7.75 and 2.5.
  recorder.add(0.05f, {{5, 0, 5}, bl::Quat::identity()});  // moved while the stopwatch stood
  recorder.add(0.15f, {{5, 0, 15}, bl::Quat::identity()});
  EXPECT_EQ(recorder.track().samples.size(), 2u);
  EXPECT_NEAR(recorder.track().samples[1].position.z, 10, 1e-4f) << "between the moved pose and the next";
  EXPECT_NEAR(recorder.track().samples[1].position.x, 5, 1e-4f);

  const PoseTrack done = recorder.finish(0.15f);
  EXPECT_FLOAT_EQ(done.runSeconds, 0.15f);
  EXPECT_EQ(done.samples.back().position.z, 15) << "the ghost comes to rest where the run ended";

  recorder.clear();
  EXPECT_TRUE(recorder.track().empty());
}

TEST(PoseTrack, ReadsBetweenSamplesAndHoldsAtBothEnds) {
  PoseTrack track;
  track.interval = 0.5f;
  for (int i = 0; i <= 4; ++i) track.samples.push_back(drivingAt(i * 0.5f));
  struct Case {
    float t, z, yaw;
  };
  // 1.2 s is 0.4 of the way from sample 2 to sample 3, so z is 10 + 0.4 * 5 = 12 and yaw 30 + 0.4
  // * 15 = 36. Times -1 and 9 lie outside the track and give its end poses.
  const Case cases[] = {{-1, 0, 0}, {0, 0, 0}, {0.25f, 2.5f, 7.5f}, {1.2f, 12, 36}, {2, 20, 60}, {9, 20, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE("t " + std::to_string(c.t));
    const Pose p = track.at(c.t);
    EXPECT_NEAR(p.position.z, c.z, 1e-4f);
    const bl::Vec3 forward = p.rotation * bl::Vec3::forward();
    EXPECT_NEAR(std::atan2(forward.x, forward.z) * 180 / 3.14159265f, c.yaw, 1e-2f);
  }
  // Five samples span four intervals of 0.5 s.
  EXPECT_FLOAT_EQ(track.length(), 2);
  EXPECT_EQ(PoseTrack{}.at(1).position, bl::Vec3{}) << "an empty track reads as the origin";
}

}  // namespace
}  // namespace busline
