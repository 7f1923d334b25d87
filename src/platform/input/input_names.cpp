/*
 * Holds three constant tables that tie the spelled names of keys, mouse buttons and pad buttons to
 * SDL codes, and hands them out as read-only views. The main table defines the inputs, and an
 * entry's position in it is its index. The other two only redirect, one from a different spelling
 * and one from a different keycode, to a name that the main table has to contain. Nothing is built
 * or changed at run time, so the views can be taken at any moment and kept for the whole run.
 */
#include "platform/input/input_names.h"

#include <SDL.h>

namespace bl {
namespace {

// Inserting, removing or moving a row shifts the index of the rows after it. Keep the kinds
// together, because Input holds one base index for the mouse buttons and one for the pad buttons.
// Pad rows follow SDL's own numbering, from 0 for A to 14 for the right of the D-pad, so the first
// pad index plus the button number gives the row. Mouse rows do not: SDL numbers the middle button
// 2 and the right one 3, while "mouse 1" is right and "mouse 2" is middle. A code means something
// only together with its kind, as 1 is both the left mouse button and pad B.
constexpr InputName kNames[] = {
    {"a", InputKind::Key, SDLK_a},
    {"b", InputKind::Key, SDLK_b},
    {"c", InputKind::Key, SDLK_c},
    {"d", InputKind::Key, SDLK_d},
    {"e", InputKind::Key, SDLK_e},
    {"f", InputKind::Key, SDLK_f},
    {"g", InputKind::Key, SDLK_g},
    {"h", InputKind::Key, SDLK_h},
    {"i", InputKind::Key, SDLK_i},
    {"j", InputKind::Key, SDLK_j},
    {"k", InputKind::Key, SDLK_k},
    {"l", InputKind::Key, SDLK_l},
    {"m", InputKind::Key, SDLK_m},
    {"n", InputKind::Key, SDLK_n},
    {"o", InputKind::Key, SDLK_o},
    {"p", InputKind::Key, SDLK_p},
    {"q", InputKind::Key, SDLK_q},
    {"r", InputKind::Key, SDLK_r},
    {"s", InputKind::Key, SDLK_s},
    {"t", InputKind::Key, SDLK_t},
    {"u", InputKind::Key, SDLK_u},
    {"v", InputKind::Key, SDLK_v},
    {"w", InputKind::Key, SDLK_w},
    {"x", InputKind::Key, SDLK_x},
    {"y", InputKind::Key, SDLK_y},
    {"z", InputKind::Key, SDLK_z},
    {"0", InputKind::Key, SDLK_0},
    {"1", InputKind::Key, SDLK_1},
    {"2", InputKind::Key, SDLK_2},
    {"3", InputKind::Key, SDLK_3},
    {"4", InputKind::Key, SDLK_4},
    {"5", InputKind::Key, SDLK_5},
    {"6", InputKind::Key, SDLK_6},
    {"7", InputKind::Key, SDLK_7},
    {"8", InputKind::Key, SDLK_8},
    {"9", InputKind::Key, SDLK_9},
    {"space", InputKind::Key, SDLK_SPACE},
    {"return", InputKind::Key, SDLK_RETURN},
    {"escape", InputKind::Key, SDLK_ESCAPE},
    {"backspace", InputKind::Key, SDLK_BACKSPACE},
    {"tab", InputKind::Key, SDLK_TAB},
    {"up", InputKind::Key, SDLK_UP},
    {"down", InputKind::Key, SDLK_DOWN},
    {"left", InputKind::Key, SDLK_LEFT},
    {"right", InputKind::Key, SDLK_RIGHT},
    {"left shift", InputKind::Key, SDLK_LSHIFT},
    {"right shift", InputKind::Key, SDLK_RSHIFT},
    {"left ctrl", InputKind::Key, SDLK_LCTRL},
    {"right ctrl", InputKind::Key, SDLK_RCTRL},
    {"left alt", InputKind::Key, SDLK_LALT},
    {"right alt", InputKind::Key, SDLK_RALT},
    {"insert", InputKind::Key, SDLK_INSERT},
    {"delete", InputKind::Key, SDLK_DELETE},
    {"home", InputKind::Key, SDLK_HOME},
    {"end", InputKind::Key, SDLK_END},
    {"page up", InputKind::Key, SDLK_PAGEUP},
    {"page down", InputKind::Key, SDLK_PAGEDOWN},
    {"-", InputKind::Key, SDLK_MINUS},
    {"=", InputKind::Key, SDLK_EQUALS},
    {"[", InputKind::Key, SDLK_LEFTBRACKET},
    {"]", InputKind::Key, SDLK_RIGHTBRACKET},
    {";", InputKind::Key, SDLK_SEMICOLON},
    {"'", InputKind::Key, SDLK_QUOTE},
    {",", InputKind::Key, SDLK_COMMA},
    {".", InputKind::Key, SDLK_PERIOD},
    {"/", InputKind::Key, SDLK_SLASH},
    {"\\", InputKind::Key, SDLK_BACKSLASH},
    {"`", InputKind::Key, SDLK_BACKQUOTE},
    {"f1", InputKind::Key, SDLK_F1},
    {"f2", InputKind::Key, SDLK_F2},
    {"f3", InputKind::Key, SDLK_F3},
    {"f4", InputKind::Key, SDLK_F4},
    {"f5", InputKind::Key, SDLK_F5},
    {"f6", InputKind::Key, SDLK_F6},
    {"f7", InputKind::Key, SDLK_F7},
    {"f8", InputKind::Key, SDLK_F8},
    {"f9", InputKind::Key, SDLK_F9},
    {"f10", InputKind::Key, SDLK_F10},
    {"f11", InputKind::Key, SDLK_F11},
    {"f12", InputKind::Key, SDLK_F12},
    {"[0]", InputKind::Key, SDLK_KP_0},
    {"[1]", InputKind::Key, SDLK_KP_1},
    {"[2]", InputKind::Key, SDLK_KP_2},
    {"[3]", InputKind::Key, SDLK_KP_3},
    {"[4]", InputKind::Key, SDLK_KP_4},
    {"[5]", InputKind::Key, SDLK_KP_5},
    {"[6]", InputKind::Key, SDLK_KP_6},
    {"[7]", InputKind::Key, SDLK_KP_7},
    {"[8]", InputKind::Key, SDLK_KP_8},
    {"[9]", InputKind::Key, SDLK_KP_9},
    {"[+]", InputKind::Key, SDLK_KP_PLUS},
    {"[-]", InputKind::Key, SDLK_KP_MINUS},
    {"[*]", InputKind::Key, SDLK_KP_MULTIPLY},
    {"[/]", InputKind::Key, SDLK_KP_DIVIDE},
    {"[.]", InputKind::Key, SDLK_KP_PERIOD},
    {"enter", InputKind::Key, SDLK_KP_ENTER},
    {"mouse 0", InputKind::MouseButton, SDL_BUTTON_LEFT},
    {"mouse 1", InputKind::MouseButton, SDL_BUTTON_RIGHT},
    {"mouse 2", InputKind::MouseButton, SDL_BUTTON_MIDDLE},
    {"pad a", InputKind::PadButton, SDL_CONTROLLER_BUTTON_A},
    {"pad b", InputKind::PadButton, SDL_CONTROLLER_BUTTON_B},
    {"pad x", InputKind::PadButton, SDL_CONTROLLER_BUTTON_X},
    {"pad y", InputKind::PadButton, SDL_CONTROLLER_BUTTON_Y},
    {"pad back", InputKind::PadButton, SDL_CONTROLLER_BUTTON_BACK},
    {"pad guide", InputKind::PadButton, SDL_CONTROLLER_BUTTON_GUIDE},
    {"pad start", InputKind::PadButton, SDL_CONTROLLER_BUTTON_START},
    {"pad left stick", InputKind::PadButton, SDL_CONTROLLER_BUTTON_LEFTSTICK},
    {"pad right stick", InputKind::PadButton, SDL_CONTROLLER_BUTTON_RIGHTSTICK},
    {"pad left shoulder", InputKind::PadButton, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {"pad right shoulder", InputKind::PadButton, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {"pad up", InputKind::PadButton, SDL_CONTROLLER_BUTTON_DPAD_UP},
    {"pad down", InputKind::PadButton, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {"pad left", InputKind::PadButton, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {"pad right", InputKind::PadButton, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};

// Shorter names people write for the same keys.
constexpr InputAlias kAliases[] = {
    {"esc", "escape"},       {"back", "escape"},  {"ctrl", "left ctrl"},
    {"shift", "left shift"}, {"alt", "left alt"},
};

// These keycodes have no row in kNames, so they are matched by code and take over the index of the
// name given here. SDLK_AC_BACK then reads exactly like "escape". The keypad's enter key is not
// redirected: it has its own row, "enter", and is held and released apart from "return".
constexpr KeycodeAlias kKeycodeAliases[] = {
    {SDLK_AC_BACK, "escape"},
    {SDLK_RETURN2, "return"},
};

}  // namespace

// The length comes from the array itself, so a new row needs no count to be updated.
std::span<const InputName> inputNames() {
  return kNames;
}
// An alias points to a name rather than an index, so it survives reordering of kNames but must be
// changed when its target is renamed.
std::span<const InputAlias> inputAliases() {
  return kAliases;
}
std::span<const KeycodeAlias> keycodeAliases() {
  return kKeycodeAliases;
}

}  // namespace bl
