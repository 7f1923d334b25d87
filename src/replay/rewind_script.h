#pragma once
// The rewind screen: while it is open the bus is held and a slider picks a
// recorded pose (higher values further back); continuing resumes play there.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/slider.h"
#include "replay/recording_script.h"

namespace busline {

class RewindScript : public bl::Component {
 public:
  bl::Ref<RecordingScript> recordingScript;
  bl::Ref<bl::Slider> timeSlider;  // bound to Rewind on value change
  bl::Ref<bl::Object> gameUI;
  bl::Ref<bl::Object> mainCamera;

  void Rewind(float sliderValue);
  void DoneRewinding();
  void StartRecording();

  void onFirstFrame() override;
  void onEnable() override;

  static void describe(bl::TypeBuilder<RewindScript>& t);

 private:
  void setSliderRange();
  void setBusKinematic(bool kinematic);
};

}  // namespace busline
