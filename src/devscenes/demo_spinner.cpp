#include "devscenes/demo_spinner.h"

#include <cmath>
#include <limits>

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
  // A modulo, not a loop: a huge speed must cost one step, not billions.
  double total = static_cast<double>(angle) + std::fabs(static_cast<double>(step));
  if (!std::isfinite(total)) return;
  double wholeTurns = std::floor(total / 360.0);
  // fmod is exact; total - wholeTurns * 360 rounds, and for huge totals lands far below zero.
  angle = static_cast<float>(std::fmod(total, 360.0));
  if (angle >= 360.0f) angle = 0.0f;  // float rounding of a value just below 360
  double newTurns = static_cast<double>(turns) + wholeTurns;
  turns = newTurns >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(newTurns);
}

}  // namespace bl
