#pragma once
// The objective dialog: slides in, types the objective, and on OK hands the
// bus to the player (sounds, physics, cleared input, crashes back on, the
// rewind's recording). The mission parts reuse it for each next objective.
#include <memory>
#include <string>
#include <vector>

#include "missions/auto_type.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "replay/rewind_script.h"
#include "state/sfx.h"

namespace busline {

class ObjectiveDialogScript : public bl::Component {
 public:
  bl::Ref<bl::Object> dialog;
  bl::Ref<bl::Object> bg;
  bl::Ref<bl::Text> objText;
  bl::Ref<bl::Image> icon;
  std::vector<std::shared_ptr<bl::Sprite>> levelIcons;
  bl::Ref<bl::Object> okButton;
  bl::Ref<AutoType> autoType;
  bl::Ref<bl::Object> gameplayUI;
  bl::Ref<bl::Object> CutScene;  // found by `cutSceneName` on the first frame
  bl::Ref<bl::Object> mainCamera;
  bl::Ref<bl::Object> extraCamera;
  bl::Ref<RewindScript> rewindScript;
  bl::Ref<bl::Object> busDoor;
  std::shared_ptr<bl::AudioClip> engineStart;
  bl::Ref<Sfx> sfx;
  std::string cutSceneName = "Cut Scene";
  std::string levelManagerName = "Level Manager";
  std::string inputManagerName = "InputManager";
  float hiddenY = -650;  // local y the dialog slides up from

  void ShowObjective(std::string text, bl::Ref<bl::Object> camera, float delay);
  void TypeObjectiveText();
  void showOkButton();
  void OkClicked();
  void EmptyAreaClicked();

  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<ObjectiveDialogScript>& t);

 private:
  bl::Sequence showSequence(float delay);
  void closeDoor();

  int tapCount = 0;
  bool isFirstTimeDialogShow = true;
  int okCallback_ = 0;
};

}  // namespace busline
