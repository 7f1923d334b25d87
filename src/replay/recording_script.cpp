/*
 * Keeps a fixed-length history of the target's and camera's poses and can put them back to any
 * entry. StartRecording fills the history with the current pose and starts a sampling loop, which
 * puts each new pose at the front and drops the oldest; StopRecording only clears a flag that the
 * loop reads. Rewind reads the same history, with index 0 the newest.
 */
#include "replay/recording_script.h"

#include <cmath>

#include "level/dialog_motion.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace busline {

void RecordingScript::describe(bl::TypeBuilder<RecordingScript>& t) {
  t.field("target", &RecordingScript::target)
      .field("cam", &RecordingScript::cam)
      .field("_frameCount", &RecordingScript::_frameCount)
      .field("timeDuration", &RecordingScript::timeDuration)
      .field("isOrbitCam", &RecordingScript::isOrbitCam)
      .field("minMove", &RecordingScript::minMove)
      .readout("recording", [](const RecordingScript& r) { return r.loopRunning_; })
      .readout("historyLength",
               [](const RecordingScript& r) { return static_cast<int>(r.targetRecordArray.size()); })
      .message("StartRecording", &RecordingScript::StartRecording)
      .message("StopRecording", &RecordingScript::StopRecording)
      .message("Rewind", &RecordingScript::Rewind);
}

// Rounded up so that a part sample still gets a place: 10 a second for 0.25 s gives 3. The negated
// test also turns away a NaN duration.
int RecordingScript::historyLength() const {
  if (_frameCount <= 0 || !(timeDuration > 0)) return 0;
  return static_cast<int>(std::ceil(timeDuration * static_cast<float>(_frameCount)));
}

// Searches only while the target is empty, so one that has gone is looked up again.
bool RecordingScript::findTarget() {
  if (!target) {
    target = engine().findWithTag("Car");
  }
  return static_cast<bool>(target);
}

void RecordingScript::onFirstFrame() {
  const int n = historyLength();
  if (n == 0 && !reportedLength_) {
    reportedLength_ = true;
    engine().log().error("RecordingScript on '" + object().path() + "': no history with _frameCount " +
                         std::to_string(_frameCount) + " and timeDuration " + std::to_string(timeDuration) +
                         " (both must be above 0); nothing is recorded");
    return;
  }
  // The bus's pose rather than placeholders: a rewind before the first start stays where the bus is.
  findTarget();
  fill(snapshot());
}

// A missing target or camera leaves its half of the values at their defaults.
TransformValues RecordingScript::snapshot() const {
  TransformValues v;
  if (target) {
    v.position = target->transform().position();
    v.rotation = target->transform().eulerAngles();
  }
  if (cam) {
    v.camPosition = cam->transform().position();
    v.camRotation = cam->transform().eulerAngles();
  }
  return v;
}

void RecordingScript::fill(const TransformValues& pose) {
  targetRecordArray.assign(static_cast<size_t>(historyLength()), pose);
  // The loop measures movement from here, so it must match the pose just filled in.
  prevPosition = pose.position;
}

void RecordingScript::StartRecording() {
  if (historyLength() == 0) {
    if (!reportedLength_) {
      reportedLength_ = true;
      engine().log().error("RecordingScript on '" + object().path() +
                           "': nothing can be recorded (_frameCount " + std::to_string(_frameCount) +
                           ", timeDuration " + std::to_string(timeDuration) + ")");
    }
    return;
  }
  findTarget();
  // Any earlier history is lost here: every entry becomes the present pose.
  fill(snapshot());
  canRecord = true;
  // One loop only: a second one would sample twice as often and halve the rewindable span.
  if (!loopRunning_) Component::startSequence(samplingLoop());
}

// The loop ends at its next wake-up, up to one step later. A StartRecording before then sets the
// flag again and the same loop carries on.
void RecordingScript::StopRecording() {
  canRecord = false;
}

bl::Sequence RecordingScript::samplingLoop() {
  const RunningFlag running(loopRunning_);
  // StartRecording has already refused a _frameCount of 0 or less, so this division is sound.
  const float step = 1.0f / static_cast<float>(_frameCount);
  while (true) {
    co_await bl::waitSeconds(step);
    if (!canRecord) co_return;
    if (!target) continue;
    // Standing still adds nothing, so the history counts moves rather than seconds, and a long
    // stop does not push older poses out.
    if (bl::distance(target->transform().position(), prevPosition) > minMove) {
      // One out and one in keeps the length constant, so Rewind's range does not change while
      // recording.
      targetRecordArray.pop_back();
      targetRecordArray.insert(targetRecordArray.begin(), snapshot());
      prevPosition = target->transform().position();
    }
  }
}

// With 75 snapshots, 0 to 74 are accepted and 75 only logs a warning. The history is left as it
// is; if the loop is still running, a jump longer than minMove is sampled as a new move.
void RecordingScript::Rewind(int frameNum) {
  if (targetRecordArray.empty() || !findTarget()) return;
  const int last = static_cast<int>(targetRecordArray.size()) - 1;
  if (frameNum < 0 || frameNum > last) {
    engine().log().warning("RecordingScript on '" + object().path() + "': no snapshot " +
                           std::to_string(frameNum) + " (0 to " + std::to_string(last) + ")");
    return;
  }
  const TransformValues& v = targetRecordArray[static_cast<size_t>(frameNum)];
  target->transform().setPosition(v.position);
  target->transform().setEulerAngles(v.rotation);
  // The camera's pose is recorded either way but put back only with isOrbitCam set.
  if (isOrbitCam && cam) {
    cam->transform().setPosition(v.camPosition);
    cam->transform().setEulerAngles(v.camRotation);
  }
}

}  // namespace busline
