#pragma once
// The names by which the game asks for keys, mouse buttons and game-pad
// buttons: "a".."z", "0".."9", "space", "return", "escape", "up", "left
// shift", "f1", "[0]" (keypad), "mouse 0" (left button), "pad a", ...
// Each name has a fixed index; aliases ("enter" for "return") share it.
#include <span>
#include <string_view>

namespace bl {

enum class InputKind { Key, MouseButton, PadButton };

struct InputName {
  const char* name;
  InputKind kind;
  int code;  // SDL_Keycode, SDL mouse button (1 = left) or SDL_GameControllerButton
};

// Every named input, in index order.
std::span<const InputName> inputNames();

struct InputAlias {
  const char* alias;
  const char* name;
};
std::span<const InputAlias> inputAliases();

// Keys that report as another key: the phone's back key is "escape".
struct KeycodeAlias {
  int keycode;
  const char* name;
};
std::span<const KeycodeAlias> keycodeAliases();

}  // namespace bl
