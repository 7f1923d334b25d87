#pragma once
// What the bomb and the police back-up countdowns share: the "mm:ss" reading,
// when a countdown stands still, and the tick that plays from the panel near
// the end (when the sound effects are on).
#include <string>

#include "platform/ui/text.h"

namespace bl {
class Engine;
}

namespace busline {

// Whole minutes and whole seconds, rounded down, two digits each: 179.4 -> "02:59".
std::string countdownText(float seconds);

// A scripted sequence, a rewind and a failure all hold the countdowns still.
bool countdownPaused();

// Plays the tick source on the timer text's parent unless it is playing or the
// sound effects are off.
void playCountdownTick(bl::Engine& engine, bl::Text* timerText);

// Shows the panel the timer text sits on.
void showCountdownPanel(bl::Text* timerText);

inline constexpr float kCountdownTickDelay = 0.5f;  // s from the tick second to the sound

}  // namespace busline
