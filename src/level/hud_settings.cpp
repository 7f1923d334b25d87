/*
 * Opens and closes the settings strip and passes its choices on. Enabling it reads the saved sound
 * and layout choices into the buttons. A click on the gear starts staggered tweens for the gear,
 * the strip's width and the buttons, and holds off further gear clicks for a moment. Sound clicks
 * go to the pause script, while a layout click goes through switchControlLayout and then to the
 * input manager.
 */
#include "level/hud_settings.h"

#include "level/control_layouts.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/tween/tween_system.h"
#include "state/saved_progress.h"
#include "vehicle/input/input_manager.h"

namespace busline {

namespace {

constexpr float kTurnSeconds = 0.25f;     // s, gear button and panel width
constexpr float kScaleInSeconds = 0.35f;  // s
// Longer than the slowest width change, which on closing ends at 0.1 + 0.25 = 0.35 s, so two width
// tweens do not overlap. The last button's scale-in runs on to 0.45 + 0.35 = 0.8 s, so a close can
// still interrupt that one.
constexpr float kBlockClicksSeconds = 0.4f;

}  // namespace

void HUDSettings::describe(bl::TypeBuilder<HUDSettings>& t) {
  t.field("settingBtn", &HUDSettings::settingBtn)
      .field("panel", &HUDSettings::panel)
      .field("soundBtnsContainer", &HUDSettings::soundBtnsContainer)
      .field("soundOnBtn", &HUDSettings::soundOnBtn)
      .field("soundOffBtn", &HUDSettings::soundOffBtn)
      .field("pauseScript", &HUDSettings::pauseScript)
      .field("sfx", &HUDSettings::sfx)
      .field("steeringControls", &HUDSettings::steeringControls)
      .field("buttonControls", &HUDSettings::buttonControls)
      .field("controls", &HUDSettings::controls)
      .field("inputManager", &HUDSettings::inputManager)
      .field("optionsButton", &HUDSettings::optionsButton)
      .field("closedWidth", &HUDSettings::closedWidth)
      .field("openWidth", &HUDSettings::openWidth)
      .readout("panelOpened", [](const HUDSettings& h) { return h.panelOpened; })
      .readout("controlNum", [](const HUDSettings& h) { return h.controlNum; })
      .message("SettingsClicked", &HUDSettings::SettingsClicked)
      .message("TurnOffSound", &HUDSettings::TurnOffSound)
      .message("TurnOnSound", &HUDSettings::TurnOnSound)
      .message("ControlsClicked", &HUDSettings::ControlsClicked);
}

void HUDSettings::onEnable() {
  SavedProgress progress(engine());
  // A saved value of 1 means the sound is off.
  const bool soundOff = progress.sfx() == 1;
  if (soundOnBtn) soundOnBtn->setActive(!soundOff);
  if (soundOffBtn) soundOffBtn->setActive(soundOff);
  controlNum = progress.controls();
  const int count = static_cast<int>(controls.size());
  if (count > 0 && (controlNum < 1 || controlNum > count)) {
    engine().log().error("HUDSettings on '" + object().path() + "': the saved \"Controls\" is " +
                         std::to_string(controlNum) + " but there are layouts 1 to " + std::to_string(count) +
                         "; layout 1 is marked");
    // Corrects the mark only. The saved value stays as it was until a layout is chosen.
    controlNum = 1;
  }
  colourChoices();
}

void HUDSettings::colourChoices() {
  // Green marks the chosen layout.
  const bool first = controlNum == 1;
  // There are two choices, so a layout number other than 1 marks the steering one.
  if (steeringControls) steeringControls->color = first ? bl::Color::white() : bl::Color::green();
  if (buttonControls) buttonControls->color = first ? bl::Color::green() : bl::Color::white();
}

void HUDSettings::playClick() {
  if (sfx) sfx->PlayButtonSound();
}

// Returns the remembered scale, or records the present one on first use. That first call must
// therefore come before a tween has changed the object.
bl::Vec3 HUDSettings::restScale(bl::Object& target) {
  for (const auto& [o, scale] : restScales_) {
    if (o.get() == &target) return scale;
  }
  const bl::Vec3 scale = target.transform().localScale();
  restScales_.push_back({bl::Ref<bl::Object>(&target), scale});
  return scale;
}

void HUDSettings::scaleIn(const bl::Ref<bl::Object>& target, float delay) {
  auto* tweens = engine().system<bl::TweenSystem>();
  if (!target) return;
  const bl::Vec3 rest = restScale(*target);
  if (tweens) tweens->cancel(target);
  // Shrunk before it is activated, so the button does not show at full size while the delay runs.
  target->transform().setLocalScale({0, 0, 0});
  target->setActive(true);
  if (!tweens) {
    // With no tween system the button gets its full size at once, or it would stay invisible at
    // zero.
    target->transform().setLocalScale(rest);
    return;
  }
  tweens->scale(target, {rest.x, rest.y, 0}, kScaleInSeconds).setDelay(delay).setEase(bl::Ease::ElasticOut);
}

void HUDSettings::scaleOut(const bl::Ref<bl::Object>& target, float delay) {
  auto* tweens = engine().system<bl::TweenSystem>();
  if (!target) return;
  // Called only to record the size, in case the first click on this button's panel is a close.
  restScale(*target);
  if (!tweens) {
    target->setActive(false);
    return;
  }
  // A scale-in still running would otherwise leave the button part grown when it shows again.
  tweens->cancel(target);
  // The callback holds its own reference and tests it, since the object may be gone when the delay
  // is over.
  tweens->delayedCall(target, delay, [target] {
    if (target) target->setActive(false);
  });
}

void HUDSettings::SettingsClicked() {
  if (isShowinAnim) return;
  isShowinAnim = true;
  playClick();
  auto* tweens = engine().system<bl::TweenSystem>();
  // A widget that is not set gives an empty reference, which scaleIn and scaleOut ignore, so a
  // scene can leave some out.
  bl::Ref<bl::Object> gear = settingBtn ? bl::Ref<bl::Object>(&settingBtn->object()) : bl::Ref<bl::Object>();
  bl::Ref<bl::Object> panelObject = panel ? bl::Ref<bl::Object>(&panel->object()) : bl::Ref<bl::Object>();
  bl::Ref<bl::Object> buttons =
      buttonControls ? bl::Ref<bl::Object>(&buttonControls->object()) : bl::Ref<bl::Object>();
  bl::Ref<bl::Object> steering =
      steeringControls ? bl::Ref<bl::Object>(&steeringControls->object()) : bl::Ref<bl::Object>();
  auto widthTween = [&](float from, float to, float delay) {
    if (!tweens || !panel) return;
    tweens->value(panelObject, from, to, kTurnSeconds)
        .setDelay(delay)
        .setEase(bl::Ease::SineOut)
        .setOnUpdate([rect = panel](float w) {
          if (rect) rect->setSizeDelta({w, rect->sizeDelta().y});
        });
  };
  if (panelOpened) {
    // The turn undoes the -90 degrees made on opening, so the gear ends where it began.
    if (tweens && gear)
      tweens->rotateAroundZ(gear, 90, kTurnSeconds).setDelay(0.1f).setEase(bl::Ease::SineOut);
    widthTween(openWidth, closedWidth, 0.1f);
    // The buttons go in the reverse of the order they appear in, with the sound switch last.
    scaleOut(optionsButton, 0);
    scaleOut(buttons, 0);
    scaleOut(steering, 0.1f);
    scaleOut(soundBtnsContainer, 0.2f);
  } else {
    if (tweens && gear) tweens->rotateAroundZ(gear, -90, kTurnSeconds).setEase(bl::Ease::SineOut);
    widthTween(closedWidth, openWidth, 0);
    scaleIn(soundBtnsContainer, 0.15f);
    scaleIn(steering, 0.25f);
    scaleIn(buttons, 0.35f);
    scaleIn(optionsButton, 0.45f);
  }
  // Flipped as the tweens start, so panelIsOpen tells where the panel is heading and not whether
  // it has arrived.
  panelOpened = !panelOpened;
  if (tweens) {
    // The click lock is released by a timer and not by a tween's end, so it does not depend on the
    // gear or the panel being set.
    tweens->delayedCall(bl::Ref<bl::Object>(&object()), kBlockClicksSeconds,
                        [self = bl::Ref<HUDSettings>(this)] {
                          if (self) self->isShowinAnim = false;
                        });
  } else {
    isShowinAnim = false;
  }
}

void HUDSettings::TurnOffSound() {
  if (soundOnBtn) soundOnBtn->setActive(false);
  if (soundOffBtn) soundOffBtn->setActive(true);
  // Only the two buttons are swapped here. The sound itself is left to the pause script, which
  // gets the same call from TurnOnSound with nothing to say which way it went.
  if (pauseScript) pauseScript->SfxClicked();
}

void HUDSettings::TurnOnSound() {
  if (soundOnBtn) soundOnBtn->setActive(true);
  if (soundOffBtn) soundOffBtn->setActive(false);
  if (pauseScript) pauseScript->SfxClicked();
}

void HUDSettings::ControlsClicked(int layout) {
  playClick();
  // This updates controlNum through the reference, so the colours below follow the new choice. A
  // refused layout returns here, and neither the marks nor the input manager change.
  if (!switchControlLayout(engine(), "HUDSettings on '" + object().path() + "'", controls, controlNum, layout)) return;
  colourChoices();
  if (inputManager) inputManager->SwitchControls(layout);
}

}  // namespace busline
