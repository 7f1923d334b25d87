/*
 * Runs a fuel tank as a timed animation instead of counting it down each frame. Starting it
 * creates a tween that lowers the bar and a delayed call for the warning; the end of the tween
 * fails the level. A bay calls Stop() and later RefillFuel(), which raises the bar and schedules
 * the next start. The level's outcome is shared with other code through the flags in Constants.
 */
#include "missions/fuel/fuel_script.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/tween/tween_system.h"
#include "state/constants.h"
#include "state/levels_data.h"

namespace busline {

namespace {
constexpr const char* kFuelRanOutReason = "You ran out of fuel";
}

void FuelScript::describe(bl::TypeBuilder<FuelScript>& t) {
  t.field("fuelBar", &FuelScript::fuelBar)
      .field("lowFuel", &FuelScript::lowFuel)
      .field("leveFailedDialog", &FuelScript::leveFailedDialog)
      .readout("fuel", [](const FuelScript& s) { return s.fuel; })
      .readout("fillAmount", [](const FuelScript& s) { return s.fuelBar ? s.fuelBar->fillAmount() : 0.0f; })
      .message("StartFuelConsumption", &FuelScript::StartFuelConsumption)
      .message("Stop", &FuelScript::Stop)
      .message("ShowLowFuel", &FuelScript::ShowLowFuel)
      .message("ShowLevelFailed", &FuelScript::ShowLevelFailed)
      .message("RefillFuel", &FuelScript::RefillFuel);
}

void FuelScript::onFirstFrame() {
  StartFuelConsumption();
}

// The owner of all the tweens. Starting and cancelling must agree on it, so fuelBar should not be
// changed while a tween runs.
bl::Object* FuelScript::gauge() {
  return fuelBar ? &fuelBar->object() : &object();
}

void FuelScript::StartFuelConsumption() {
  float seconds = fuel;
  if (seconds == 0) seconds = LevelsData(&engine().log()).GetLevelBestTime(Constants::levelNum - 1);
  // Written as a negated test so that NaN is refused along with zero and negative times.
  if (!(seconds > 0)) {
    engine().log().error("FuelScript on '" + object().path() + "': a tank of " + std::to_string(seconds) +
                         " s cannot be driven; the tank is empty");
    UpdateFuel(0);
    ShowLevelFailed();
    return;
  }
  auto* tweens = engine().system<bl::TweenSystem>();
  if (!tweens) return;
  // The tweens belong to the gauge's object, which can outlive this component, so each callback
  // tests the reference first.
  const bl::Ref<FuelScript> self(this);
  tweens->value(gauge(), 1, 0, seconds)
      .setEase(bl::Ease::Linear)
      .setOnUpdate([self](float v) {
        if (self) self->UpdateFuel(v);
      })
      .setOnComplete([self] {
        if (self) self->ShowLevelFailed();
      });
  // For a 60 s tank the warning comes at 42 s, when the bar has fallen to 0.3.
  tweens->delayedCall(gauge(), seconds * kLowFuelShare, [self] {
    if (self) self->ShowLowFuel();
  });
}

void FuelScript::UpdateFuel(float amount) {
  if (fuelBar) fuelBar->setFillAmount(amount);
}

void FuelScript::Stop() {
  // Also cancels a restart still pending from RefillFuel, as that call has the same owner.
  if (auto* tweens = engine().system<bl::TweenSystem>()) tweens->cancel(gauge());
  if (lowFuel) lowFuel->setActive(false);
}

void FuelScript::ShowLowFuel() {
  if (lowFuel) lowFuel->setActive(true);
}

void FuelScript::ShowLevelFailed() {
  // A level fails once: the first reason stays, and no second failure is announced.
  if (Constants::isLevelComplete || Constants::isLevelFail) return;
  Constants::isLevelFail = true;
  Constants::isGameOver = true;
  Constants::levelFailedText = kFuelRanOutReason;
  // The flags above are set at once, so nothing else can fail the level during the wait for the
  // dialog.
  startSequence(showFailedDialogLater());
}

bl::Sequence FuelScript::showFailedDialogLater() {
  co_await bl::waitSeconds(kFailedDialogDelay);
  if (leveFailedDialog) {
    leveFailedDialog->setActive(true);
  } else {
    engine().log().error("FuelScript on '" + object().path() + "': 'leveFailedDialog' is not set");
  }
}

// Does not cancel a running consumption: call Stop() first, or the old tween could still empty the
// tank. A time of 0 makes the next start use the level's threshold again.
void FuelScript::RefillFuel(float seconds) {
  fuel = seconds;
  auto* tweens = engine().system<bl::TweenSystem>();
  if (!tweens) return;
  const bl::Ref<FuelScript> self(this);
  const float from = fuelBar ? fuelBar->fillAmount() : 0;
  tweens->value(gauge(), from, 1, kRefillSeconds).setEase(bl::Ease::Linear).setOnUpdate([self](float v) {
    if (self) self->UpdateFuel(v);
  });
  tweens->delayedCall(gauge(), kRestartAfterRefill, [self] {
    if (self) self->StartFuelConsumption();
  });
}

}  // namespace busline
