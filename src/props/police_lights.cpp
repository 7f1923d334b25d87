/*
 * Runs a light bar as a step counter: each frame reads the switch key, counts the current step
 * down and sets both colours from the step number.
 */
#include "props/police_lights.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"

namespace busline {

void PoliceLights::describe(bl::TypeBuilder<PoliceLights>& t) {
  t.field("RedLights", &PoliceLights::RedLights)
      .field("BlueLights", &PoliceLights::BlueLights)
      .field("time", &PoliceLights::time)
      .field("timer", &PoliceLights::timer)
      .field("lightNum", &PoliceLights::lightNum)
      .field("lightsMode", &PoliceLights::lightsMode);
}

void PoliceLights::show(bool red, bool blue) {
  for (const auto& light : RedLights) {
    if (light) light->setActive(red);
  }
  for (const auto& light : BlueLights) {
    if (light) light->setActive(blue);
  }
}

void PoliceLights::everyFrame() {
  bl::Input* input = engine().system<bl::Input>();
  if (input && input->keyDown("h")) {
    lightsMode = lightsMode == LightsMode::Active ? LightsMode::Inactive : LightsMode::Active;
  }
  // The timer and step are kept while off, so the pattern resumes where it stopped.
  if (lightsMode != LightsMode::Active) {
    show(false, false);
    return;
  }
  // At time 20 a step lasts 1/20 s, or 3 frames at 60 fps, and a round of 12 takes 0.6 s. At most
  // one step passes per frame, so at 10 fps the pattern slows to 10 steps a second.
  timer = bl::moveTowards(timer, 0.0f, time * engine().time().deltaTime());
  if (timer <= 0) {
    // The timer starts at 0, so the first active frame enters step 1 at once.
    lightNum = lightNum >= kPatternSteps ? 1 : lightNum + 1;
    timer = 1;
  }
  switch (lightNum) {
    case 1:
    case 3:
      show(true, false);
      break;
    case 5:
    case 7:
      show(false, true);
      break;
    case 2:
    case 4:
    case 6:
    case 8:
      show(false, false);
      break;
    default:
      break;  // the rest between rounds: the lights stay as step 8 left them
  }
}

}  // namespace busline
