#include "devscenes/demo_spinner.h"

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace bl {

namespace {
bool inputAsksToReverse(Engine& engine) {
  Input* input = engine.system<Input>();
  if (!input) return false;
  if (input->keyDown("space")) return true;
  for (const PointerEvent& e : input->pointerEvents()) {
    if (e.phase == PointerPhase::Began) return true;
  }
  return false;
}
}  // namespace

void DemoSpinner::everyFrame() {
  if (reverseOnInput && inputAsksToReverse(engine())) {
    Reverse();
    if (AudioSource* horn = object().getComponent<AudioSource>()) horn->play();
  }
  float step = speed * engine().time().deltaTime();
  transform().rotate(Vec3::up(), step, Space::Self);
  angle += std::fabs(step);
  while (angle >= 360) {
    angle -= 360;
    ++turns;
  }
}

}  // namespace bl
