#pragma once
// The bus's pose (position and rotation) through one level run, sampled every
// `interval` seconds of the level's stopwatch from the moment it starts, and
// read back at any stopwatch time between the samples.
#include <vector>

#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace busline {

struct Pose {
  bl::Vec3 position;  // m, world
  bl::Quat rotation;
};

struct PoseTrack {
  float interval = 0.1f;      // s of stopwatch time between samples
  float runSeconds = 0;       // s on the stopwatch when the level was completed
  std::vector<Pose> samples;  // sample i at i * interval

  bool empty() const { return samples.empty(); }
  float length() const;  // s covered by the samples
  // The pose at stopwatch time `t`, interpolated between samples; before the
  // first it is the first, past the last the last.
  Pose at(float t) const;
};

// Builds a track from the stopwatch time and bus pose of each frame. A frame
// rarely falls on a sample's time, so each sample is placed between the two
// frames around it.
class PoseRecorder {
 public:
  explicit PoseRecorder(float interval = 0.1f);

  // `t`: the stopwatch's seconds this frame (they only grow while it counts).
  void add(float t, const Pose& pose);
  const PoseTrack& track() const { return track_; }
  PoseTrack finish(float runSeconds);
  void clear();

 private:
  PoseTrack track_;
  bool hasLast_ = false;
  float lastTime_ = 0;
  Pose last_;
};

}  // namespace busline
