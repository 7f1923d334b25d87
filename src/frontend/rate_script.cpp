/*
 * Moves dialog boxes in and out and handles the answers to the rating dialog. Enabling starts the
 * slide-in; not now runs the opposite slide and switches the object off only when that ends, while
 * rate switches it off at once. PopupDialogScript uses slideDialogIn too, so a change to its
 * timing affects both dialogs.
 */
#include "frontend/rate_script.h"

#include "frontend/outside_links.h"
#include "level/dialog_motion.h"
#include "platform/app/stop_request.h"
#include "platform/core/engine.h"
#include "platform/device/address_opener.h"
#include "platform/tween/tween_system.h"
#include "state/saved_progress.h"

namespace busline {

void slideDialogIn(bl::Engine& engine, const bl::Ref<bl::Object>& dialog) {
  auto* tweens = engine.system<bl::TweenSystem>();
  if (!tweens || !dialog) return;
  // A slide-out still under way would otherwise compete for the box, and its completion would hide
  // the dialog again.
  tweens->cancel(dialog);
  tweens->moveLocal(dialog, {0, 0, 0}, kDialogSlideSeconds)
      .setDelay(kDialogSlideDelay)
      .setEase(bl::Ease::ExpoOut);
}

void RateScript::describe(bl::TypeBuilder<RateScript>& t) {
  t.field("dialog", &RateScript::dialog)
      .field("sfx", &RateScript::sfx)
      .message("RateClicked", &RateScript::RateClicked)
      .message("NotNowClicked", &RateScript::NotNowClicked)
      .message("QuitClicked", &RateScript::QuitClicked)
      .message("HideDialog", &RateScript::HideDialog);
}

void RateScript::onFirstFrame() {
  if (!sfx) sfx = engine().findObjectOfType<Sfx>();
}

void RateScript::onEnable() {
  slideDialogIn(engine(), dialog);
}

void RateScript::playClick() {
  // Looked up again here because a click may come when the first-frame search has not run or found
  // nothing.
  if (!sfx) sfx = engine().findObjectOfType<Sfx>();
  if (sfx) sfx->PlayButtonSound();
}

void RateScript::RateClicked() {
  playClick();
  // Saved before the store page opens, since that can take the player out of the app; it records
  // the choice to rate, not a finished rating.
  SavedProgress(engine()).setDidRate(1);
  object().setActive(false);
  bl::openAddress(engine(), gameStorePage());
}

void RateScript::NotNowClicked() {
  playClick();
  auto* tweens = engine().system<bl::TweenSystem>();
  // With nothing to animate no completion message would come, so the dialog is hidden directly.
  if (!tweens || !dialog) {
    HideDialog();
    return;
  }
  tweens->cancel(dialog);
  // The box arrives 0.75 s after the click, 0.2 s of delay plus 0.55 s of sliding. Only then is
  // "HideDialog" sent, by the name registered in describe, so the two must match.
  tweens->moveLocalY(dialog, kHiddenY, kDialogSlideSeconds)
      .setDelay(kDialogSlideDelay)
      .setEase(bl::Ease::ExpoOut)
      .setOnCompleteTarget(bl::Ref<bl::Object>(&object()), "HideDialog");
}

void RateScript::HideDialog() {
  object().setActive(false);
}

void RateScript::QuitClicked() {
  engine().log().info("RateScript: quit asked");
  bl::requestQuit();
}

}  // namespace busline
