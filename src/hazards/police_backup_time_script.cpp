/*
 * Counts down from the default time, writes the remainder to the HUD text and fails the level at
 * zero. Each frame either reduces the time or, once it is used up, starts the closing sequence:
 * HUD off, police camera on, then the failed screen. Level state is shared through Constants.
 */
#include "hazards/police_backup_time_script.h"

#include <algorithm>
#include <cmath>

#include "hazards/countdown_clock.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "state/constants.h"

namespace busline {

namespace {

constexpr int kPoliceTickSecond = 20;     // the tick starts in this whole second left
constexpr double kPoliceViewSeconds = 1;  // s on the police view before the failed screen

}  // namespace

void PoliceBackupTimeScript::describe(bl::TypeBuilder<PoliceBackupTimeScript>& t) {
  t.field("timerText", &PoliceBackupTimeScript::timerText)
      .field("defaultTime", &PoliceBackupTimeScript::defaultTime)
      .field("cam", &PoliceBackupTimeScript::cam)
      .field("gameplayUI", &PoliceBackupTimeScript::gameplayUI)
      .field("levelFailedDialog", &PoliceBackupTimeScript::levelFailedDialog)
      .message("StartTimer", &PoliceBackupTimeScript::StartTimer)
      .message("PlayTick", &PoliceBackupTimeScript::PlayTick);
}

void PoliceBackupTimeScript::StartTimer() {
  reduceTime_ = true;
}

void PoliceBackupTimeScript::onFirstFrame() {
  gameTime_ = static_cast<float>(defaultTime);
  if (timerText) timerText->setText(countdownText(gameTime_));
  showCountdownPanel(timerText.get());
  reduceTime_ = true;
}

void PoliceBackupTimeScript::everyFrame() {
  if (!reduceTime_ || countdownPaused()) return;
  if (gameTime_ > 0) {
    // The clamp lands exactly on zero: 0.01 s left minus a 0.016 s frame gives 0, not a negative
    // time on the display. The failure follows on the next running frame.
    gameTime_ = std::clamp(gameTime_ - engine().time().deltaTime(), 0.0f, static_cast<float>(defaultTime));
    if (timerText) timerText->setText(countdownText(gameTime_));
    // True from just under 21 s down to 20 s left; 20.9 floors to 20.
    if (static_cast<int>(std::floor(gameTime_)) == kPoliceTickSecond) invoke("PlayTick", kCountdownTickDelay);
    return;
  }
  // A finished level can't be failed by a late clock.
  if (Constants::isLevelComplete) return;
  Constants::isLevelFail = true;
  // Stops the countdown so that later frames don't start the sequence again.
  reduceTime_ = false;
  startSequence(tooLate());
}

void PoliceBackupTimeScript::PlayTick() {
  playCountdownTick(engine(), timerText.get());
}

bl::Sequence PoliceBackupTimeScript::tooLate() {
  if (gameplayUI) gameplayUI->setActive(false);
  if (cam) cam->setActive(true);
  co_await bl::waitSeconds(kPoliceViewSeconds);
  Constants::levelFailedText = kReasonTooLate;
  if (levelFailedDialog) levelFailedDialog->setActive(true);
}

}  // namespace busline
