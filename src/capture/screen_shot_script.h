#pragma once
// The snapshot button of a level: freezes the bus, grabs the screen (without
// the driving HUD or the ad banner) into the snapshot panel, and from there
// saves the picture as a PNG into the pictures folder or closes the panel.
// Results are told with a toast.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"

namespace busline {

class AdsManager;

inline constexpr const char* kSnapshotSavedToast = "Snapshot saved to gallery!";
inline constexpr const char* kSnapshotSaveFailedToast = "Error! Snapshot not saved";
inline constexpr const char* kNoInternetToast = "Error! Internet not Connected";

class ScreenShotScript : public bl::Component {
 public:
  bl::Ref<bl::Image> snapShot;        // shows the grabbed picture in the panel
  bl::Ref<bl::Object> gamePlay;       // the driving HUD, hidden while grabbing
  bl::Ref<bl::Object> snapshotStuff;  // the panel; its child "Menu" holds the panel's buttons
  bl::Ref<bl::AudioSource> buttonSound;
  bl::Ref<bl::AudioSource> cameraSound;

  void SnapshotButtonClicked();
  void CrossClicked();
  void SaveToGalleryClicked();
  void FBShareClicked(std::string message);
  // Grabs a width x height corner of the screen into another screen's image.
  void TakeSnapshotAndUse(int width, int height, bl::Ref<bl::Image> image);

  const std::shared_ptr<bl::Texture>& picture() const { return screenShot_; }
  // The file the last save wrote ("" when none did).
  const std::filesystem::path& lastSaved() const { return lastSaved_; }

  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<ScreenShotScript>& t);

 private:
  bl::Sequence grabIntoPanel();
  bl::Sequence grabInto(int width, int height, bl::Ref<bl::Image> image);
  bl::Sequence saveToGallery();
  std::shared_ptr<bl::Texture> grab(int width, int height);
  void freezeBus(bool frozen);
  void playIfSoundOn(bl::AudioSource* source);
  bool soundOn();
  bool internetConnected();
  void toast(const std::string& text);
  void logEvent(const char* name);

  std::shared_ptr<bl::Texture> screenShot_;
  std::filesystem::path lastSaved_;
  bl::Ref<AdsManager> adsManager_;
};

}  // namespace busline
