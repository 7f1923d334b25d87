/*
 * Runs the pause menu through four states: hidden, sliding in, paused, sliding out. PauseClicked
 * remembers the bus's motion, freezes it and activates this object; onEnable fills the dialog and
 * starts the slide, whose end calls PauseEverything to slow the time. ResumeClicked restores the
 * time and slides the dialog out, after which HideDialog gives the bus its motion back and
 * switches the object off. Slide ends arrive as messages, so both handlers check the state first
 * and ignore one that a later click has overtaken. The exit buttons use leaveTo, which restores
 * the time scale but not the bus.
 */
#include "level/pause_script.h"

#include <algorithm>

#include "ads/ads_lookup.h"
#include "ads/ads_manager.h"
#include "level/control_layouts.h"
#include "level/dialog_motion.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/tween/tween_system.h"
#include "state/constants.h"
#include "state/saved_progress.h"
#include "vehicle/child_lookup.h"

namespace busline {

namespace {

constexpr const char* kSkidSoundName = "Skid Sound AudioSource";

}  // namespace

void PauseOpener::describe(bl::TypeBuilder<PauseOpener>& t) {
  t.field("pauseDialog", &PauseOpener::pauseDialog).message("PauseClicked", &PauseOpener::PauseClicked);
}

void PauseOpener::PauseClicked() {
  if (!pauseDialog) {
    engine().log().error("PauseOpener on '" + object().path() + "': 'pauseDialog' is not set");
    return;
  }
  pauseDialog->setActive(true);
  pauseDialog->sendMessage("PauseClicked", {}, true);
}

void PauseScript::describe(bl::TypeBuilder<PauseScript>& t) {
  t.field("dialog", &PauseScript::dialog)
      .field("levelText", &PauseScript::levelText)
      .field("objText", &PauseScript::objText)
      .field("steeringControls", &PauseScript::steeringControls)
      .field("buttonControls", &PauseScript::buttonControls)
      .field("sfxBtn", &PauseScript::sfxBtn)
      .field("mfxBtn", &PauseScript::mfxBtn)
      .field("steeringControlSelected", &PauseScript::steeringControlSelected)
      .field("steeringControlDisabled", &PauseScript::steeringControlDisabled)
      .field("buttonControlSelected", &PauseScript::buttonControlSelected)
      .field("buttonControlDisabled", &PauseScript::buttonControlDisabled)
      .field("sfxEnabled", &PauseScript::sfxEnabled)
      .field("sfxDisabled", &PauseScript::sfxDisabled)
      .field("mfxEnabled", &PauseScript::mfxEnabled)
      .field("mfxDisabled", &PauseScript::mfxDisabled)
      .field("controls", &PauseScript::controls)
      .field("gamePlayUI", &PauseScript::gamePlayUI)
      .field("sfx", &PauseScript::sfx)
      .field("pausedTimeScale", &PauseScript::pausedTimeScale)
      .field("hiddenY", &PauseScript::hiddenY)
      .field("loadingScene", &PauseScript::loadingScene)
      .field("mainMenuScene", &PauseScript::mainMenuScene)
      .field("levelListScene", &PauseScript::levelListScene)
      .field("inputManagerName", &PauseScript::inputManagerName)
      .readout("state", [](const PauseScript& p) { return static_cast<int>(p.state_); })
      .message("PauseClicked", &PauseScript::PauseClicked)
      .message("ResumeClicked", &PauseScript::ResumeClicked)
      .message("RestartClicked", &PauseScript::RestartClicked)
      .message("MainMenuClicked", &PauseScript::MainMenuClicked)
      .message("LevelsClicked", &PauseScript::LevelsClicked)
      .message("ButtonControlsClicked", &PauseScript::ButtonControlsClicked)
      .message("SfxClicked", &PauseScript::SfxClicked)
      .message("MfxClicked", &PauseScript::MfxClicked)
      .message("ControlsClicked", &PauseScript::ControlsClicked)
      .message("PauseEverything", &PauseScript::PauseEverything)
      .message("HideDialog", &PauseScript::HideDialog);
}

void PauseScript::onFirstFrame() {
  if (!sfx) sfx = engine().findObjectOfType<Sfx>();
  findAds();
}

void PauseScript::findAds() {
  // The lookup runs again before each use until it succeeds, so a manager that appears after the
  // first frame is still picked up.
  if (!adsManager) adsManager = findAdsManager(engine());
}

void PauseScript::playClick() {
  if (!sfx) sfx = engine().findObjectOfType<Sfx>();
  if (sfx) sfx->PlayButtonSound();
}

bl::Object* PauseScript::findBus() {
  // Once found, the bus is kept, so HideDialog gives the motion back to the object PauseClicked
  // took it from, even if its tag has changed in between.
  if (!car) car = engine().findWithTag("Car");
  return car.get();
}

bl::Object* PauseScript::soundsOf(bl::Object* bus) const {
  return bus ? findChildDeep(*bus, "Sounds") : nullptr;
}

void PauseScript::onEnable() {
  SavedProgress progress(engine());
  controlNum = progress.controls();
  // Both sound settings are stored as 1 for off and 0 for on.
  if (progress.mfx() == 1) {
    if (auto* own = object().getComponent<bl::AudioSource>()) own->volume = 0;
  }
  if (objText) objText->setText(Constants::levelObj);
  if (levelText) levelText->setText("Level " + std::to_string(Constants::levelNum));
  showLayoutLooks();
  if (progress.sfx() == 1 && sfxBtn && sfxDisabled) sfxBtn->sprite = sfxDisabled;
  if (progress.mfx() == 1 && mfxBtn && mfxDisabled) mfxBtn->sprite = mfxDisabled;
  slideIn();
  findAds();
  if (adsManager) adsManager->ShowBanner();
}

void PauseScript::slideIn() {
  state_ = State::SlidingIn;
  auto* tweens = engine().system<bl::TweenSystem>();
  if (!tweens || !dialog) {
    // With no tween there is no completion message to wait for, so the pause takes effect at once.
    PauseEverything();
    return;
  }
  // Ends a slide-out still under way, so that two tweens do not pull the dialog in opposite
  // directions.
  tweens->cancel(dialog);
  // The tween moves the dialog, but its completion message goes to the pause object, which has the
  // PauseEverything handler.
  tweens->moveLocal(dialog, {0, 0, 0}, kDialogSlideSeconds)
      .setDelay(kDialogSlideDelay)
      .setEase(bl::Ease::ExpoOut)
      .setOnCompleteTarget(bl::Ref<bl::Object>(&object()), "PauseEverything");
}

void PauseScript::PauseEverything() {
  // A resume during the slide-in already gave the time back.
  if (state_ != State::SlidingIn) return;
  state_ = State::Paused;
  // At the default scale of 0.00005, one real second moves game time on by 0.05 ms, so a single
  // game second would take 20,000 real ones.
  engine().time().setTimeScale(pausedTimeScale);
}

void PauseScript::PauseClicked() {
  playClick();
  bl::Object* bus = findBus();
  // A pause during the slide-out still holds the bus as the first pause found it.
  if (bus && !holdingBus_) {
    // Once set, this flag protects the values below from being overwritten. A second reading would
    // find the kinematic body and the silenced sounds that this method itself produced, and the
    // resume would then leave the bus frozen and mute.
    holdingBus_ = true;
    bl::Object* sounds = soundsOf(bus);
    heldSoundsOn_ = sounds && sounds->activeSelf();
    if (auto* body = bus->getComponent<bl::RigidBody>()) {
      heldKinematic_ = body->isKinematic();
      // The velocities must be read before setKinematic below, because that switch stops the body.
      heldVelocity_ = body->velocity();
      heldAngularVelocity_ = body->angularVelocity();
    }
  }
  if (bus) {
    if (bl::Object* sounds = soundsOf(bus)) sounds->setActive(false);
    if (auto* body = bus->getComponent<bl::RigidBody>()) body->setKinematic(true);
  }
  // During a slide-out the object is still on, so onEnable would not run again and the slide is
  // restarted directly. When the object is off, activating it runs onEnable, which slides the
  // dialog in. When it is on and already sliding in or paused, nothing is restarted.
  if (object().activeSelf() && state_ == State::SlidingOut) {
    slideIn();
  } else if (!object().activeSelf()) {
    object().setActive(true);
  }
  if (gamePlayUI) gamePlayUI->setActive(false);
  findAds();
  if (adsManager) {
    adsManager->ShowAdmobInterstitial();
    adsManager->RequestAdmobInterstitial();
  }
}

void PauseScript::ResumeClicked() {
  playClick();
  // Normal time has to be back before the slide-out starts: at the paused scale its tween would
  // barely move and HideDialog would be put off almost without end.
  engine().time().setTimeScale(1);
  findAds();
  if (adsManager) adsManager->HideBanner();
  // Set ahead of the early exit below, because HideDialog does nothing in any other state.
  state_ = State::SlidingOut;
  auto* tweens = engine().system<bl::TweenSystem>();
  if (!tweens || !dialog) {
    HideDialog();
    return;
  }
  tweens->cancel(dialog);
  tweens->moveLocalY(dialog, hiddenY, kDialogSlideSeconds)
      .setDelay(kDialogSlideDelay)
      .setEase(bl::Ease::ExpoOut)
      .setOnCompleteTarget(bl::Ref<bl::Object>(&object()), "HideDialog");
}

void PauseScript::HideDialog() {
  // A new pause during the slide-out has set SlidingIn by now, so a late completion message ends
  // here and the bus stays held.
  if (state_ != State::SlidingOut) return;
  state_ = State::Hidden;
  holdingBus_ = false;
  // Read now and not at the pause, since the player may have changed the setting in the menu.
  const bool effectsOn = SavedProgress(engine()).sfx() == 0;
  if (bl::Object* bus = findBus()) {
    if (auto* body = bus->getComponent<bl::RigidBody>()) {
      // A bus that was already kinematic when the pause came stays so, and its velocities are then
      // left alone.
      body->setKinematic(heldKinematic_);
      // The engine's kinematic switch stops a body dead: apply it now, then give back the speed it had.
      if (!heldKinematic_) {
        if (auto* world = engine().system<bl::PhysicsWorld>()) world->syncTransforms();
        body->setVelocity(heldVelocity_);
        body->setAngularVelocity(heldAngularVelocity_);
      }
    }
    // Sounds return only if they were on before the pause and effects are on now. A bus found
    // silent stays silent, even if effects were switched on in the menu.
    const bool soundsOn = heldSoundsOn_ && effectsOn;
    if (bl::Object* sounds = soundsOf(bus)) sounds->setActive(soundsOn);
    // The pause does not remember this object's own state; it takes the value worked out for the
    // bus sounds.
    if (bl::Object* skid = findChildDeep(*bus, kSkidSoundName)) skid->setActive(soundsOn);
  }
  if (gamePlayUI) gamePlayUI->setActive(true);
  object().setActive(false);
  // SfxClicked mutes effects by pausing the audio system, so with effects off it has to stay
  // paused.
  if (effectsOn) {
    if (auto* audio = engine().system<bl::AudioSystem>()) audio->setPaused(false);
  }
}

void PauseScript::leaveTo(const std::string& scene) {
  playClick();
  // The exits do not pass through ResumeClicked, so the paused time scale is undone here.
  engine().time().setTimeScale(1);
  // Kept in shared state because the scene loaded below may be the loading scene and not the
  // wanted one.
  Constants::SceneToLoad = scene;
  // Until the loading screen exists the wanted scene is loaded straight away.
  const auto names = engine().scenes().sceneNames();
  const bool hasLoading = std::find(names.begin(), names.end(), loadingScene) != names.end();
  engine().scenes().loadScene(hasLoading ? loadingScene : scene);
}

void PauseScript::RestartClicked() {
  leaveTo(engine().scenes().activeSceneName());
}

void PauseScript::MainMenuClicked() {
  leaveTo(mainMenuScene);
}

void PauseScript::LevelsClicked() {
  leaveTo(levelListScene);
}

void PauseScript::ButtonControlsClicked() {
  playClick();
}

void PauseScript::showLayoutLooks() {
  // Layout 1 is the buttons, and any other number shows as steering: 1 gives the button image its
  // selected look and the steering image its disabled one, 2 the reverse. A missing sprite leaves
  // the image as it is.
  const bool first = controlNum == 1;
  if (steeringControls) {
    auto look = first ? steeringControlDisabled : steeringControlSelected;
    if (look) steeringControls->sprite = look;
  }
  if (buttonControls) {
    auto look = first ? buttonControlSelected : buttonControlDisabled;
    if (look) buttonControls->sprite = look;
  }
}

void PauseScript::ControlsClicked(int layout) {
  playClick();
  // When the switch returns false, the images keep their looks and the input manager gets no
  // SwitchControls message.
  if (!switchControlLayout(engine(), "PauseScript on '" + object().path() + "'", controls, controlNum, layout)) return;
  showLayoutLooks();
  if (bl::Object* hub = engine().find(inputManagerName)) hub->sendMessage("SwitchControls", layout, true);
}

void PauseScript::SfxClicked() {
  SavedProgress progress(engine());
  auto* audio = engine().system<bl::AudioSystem>();
  if (progress.sfx() == 1) {
    if (audio) audio->setPaused(false);
    progress.setSfx(0);
    // Played only after the audio runs again and the setting is stored as on, so that the click
    // can be heard. Switching effects off plays no click.
    playClick();
    if (sfxBtn && sfxEnabled) sfxBtn->sprite = sfxEnabled;
  } else {
    if (audio) audio->setPaused(true);
    progress.setSfx(1);
    if (sfxBtn && sfxDisabled) sfxBtn->sprite = sfxDisabled;
  }
}

void PauseScript::MfxClicked() {
  playClick();
  SavedProgress progress(engine());
  if (progress.mfx() == 1) {
    progress.setMfx(0);
    if (mfxBtn && mfxEnabled) mfxBtn->sprite = mfxEnabled;
  } else {
    progress.setMfx(1);
    if (mfxBtn && mfxDisabled) mfxBtn->sprite = mfxDisabled;
  }
}

}  // namespace busline
