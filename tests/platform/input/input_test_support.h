/*
 * Gives the input tests an engine with the input module in it, and builders for the SDL events
 * they feed to it. A test hands events or scripted calls to the input system, then runs a frame to
 * make them take effect.
 */
#pragma once
#include <SDL.h>

#include <cstring>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_module.h"

namespace bl::input_test {

struct InputFixture {
  InputFixture() {
    // The module must be registered before the system is looked up. The fixture keeps a plain
    // pointer and never frees it.
    registerInputModule(engine);
    input = engine.system<Input>();
  }
  void frame(double seconds = 1.0 / 60) { engine.runFrame(seconds); }

  Engine engine;
  Input* input = nullptr;
};

inline SDL_Event blankEvent(Uint32 type) {
  SDL_Event e;
  // Clearing the whole union gives fields that a builder does not set a known value of 0.
  std::memset(&e, 0, sizeof e);
  e.type = type;
  return e;
}

inline SDL_Event keyEvent(bool down, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e = blankEvent(down ? SDL_KEYDOWN : SDL_KEYUP);
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

inline SDL_Event mouseButtonEvent(bool down, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e = blankEvent(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

inline SDL_Event mouseMotionEvent(int x, int y, Uint32 which = 0) {
  SDL_Event e = blankEvent(SDL_MOUSEMOTION);
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}

// SDL gives finger positions as fractions of the window from its top left corner, not in pixels.
inline SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e = blankEvent(type);
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

inline SDL_Event padButtonEvent(bool down, SDL_JoystickID pad, SDL_GameControllerButton button) {
  SDL_Event e = blankEvent(down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP);
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

// Values run from -32768 to 32767.
inline SDL_Event padAxisEvent(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e = blankEvent(SDL_CONTROLLERAXISMOTION);
  e.caxis.which = pad;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  return e;
}

}  // namespace bl::input_test
