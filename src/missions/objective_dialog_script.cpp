/*
 * Runs the objective dialog as a chain: the first frame starts showSequence, the end of its slide
 * sends TypeObjectiveText back to this object, the end of the typing shows the OK button, and
 * OkClicked hands the bus over. ShowObjective enters the same chain with a new text and camera.
 * The text travels through the shared Constants::levelObj, so it must be in place before the
 * typing starts. A second tap on the empty area cuts the typing short.
 */
#include "missions/objective_dialog_script.h"

#include "level/dialog_motion.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/rigid_body.h"
#include "platform/tween/tween_system.h"
#include "state/constants.h"
#include "state/levels_data.h"

namespace busline {

namespace {

constexpr float kFirstShowDelay = 0.25f;  // s

}  // namespace

void ObjectiveDialogScript::describe(bl::TypeBuilder<ObjectiveDialogScript>& t) {
  t.field("dialog", &ObjectiveDialogScript::dialog)
      .field("bg", &ObjectiveDialogScript::bg)
      .field("objText", &ObjectiveDialogScript::objText)
      .field("icon", &ObjectiveDialogScript::icon)
      .field("levelIcons", &ObjectiveDialogScript::levelIcons)
      .field("okButton", &ObjectiveDialogScript::okButton)
      .field("autoType", &ObjectiveDialogScript::autoType)
      .field("gameplayUI", &ObjectiveDialogScript::gameplayUI)
      .field("mainCamera", &ObjectiveDialogScript::mainCamera)
      .field("extraCamera", &ObjectiveDialogScript::extraCamera)
      .field("rewindScript", &ObjectiveDialogScript::rewindScript)
      .field("busDoor", &ObjectiveDialogScript::busDoor)
      .field("engineStart", &ObjectiveDialogScript::engineStart)
      .field("sfx", &ObjectiveDialogScript::sfx)
      .field("cutSceneName", &ObjectiveDialogScript::cutSceneName)
      .field("levelManagerName", &ObjectiveDialogScript::levelManagerName)
      .field("inputManagerName", &ObjectiveDialogScript::inputManagerName)
      .field("hiddenY", &ObjectiveDialogScript::hiddenY)
      .readout("tapCount", [](const ObjectiveDialogScript& d) { return d.tapCount; })
      .readout("isFirstTimeDialogShow",
               [](const ObjectiveDialogScript& d) { return d.isFirstTimeDialogShow; })
      .message("TypeObjectiveText", &ObjectiveDialogScript::TypeObjectiveText)
      .message("showOkButton", &ObjectiveDialogScript::showOkButton)
      .message("OkClicked", &ObjectiveDialogScript::OkClicked)
      .message("EmptyAreaClicked", &ObjectiveDialogScript::EmptyAreaClicked);
}

void ObjectiveDialogScript::onFirstFrame() {
  Constants::levelObj = LevelsData(&engine().log()).GetLevelObjective(Constants::levelNum);
  if (objText) objText->setText("");
  // The typer's completion callback is added only while okCallback_ is 0, so it is not registered
  // twice. The lambda tests its reference before use, because the typer may outlive this dialog.
  if (autoType && okCallback_ == 0) {
    okCallback_ = autoType->addOnComplete([self = bl::Ref<ObjectiveDialogScript>(this)] {
      if (self) self->showOkButton();
    });
  }
  CutScene = engine().find(cutSceneName);
  // Level numbers count from 1 and the icons from 0, so level 3 takes levelIcons[2]. A number
  // outside the list or an empty entry leaves the icon as it was.
  const int index = Constants::levelNum - 1;
  if (icon && index >= 0 && index < static_cast<int>(levelIcons.size()) &&
      levelIcons[static_cast<size_t>(index)]) {
    icon->sprite = levelIcons[static_cast<size_t>(index)];
  }
  if (!sfx) sfx = engine().findObjectOfType<Sfx>();
  startSequence(showSequence(kFirstShowDelay));
}

bl::Sequence ObjectiveDialogScript::showSequence(float delay) {
  co_await bl::waitSeconds(delay);
  // The button stays hidden until the typing completes or a second tap ends it.
  if (okButton) okButton->setActive(false);
  if (bg) bg->setActive(true);
  if (!dialog) co_return;
  dialog->setActive(true);
  if (auto* tweens = engine().system<bl::TweenSystem>()) {
    // An earlier slide that is still running would go on moving the same dialog, so it is
    // cancelled before the new one starts.
    tweens->cancel(dialog);
    tweens->moveLocal(dialog, {0, 0, 0}, kDialogSlideSeconds)
        .setDelay(kDialogSlideDelay)
        .setEase(bl::Ease::ExpoOut)
        .setOnCompleteTarget(bl::Ref<bl::Object>(&object()), "TypeObjectiveText");
  } else {
    // With no tween system there is no end of a slide to wait for, so the typing starts directly.
    TypeObjectiveText();
  }
}

void ObjectiveDialogScript::ShowObjective(std::string text, bl::Ref<bl::Object> camera, float delay) {
  if (objText) objText->setText("");
  // Stored before the sequence starts, since TypeObjectiveText reads it only after the delay and
  // the slide. The camera is only remembered here, and OkClicked switches it off.
  Constants::levelObj = std::move(text);
  extraCamera = std::move(camera);
  closeDoor();
  if (gameplayUI) gameplayUI->setActive(false);
  if (dialog) dialog->transform().setLocalPosition({0, hiddenY, 0});
  startSequence(showSequence(delay));
}

void ObjectiveDialogScript::TypeObjectiveText() {
  if (autoType) autoType->TypeText(Constants::levelObj, objText);
}

void ObjectiveDialogScript::showOkButton() {
  if (okButton) okButton->setActive(true);
}

void ObjectiveDialogScript::closeDoor() {
  if (busDoor) busDoor->transform().setLocalEulerAngles({0, 0, 0});
}

void ObjectiveDialogScript::OkClicked() {
  if (sfx) sfx->PlayButtonSound();
  if (bl::Object* bus = engine().findWithTag("Car")) {
    bus->sendMessage("EnableSounds");
    // A kinematic body does not respond to forces, so the bus cannot drive before this.
    if (auto* body = bus->getComponent<bl::RigidBody>()) body->setKinematic(false);
  } else {
    engine().log().error("ObjectiveDialogScript: no bus tagged \"Car\" to hand over");
  }
  if (bl::Object* hub = engine().find(inputManagerName)) hub->sendMessage("Reset");
  tapCount = 0;
  if (okButton) okButton->setActive(false);
  if (gameplayUI) gameplayUI->setActive(true);
  if (bg) bg->setActive(false);
  if (dialog) dialog->setActive(false);
  if (sfx && engineStart) sfx->PlaySoundEffect(engineStart);
  if (CutScene) CutScene->setActive(false);
  if (extraCamera) extraCamera->setActive(false);
  if (mainCamera) mainCamera->setActive(true);
  // Crashes count again from here on. The parking script sets the same flag when it completes a
  // level.
  Constants::ignoreCollision = false;
  closeDoor();
  // ShowItems goes out with the first OK only. Later objectives reuse the dialog without sending
  // it again.
  if (isFirstTimeDialogShow) {
    if (bl::Object* manager = engine().find(levelManagerName)) manager->sendMessage("ShowItems");
  }
  isFirstTimeDialogShow = false;
  // Recording starts last, when physics, input and cameras have already been switched over to the
  // player.
  if (rewindScript) rewindScript->StartRecording();
}

void ObjectiveDialogScript::EmptyAreaClicked() {
  ++tapCount;
  // Tests for exactly two: the first tap does nothing visible, the second finishes the text, and
  // further taps are ignored until OkClicked sets the count back to 0.
  if (tapCount != 2) return;
  // The typer is stopped first so that it does not write over the full text set next.
  if (autoType) autoType->StopTyping();
  if (objText) objText->setText(Constants::levelObj);
  if (okButton) okButton->setActive(true);
}

}  // namespace busline
