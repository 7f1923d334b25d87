#pragma once
// The bus's health bar in the gangster levels and the staged failure when it
// runs out: fire on the bus, a cut to the view behind it, the blast, the burnt
// body and the explosion, then the level-failed screen with its reason.
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/image.h"

namespace busline {

inline constexpr const char* kReasonGangsters = "Gangsters destoyed the Bus";

class VehicleHealthScript : public bl::Component {
 public:
  bl::Ref<bl::Image> healthImage;  // fill 1 = full health; its parent is the bar's panel
  bl::Ref<bl::Object> cam;         // the camera of the blast view
  bl::Ref<bl::Object> fireParticles;
  bl::Ref<bl::AudioSource> blastSound;
  std::vector<bl::Ref<bl::Object>> thingsToHodeOnBlast;
  bl::Ref<bl::Object> levelFailedDialog;

  // One gun hit.
  void DecreaseHealth();

  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<VehicleHealthScript>& t);

 private:
  bl::Sequence stagedFailure();
  bool reportedNoBus_ = false;
};

}  // namespace busline
