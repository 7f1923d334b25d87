#pragma once
// The list of the 13 levels: the unlocked ones open, the rest covered by
// their lock, each showing its best stars; a chosen level starts through the
// loading screen. Also starts the menu music and, on a return from a level,
// an interstitial and the rate dialog.
#include <memory>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"

namespace busline {

class AdsManager;

class LevelSelectionScript : public bl::Component {
 public:
  static constexpr float kRateDialogAfterSeconds = 0.5f;  // s
  static constexpr float kScrollSeconds = 2;              // s the strip takes to slide in

  bl::Ref<bl::Object> levels;  // child i is level i + 1's button
  bl::Ref<bl::Object> rateDialog;
  bl::Ref<bl::AudioSource> buttonSound;
  bl::Ref<bl::RectTransform> scroll;
  bl::Ref<bl::Object> sheet;
  std::shared_ptr<bl::Sprite> starFull, starEmpty;  // looks of an earned and a missing star
  float scrollFromX = -5252;                        // canvas units, the strip's anchored x at the start

  void LevelClicked(int levelNum);
  void PlayClicked();
  void BackClicked();
  void CancelClicked();

  void onCreate() override;
  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<LevelSelectionScript>& t);

 private:
  bl::Sequence ShowRateDialog();
  void playClick();
  void showLocksAndStars(int unlocked);
  void showStars(bl::Transform& button, int levelNum);
  void startMenuMusic();

  bl::Ref<AdsManager> adsManager;
};

}  // namespace busline
