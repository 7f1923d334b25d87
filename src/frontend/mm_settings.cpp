/*
 * Runs the folding settings panel and keeps its look in step with the saved sound and control
 * choices. Enabling reads both from SavedProgress; later clicks write them back and update the
 * buttons at once. Opening and closing share one toggle guarded by isShowinAnim, and the tween
 * system does the movement. Without that system the open state still flips and the buttons appear
 * at full size, but gear and panel stay where they are.
 */
#include "frontend/mm_settings.h"

#include "frontend/control_choice.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_tweens.h"
#include "state/saved_progress.h"

namespace busline {

namespace {

constexpr float kMmTurnSeconds = 0.25f;  // s, gear and panel
constexpr float kMmPopSeconds = 0.35f;   // s
// Has to outlast the longest gear move, which on closing is 0.1 s of delay plus 0.25 s of turning,
// 0.35 s in all.
constexpr float kMmBusySeconds = 0.4f;   // s during which clicks are ignored

bl::Object* objectOf(const bl::Ref<bl::Image>& image) {
  return image ? &image->object() : nullptr;
}

}  // namespace

void MMSettings::describe(bl::TypeBuilder<MMSettings>& t) {
  t.field("settingBtn", &MMSettings::settingBtn)
      .field("panel", &MMSettings::panel)
      .field("soundBtnsContainer", &MMSettings::soundBtnsContainer)
      .field("soundOnBtn", &MMSettings::soundOnBtn)
      .field("soundOffBtn", &MMSettings::soundOffBtn)
      .field("sfx", &MMSettings::sfx)
      .field("steeringControls", &MMSettings::steeringControls)
      .field("buttonControls", &MMSettings::buttonControls)
      .field("optionsButton", &MMSettings::optionsButton)
      .field("closedY", &MMSettings::closedY)
      .field("openY", &MMSettings::openY)
      .readout("panelOpened", [](const MMSettings& s) { return s.panelOpened; })
      .readout("controlNum", [](const MMSettings& s) { return s.controlNum; })
      .message("SettingsClicked", &MMSettings::SettingsClicked)
      .message("TurnOffSound", &MMSettings::TurnOffSound)
      .message("TurnOnSound", &MMSettings::TurnOnSound)
      .message("ControlsClicked", &MMSettings::ControlsClicked);
}

void MMSettings::onEnable() {
  SavedProgress progress(engine());
  // The saved value counts as "sound off": 0 leaves sound on and anything else turns it off,
  // matching the 1 and 0 written by TurnOffSound and TurnOnSound.
  const bool soundOff = progress.sfx() != 0;
  if (soundOffBtn) soundOffBtn->setActive(soundOff);
  if (soundOnBtn) soundOnBtn->setActive(!soundOff);
  controlNum = progress.controls();
  tintChoices();
}

void MMSettings::tintChoices() {
  // Any number other than kButtonsLayout tints steering green, including a saved one that matches
  // neither layout.
  const bool buttons = controlNum == kButtonsLayout;
  if (steeringControls) steeringControls->color = buttons ? bl::Color::white() : bl::Color::green();
  if (buttonControls) buttonControls->color = buttons ? bl::Color::green() : bl::Color::white();
}

// Looks the object up by identity and records its scale on the first call only. Entries are not
// updated later, so a button resized on purpose after its first pop-in goes back to the older
// size.
bl::Vec3 MMSettings::restScale(bl::Object& target) {
  for (const auto& [o, scale] : restScales_) {
    if (o.get() == &target) return scale;
  }
  const bl::Vec3 scale = target.transform().localScale();
  restScales_.push_back({bl::Ref<bl::Object>(&target), scale});
  return scale;
}

void MMSettings::ScaleInAnim(bl::Object* image, float delay) {
  if (!image) return;
  // Taken before the scale is zeroed below; the other way round, the first call would record zero
  // and the button would never grow.
  const bl::Vec3 rest = restScale(*image);
  auto* tweens = engine().system<bl::TweenSystem>();
  bl::Ref<bl::Object> target(image);
  if (tweens) tweens->cancel(target);
  image->transform().setLocalScale({0, 0, 0});
  // Switched on at size zero, so it stays invisible through the delay instead of flashing at full
  // size.
  image->setActive(true);
  if (!tweens) {
    image->transform().setLocalScale(rest);
    return;
  }
  tweens->scale(target, {rest.x, rest.y, 0}, kMmPopSeconds).setDelay(delay).setEase(bl::Ease::ElasticOut);
}

void MMSettings::ScaleOutAnim(bl::Object* image, float delay) {
  if (!image) return;
  auto* tweens = engine().system<bl::TweenSystem>();
  bl::Ref<bl::Object> target(image);
  if (!tweens) {
    image->setActive(false);
    return;
  }
  // The reference is tested again when the call fires, because the object may have gone during the
  // delay.
  tweens->delayedCall(target, delay, [target] {
    if (target) target->setActive(false);
  });
}

void MMSettings::SettingsClicked() {
  if (isShowinAnim) return;
  isShowinAnim = true;
  if (sfx) sfx->PlayButtonSound();
  auto* tweens = engine().system<bl::TweenSystem>();
  bl::Ref<bl::Object> gear = settingBtn ? bl::Ref<bl::Object>(&settingBtn->object()) : bl::Ref<bl::Object>();
  if (panelOpened) {
    // The 90 here answers the -90 of opening; the two must stay equal and opposite for the gear to
    // end each cycle where it began.
    if (tweens && gear)
      tweens->rotateAroundZ(gear, 90, kMmTurnSeconds).setDelay(0.1f).setEase(bl::Ease::SineOut);
    if (tweens && panel)
      bl::uiTweens::anchoredY(*tweens, *panel, closedY, kMmTurnSeconds).setEase(bl::Ease::SineOut);
  } else {
    if (tweens && gear) tweens->rotateAroundZ(gear, -90, kMmTurnSeconds).setEase(bl::Ease::SineOut);
    if (tweens && panel)
      bl::uiTweens::anchoredY(*tweens, *panel, openY, kMmTurnSeconds).setEase(bl::Ease::SineOut);
    // The delays rise by 0.1 s so the buttons pop up one after another. The last starts at 0.45 s
    // and ends at 0.8 s, while clicks count again from 0.4 s, so a close can begin before the
    // buttons have finished growing.
    ScaleInAnim(soundBtnsContainer.get(), 0.15f);
    ScaleInAnim(objectOf(steeringControls), 0.25f);
    ScaleInAnim(objectOf(buttonControls), 0.35f);
    ScaleInAnim(optionsButton.get(), 0.45f);
  }
  panelOpened = !panelOpened;
  // With no tween system there is no delayed call to clear the flag, so it is released here;
  // otherwise every later click would be ignored.
  if (!tweens) {
    isShowinAnim = false;
    return;
  }
  // Captures a reference instead of a bare pointer, since the component may be gone when the call
  // fires 0.4 s later.
  tweens->delayedCall(bl::Ref<bl::Object>(&object()), kMmBusySeconds, [self = bl::Ref<MMSettings>(this)] {
    if (self) self->isShowinAnim = false;
  });
}

void MMSettings::TurnOffSound() {
  if (soundOnBtn) soundOnBtn->setActive(false);
  if (soundOffBtn) soundOffBtn->setActive(true);
  SavedProgress(engine()).setSfx(1);
}

void MMSettings::TurnOnSound() {
  if (soundOnBtn) soundOnBtn->setActive(true);
  if (soundOffBtn) soundOffBtn->setActive(false);
  SavedProgress(engine()).setSfx(0);
}

void MMSettings::ControlsClicked(int _controlNum) {
  if (sfx) sfx->PlayButtonSound();
  if (!acceptControlLayout(engine(), "MMSettings on '" + object().path() + "'", _controlNum)) return;
  // Set before tintChoices, which reads this field; a refused number has already returned, leaving
  // tint and save as they were.
  controlNum = _controlNum;
  tintChoices();
  SavedProgress(engine()).setControls(_controlNum);
}

}  // namespace busline
