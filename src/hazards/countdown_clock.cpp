/*
 * Small helpers that keep no state of their own: they read the shared flags and reach the panel as
 * the text's parent.
 */
#include "hazards/countdown_clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "state/constants.h"
#include "state/saved_progress.h"

namespace busline {

std::string countdownText(float seconds) {
  const int whole = static_cast<int>(std::floor(std::max(seconds, 0.0f)));
  char text[16];
  // Minutes stop at 99 to keep two digits, so 6030 s reads 99:30; negative times were raised to 0
  // above.
  std::snprintf(text, sizeof text, "%02d:%02d", std::min(whole / 60, 99), whole % 60);
  return text;
}

bool countdownPaused() {
  return Constants::ignoreCollision || Constants::isRewinding || Constants::isLevelFail;
}

void playCountdownTick(bl::Engine& engine, bl::Text* timerText) {
  // A saved value of 0 means that the effects are on.
  if (!timerText || SavedProgress(engine).sfx() != 0) return;
  bl::Object* panel = timerText->object().parent();
  auto* tick = panel ? panel->getComponent<bl::AudioSource>() : nullptr;
  // A hidden panel (the HUD off for a cut-away) stays silent.
  if (tick && tick->isActiveAndEnabled() && !tick->isPlaying()) tick->play();
}

void showCountdownPanel(bl::Text* timerText) {
  if (!timerText) return;
  if (bl::Object* panel = timerText->object().parent()) panel->setActive(true);
}

}  // namespace busline
