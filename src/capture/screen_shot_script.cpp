/*
 * Runs the snapshot panel: the button handlers change the scene at once and leave the picture work
 * to sequences that wait for the end of the frame. `screenShot_` links them: the grab fills it,
 * saving reads it and closing the panel clears it. Opening and closing mirror each other, as
 * `freezeBus` and the HUD switched off by one are undone by the other. The ads manager is looked
 * up on the first frame, and without one the banner and event calls are skipped.
 */
#include "capture/screen_shot_script.h"

#include <ctime>
#include <system_error>

#include "ads/ads_lookup.h"
#include "ads/ads_manager.h"
#include "ads/analytics_events.h"
#include "ads/show_toast.h"
#include "capture/gallery_file.h"
#include "platform/ads/ad_services.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/device/toasts.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/image_file.h"
#include "platform/render/render_world.h"
#include "platform/storage/app_folders.h"
#include "platform/ui/sprite.h"
#include "state/saved_progress.h"

namespace busline {

namespace {

// Must match the tag that `buildBus` puts on the bus's root, or `freezeBus` finds nothing and
// returns.
constexpr const char* kScreenShotBusTag = "Car";
constexpr const char* kScreenShotGalleryFolder = "Busline";

}  // namespace

void ScreenShotScript::describe(bl::TypeBuilder<ScreenShotScript>& t) {
  t.field("snapShot", &ScreenShotScript::snapShot)
      .field("gamePlay", &ScreenShotScript::gamePlay)
      .field("snapshotStuff", &ScreenShotScript::snapshotStuff)
      .field("buttonSound", &ScreenShotScript::buttonSound)
      .field("cameraSound", &ScreenShotScript::cameraSound)
      .message("SnapshotButtonClicked", &ScreenShotScript::SnapshotButtonClicked)
      .message("CrossClicked", &ScreenShotScript::CrossClicked)
      .message("SaveToGalleryClicked", &ScreenShotScript::SaveToGalleryClicked)
      .message("FBShareClicked", &ScreenShotScript::FBShareClicked)
      .readout("saved", [](const ScreenShotScript& c) { return c.lastSaved_.string(); });
}

void ScreenShotScript::onFirstFrame() {
  adsManager_ = findAdsManager(engine());
}

// A stored value of 0 means sound is on; anything else mutes.
bool ScreenShotScript::soundOn() {
  return SavedProgress(engine()).sfx() == 0;
}

void ScreenShotScript::playIfSoundOn(bl::AudioSource* source) {
  if (source && soundOn()) source->play();
}

void ScreenShotScript::logEvent(const char* name) {
  if (adsManager_) adsManager_->LogEvent(name);
}

// The scene's own "Toast" object is preferred. The engine's toast system is the fallback when that
// object or its component is absent, and with neither the text is dropped.
void ScreenShotScript::toast(const std::string& text) {
  bl::Object* holder = engine().find("Toast");
  if (auto* shower = holder ? holder->getComponent<ShowToast>() : nullptr) {
    shower->showToastOnUiThread(text);
  } else if (bl::ToastSystem* toasts = bl::ToastSystem::find(engine())) {
    toasts->show(text);
  }
}

// The bus stops dead (kinematic) and goes quiet while the panel is open.
void ScreenShotScript::freezeBus(bool frozen) {
  bl::Object* bus = engine().findWithTag(kScreenShotBusTag);
  if (!bus) return;
  if (auto* body = bus->getComponent<bl::RigidBody>()) body->setKinematic(frozen);
  bl::Transform* sounds = bus->transform().find("Sounds");
  if (!sounds) return;
  if (frozen) {
    // Going quiet needs no check of the sound setting, but coming back does: a player who has
    // sound off must not hear the bus after closing the panel.
    sounds->object().setActive(false);
  } else if (soundOn()) {
    sounds->object().setActive(true);
  }
}

void ScreenShotScript::SnapshotButtonClicked() {
  playIfSoundOn(cameraSound.get());
  if (gamePlay) gamePlay->setActive(false);
  object().setActive(true);
  freezeBus(true);
  logEvent(analytics::kSnapShotClicked);
  startSequence(grabIntoPanel());
}

void ScreenShotScript::CrossClicked() {
  playIfSoundOn(buttonSound.get());
  if (snapshotStuff) {
    if (bl::Transform* menu = snapshotStuff->transform().find("Menu")) menu->object().setActive(false);
    snapshotStuff->setActive(false);
  }
  if (gamePlay) gamePlay->setActive(true);
  // Dropping the picture here is also what tells a save still waiting for the end of the frame to
  // give up.
  screenShot_.reset();
  if (snapShot) snapShot->sprite.reset();
  freezeBus(false);
  object().setActive(false);
}

void ScreenShotScript::SaveToGalleryClicked() {
  playIfSoundOn(buttonSound.get());
  logEvent(analytics::kSaveToGalleryClicked);
  // The handler returns before anything is written; the outcome arrives later as a toast.
  startSequence(saveToGallery());
}

void ScreenShotScript::FBShareClicked(std::string /*message*/) {
  playIfSoundOn(buttonSound.get());
  if (internetConnected()) {
    logEvent(analytics::kFbShareClicked);
  } else {
    toast(kNoInternetToast);
  }
}

void ScreenShotScript::TakeSnapshotAndUse(int width, int height, bl::Ref<bl::Image> image) {
  startSequence(grabInto(width, height, std::move(image)));
}

// The probe itself says so when it fails; the share then says it again.
bool ScreenShotScript::internetConnected() {
  auto* services = engine().system<bl::ads::AdServices>();
  // Only a simulation set to offline counts as no connection. With no ad services, or services
  // without a simulation, the answer is online.
  const bool online = !services || !services->simulation() || services->simulation()->settings().online;
  if (!online) toast(kNoInternetToast);
  return online;
}

std::shared_ptr<bl::Texture> ScreenShotScript::grab(int width, int height) {
  bl::RenderWorld* world = bl::RenderWorld::find(engine());
  // Sizes of zero or less give no picture, which also covers the default size `grabIntoPanel`
  // passes when there is no render world.
  if (!world || width <= 0 || height <= 0) return nullptr;
  return world->readScreen({0, 0, static_cast<float>(width), static_cast<float>(height)});
}

bl::Sequence ScreenShotScript::grabIntoPanel() {
  if (adsManager_) adsManager_->HideBanner();
  // The banner and the HUD are switched off before this wait, so the screen read after it comes
  // from a frame drawn without them.
  co_await bl::endOfFrame();
  bl::RenderWorld* world = bl::RenderWorld::find(engine());
  const bl::PixelSize size = world ? world->screenSize() : bl::PixelSize{};
  // The read must come before the panel is switched on and the banner returns, or they could end
  // up in the picture.
  screenShot_ = grab(size.width, size.height);
  if (snapshotStuff) snapshotStuff->setActive(true);
  if (adsManager_) adsManager_->ShowBanner();
  // A failed grab clears the image, so the panel does not go on showing an earlier picture.
  if (snapShot) snapShot->sprite = screenShot_ ? bl::Sprite::fromTexture(screenShot_) : nullptr;
  if (snapshotStuff) {
    if (bl::Transform* menu = snapshotStuff->transform().find("Menu")) menu->object().setActive(true);
  }
  if (gamePlay) gamePlay->setActive(true);
}

bl::Sequence ScreenShotScript::grabInto(int width, int height, bl::Ref<bl::Image> image) {
  if (adsManager_) adsManager_->HideBanner();
  co_await bl::endOfFrame();
  // The result is kept in `screenShot_` as well, so `picture` and a later save refer to this grab
  // and no longer to the panel's.
  screenShot_ = grab(width, height);
  if (adsManager_) adsManager_->ShowBanner();
  if (image) image->sprite = screenShot_ ? bl::Sprite::fromTexture(screenShot_) : nullptr;
}

bl::Sequence ScreenShotScript::saveToGallery() {
  co_await bl::endOfFrame();
  // The panel was closed before the frame ended: there is nothing left to keep.
  if (!screenShot_) {
    engine().log().warning("ScreenShotScript on '" + object().name() + "': no picture to save");
    co_return;
  }
  const bl::AppFolders* folders = bl::appFolders(engine());
  if (!folders) {
    engine().log().warning("snapshot not saved: this engine has no pictures folder");
    toast(kSnapshotSaveFailedToast);
    co_return;
  }
  const std::filesystem::path folder = folders->pictures / kScreenShotGalleryFolder;
  std::error_code folderError;
  std::filesystem::create_directories(folder, folderError);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // `localtime_r` fills the caller's own struct, where `localtime` would use a shared static one.
  localtime_r(&now, &local);
  const std::filesystem::path file = freeGalleryPath(folder, galleryBaseName(local));
  std::string error;
  // With a folder error the write is not tried and `error` stays empty, which is why the message
  // below picks its text by `folderError`.
  if (folderError || !bl::writeImageFile(*screenShot_, file.string(), bl::ImageFileFormat::Png, 100, error)) {
    engine().log().warning("snapshot not saved: " +
                           (folderError ? folder.string() + ": " + folderError.message() : error));
    toast(kSnapshotSaveFailedToast);
    co_return;
  }
  // Set only after a successful write, so a failed save leaves the path of the previous one.
  lastSaved_ = file;
  engine().log().info("snapshot saved to " + file.string());
  toast(kSnapshotSavedToast);
  logEvent(analytics::kSaveToGalleryClicked);
}

}  // namespace busline
