/*
 * Runs the level-failed screen as a chain of timed sequences. The first frame fills in the texts,
 * handles ads and analytics, and starts two things side by side: freezePicture, which renders the
 * level once into a texture, and ShowMenu, which slides the buttons in, switches on the picture's
 * frame and then calls ShowFailed for the title and its sound. The exit buttons all go through
 * leaveTo, which clears the level flags and loads the next scene. Constants carries the level
 * number, the reason and the wanted scene.
 */
#include "levelend/level_fail_script.h"

#include <algorithm>
#include <vector>

#include "ads/ads_lookup.h"
#include "ads/ads_manager.h"
#include "ads/analytics_events.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/tween/tween_system.h"
#include "state/constants.h"
#include "state/saved_progress.h"

namespace busline {

namespace {

constexpr float kLevelFailSlideSeconds = 0.5f;       // s per button
// Comes to 0.2 s, less than the 0.5 s slide, so the buttons overlap: the second sets off while the
// first is still moving.
constexpr float kLevelFailButtonStep = 0.5f / 2.5f;  // s between the buttons' starts
constexpr double kLevelFailShowLead = 0.25;          // s the picture comes before the last button lands
constexpr double kLevelFailTitleDelay = 0.5;         // s
constexpr float kLevelFailTitleScaleSeconds = 0.25f;
constexpr float kLevelFailTitleMoveSeconds = 0.125f;
constexpr double kLevelFailSoundDelay = 0.15;  // s after the title starts
const bl::Vec3 kLevelFailTitleAt{155, -29, 0};
constexpr int kLevelFailPictureWidth = 640;  // px of the frozen picture
constexpr int kLevelFailPictureHeight = 360;

// The camera showing the level now: the driving camera, or the hit or blast camera that replaced it.
bl::Camera* levelFailViewCamera(bl::Engine& engine) {
  if (bl::Camera* main = bl::Camera::main(engine)) return main;
  for (bl::Camera* c : engine.findObjectsOfType<bl::Camera>()) {
    // A camera with a target texture draws into that texture and not to the screen, so it can't be
    // the view the player sees.
    if (c->isActiveAndEnabled() && !c->targetTexture) return c;
  }
  return nullptr;
}

}  // namespace

void LevelFailScript::describe(bl::TypeBuilder<LevelFailScript>& t) {
  t.field("levelText", &LevelFailScript::levelText)
      .field("levelFailedText", &LevelFailScript::levelFailedText)
      .field("screenShot", &LevelFailScript::screenShot)
      .field("failed", &LevelFailScript::failed)
      .field("gamePlayUI", &LevelFailScript::gamePlayUI)
      .field("sfx", &LevelFailScript::sfx)
      .field("picture", &LevelFailScript::picture)
      .field("menuDelay", &LevelFailScript::menuDelay)
      .field("buttonX", &LevelFailScript::buttonX)
      .field("loadingScene", &LevelFailScript::loadingScene)
      .field("mainMenuScene", &LevelFailScript::mainMenuScene)
      .field("levelListScene", &LevelFailScript::levelListScene)
      .message("RestartClicked", &LevelFailScript::RestartClicked)
      .message("MainMenuClicked", &LevelFailScript::MainMenuClicked)
      .message("LevelsClicked", &LevelFailScript::LevelsClicked)
      .message("WatchAdClicked", &LevelFailScript::WatchAdClicked)
      .message("ShowMenu", &LevelFailScript::ShowMenu)
      .message("ShowFailed", &LevelFailScript::ShowFailed);
}

// The ads manager is looked up once and kept, as RestartClicked logs through it later. The picture
// is started right away, before the menu's delay, so it shows the level close to the moment of
// failure.
void LevelFailScript::onFirstFrame() {
  if (gamePlayUI) gamePlayUI->setActive(false);
  if (levelText) levelText->setText("Level " + std::to_string(Constants::levelNum));
  if (levelFailedText) levelFailedText->setText(Constants::levelFailedText);
  if (bl::Transform* m = transform().find("Dialog/Menu")) menu = &m->object();
  adsManager = findAdsManager(engine());
  if (adsManager) {
    adsManager->ShowAdmobInterstitial();
    adsManager->ShowBanner();
  }
  ++Constants::gamePlayAdCount;
  if (adsManager) adsManager->LogEvent(analytics::levelFailed(Constants::levelNum));
  if (!sfx) sfx = engine().findObjectOfType<Sfx>();
  startSequence(freezePicture());
  ShowMenu(menuDelay);
}

// The picture camera hangs under the level's view camera, not under this screen, so it has to be
// removed by hand.
void LevelFailScript::onDisable() {
  if (pictureCamera_) engine().destroy(pictureCamera_.get());
}

// One frame of the level as it was when the screen opened, kept still behind the title.
bl::Sequence LevelFailScript::freezePicture() {
  // Without a picture target or a camera to copy there is nothing to freeze, and the rest of the
  // screen goes on as usual.
  if (!picture) co_return;
  bl::Camera* view = levelFailViewCamera(engine());
  if (!view) co_return;
  auto texture = bl::Texture::createRenderTexture(kLevelFailPictureWidth, kLevelFailPictureHeight);
  // A child of the view camera, so it is meant to look from the same place; the lens values are
  // copied below because a new camera doesn't share them.
  bl::Object* holder = engine().createObject("FrozenPictureCamera", &view->transform());
  auto* camera = holder->addComponent<bl::Camera>();
  camera->fieldOfView = view->fieldOfView;
  camera->nearClipPlane = view->nearClipPlane;
  camera->farClipPlane = view->farClipPlane;
  camera->targetTexture = texture;
  camera->depth = view->depth - 1;
  pictureCamera_ = holder;
  picture->texture = texture;
  // Waiting for the end of the frame gives the new camera one chance to draw. Switching it off
  // afterwards keeps that image in the texture instead of a live view.
  co_await bl::endOfFrame();
  // onDisable may have destroyed the camera during the wait, hence the check.
  if (pictureCamera_) pictureCamera_->getComponent<bl::Camera>()->setEnabled(false);
}

// A plain method that can be registered as a message; the waiting is done in the sequence it
// starts.
void LevelFailScript::ShowMenu(float delay) {
  startSequence(showMenu(delay));
}

// Slides the buttons in one after another, then brings up the picture's frame and the title. With
// three buttons and a delay of 0.35 s they start 0, 0.2 and 0.4 s after the first wait, and the
// second wait is 0.4 + 0.35 - 0.25 = 0.5 s.
bl::Sequence LevelFailScript::showMenu(float delay) {
  co_await bl::waitSeconds(delay);
  float lastDelay = 0;
  if (menu) {
    auto* tweens = engine().system<bl::TweenSystem>();
    std::vector<bl::Transform*> buttons = menu->transform().children();
    for (size_t i = 0; i < buttons.size(); ++i) {
      const float d = static_cast<float>(i) * kLevelFailButtonStep;
      lastDelay = d;
      bl::Ref<bl::Object> button = &buttons[i]->object();
      // Gets the same delay as the tween below, so sound and movement start together.
      PlaySwooshSound(button, d);
      if (tweens) {
        tweens->moveLocalX(button, buttonX, kLevelFailSlideSeconds).setDelay(d).setEase(bl::Ease::BackOut);
      }
    }
  }
  // The clamp matters when there are no buttons and the delay is under 0.25 s, where the sum would
  // be negative.
  co_await bl::waitSeconds(std::max(0.0, static_cast<double>(lastDelay) + delay - kLevelFailShowLead));
  if (screenShot) screenShot->object().setActive(true);
  ShowFailed();
}

void LevelFailScript::PlaySwooshSound(bl::Ref<bl::Object> button, float delay) {
  startSequence(playSwoosh(std::move(button), delay));
}

// The swoosh is part of the slide, so it plays whatever the sound setting says.
bl::Sequence LevelFailScript::playSwoosh(bl::Ref<bl::Object> button, float delay) {
  // The button is held as a Ref because it may be destroyed during this wait, which is why it is
  // checked again afterwards.
  co_await bl::waitSeconds(delay);
  if (!button) co_return;
  if (auto* source = button->getComponent<bl::AudioSource>()) source->play();
}

void LevelFailScript::ShowFailed() {
  startSequence(showFailed());
}

// Scale and move start together, but the move takes 0.125 s and the scale 0.25 s, so the title is
// in place before it reaches full size. The sound follows 0.15 s after the title starts, from the
// audio source on this object, and plays even if no title is set.
bl::Sequence LevelFailScript::showFailed() {
  co_await bl::waitSeconds(kLevelFailTitleDelay);
  if (failed) {
    failed->setActive(true);
    if (auto* tweens = engine().system<bl::TweenSystem>()) {
      tweens->scale(failed, bl::Vec3::one(), kLevelFailTitleScaleSeconds).setEase(bl::Ease::ExpoOut);
      tweens->moveLocal(failed, kLevelFailTitleAt, kLevelFailTitleMoveSeconds).setEase(bl::Ease::Linear);
    }
  }
  co_await bl::waitSeconds(kLevelFailSoundDelay);
  // 0 means that sound effects are on.
  if (SavedProgress(engine()).sfx() == 0) {
    if (auto* source = object().getComponent<bl::AudioSource>()) source->play();
  }
}

// The click, the flags and SceneToLoad are all dealt with before loadScene, which may replace this
// screen. The loading scene is used only if its name is in the scene list.
void LevelFailScript::leaveTo(const std::string& scene) {
  if (sfx) sfx->PlayButtonSound();
  clearFlagsLeavingLevel();
  Constants::SceneToLoad = scene;
  // Until the loading screen exists the wanted scene is loaded straight away.
  const auto names = engine().scenes().sceneNames();
  const bool hasLoading = std::find(names.begin(), names.end(), loadingScene) != names.end();
  engine().scenes().loadScene(hasLoading ? loadingScene : scene);
}

// levelNum stays as it is, so the reloaded scene plays the same level.
void LevelFailScript::RestartClicked() {
  if (adsManager) adsManager->LogEvent(analytics::levelRetry(Constants::levelNum));
  leaveTo(engine().scenes().activeSceneName());
}

void LevelFailScript::MainMenuClicked() {
  leaveTo(mainMenuScene);
}

void LevelFailScript::LevelsClicked() {
  leaveTo(levelListScene);
}

}  // namespace busline
