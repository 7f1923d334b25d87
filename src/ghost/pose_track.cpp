#include "ghost/pose_track.h"

#include <algorithm>
#include <cmath>

namespace busline {

namespace {

Pose blend(const Pose& a, const Pose& b, float t) {
  return {bl::lerp(a.position, b.position, t), bl::slerp(a.rotation, b.rotation, t)};
}

}  // namespace

float PoseTrack::length() const {
  return samples.empty() ? 0 : static_cast<float>(samples.size() - 1) * interval;
}

Pose PoseTrack::at(float t) const {
  if (samples.empty()) return {};
  if (!(t > 0) || !(interval > 0)) return samples.front();
  const float index = t / interval;
  const size_t last = samples.size() - 1;
  if (index >= static_cast<float>(last)) return samples.back();
  const size_t i = static_cast<size_t>(index);
  return blend(samples[i], samples[i + 1], index - static_cast<float>(i));
}

PoseRecorder::PoseRecorder(float interval) {
  track_.interval = interval;
}

void PoseRecorder::add(float t, const Pose& pose) {
  if (!std::isfinite(t) || t < 0) return;
  if (!hasLast_) {
    // The first frame of the run stands for the stopwatch's start.
    track_.samples.push_back(pose);
    hasLast_ = true;
    lastTime_ = t;
    last_ = pose;
    return;
  }
  if (t <= lastTime_) {
    // A frame with the stopwatch still: the bus may still move (a rewind, the pause easing out).
    last_ = pose;
    return;
  }
  for (;;) {
    const float due = static_cast<float>(track_.samples.size()) * track_.interval;
    if (due > t) break;
    const float between = std::clamp((due - lastTime_) / (t - lastTime_), 0.0f, 1.0f);
    track_.samples.push_back(blend(last_, pose, between));
  }
  lastTime_ = t;
  last_ = pose;
}

PoseTrack PoseRecorder::finish(float runSeconds) {
  PoseTrack done = track_;
  done.runSeconds = runSeconds;
  // The pose at the very end, so the ghost comes to rest where the run ended.
  if (hasLast_ && runSeconds > done.length()) done.samples.push_back(last_);
  return done;
}

void PoseRecorder::clear() {
  const float interval = track_.interval;
  track_ = {};
  track_.interval = interval;
  hasLast_ = false;
}

}  // namespace busline
