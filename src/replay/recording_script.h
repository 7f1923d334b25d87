#pragma once
// A fixed-length history of the bus's recent poses (newest first), sampled
// `_frameCount` times a second while the bus moves, so that a crash can be
// rewound. One sampling loop runs at a time; a fresh start only refills the
// history with the current pose.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"
#include "replay/transform_values.h"

namespace busline {

class RecordingScript : public bl::Component {
 public:
  bl::Ref<bl::Object> target;  // empty: the bus tagged "Car", on the first frame
  bl::Ref<bl::Object> cam;
  int _frameCount = 10;     // samples per second
  float timeDuration = 5;   // s of history
  bool isOrbitCam = false;  // a rewind puts the camera back too
  float minMove = 0.1f;     // m the bus must move for a new sample

  // ceil(timeDuration x _frameCount); 0 (an error is logged) when either is not positive.
  int historyLength() const;
  const std::vector<TransformValues>& history() const { return targetRecordArray; }
  bool isRecording() const { return loopRunning_; }

  void StartRecording();
  void StopRecording();
  void Rewind(int frameNum);

  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<RecordingScript>& t);

 private:
  bool findTarget();
  TransformValues snapshot() const;
  void fill(const TransformValues& pose);
  bl::Sequence samplingLoop();

  std::vector<TransformValues> targetRecordArray;
  bool canRecord = true;
  bl::Vec3 prevPosition;
  bool loopRunning_ = false;
  bool reportedLength_ = false;
};

}  // namespace busline
