/*
 * Gathers SDL events and scripted calls and turns them into input state that holds still for a
 * frame. Keys, mouse buttons and pad buttons share one index space; presses and releases change
 * holder counts and queue changes, which onBeginFrame applies to `digital_` before it steps the
 * axes and the tilt. Stick positions and acceleration wait for onBeginFrame in the same way, while
 * the mouse position and the pointer tracker are updated as events arrive. The key, button and
 * axis queries read the frame's state and report nothing while `gameInputHeld_` is set.
 */
#include "platform/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input_names.h"

namespace bl {

// A pad can exist without a handle, because button and axis events create it by id when it is not
// known yet. Events write `axes`; onBeginFrame copies them to `frameAxes`, so that a stick does
// not change within a frame.
struct Input::Pad {
  int id = -1;  // SDL joystick instance id
  SDL_GameController* handle = nullptr;
  std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
  std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};       // -1..1, as the last event left them
  std::array<float, SDL_CONTROLLER_AXIS_MAX> frameAxes{};  // what this frame reads
};

namespace {

constexpr float kTiltDeadZone = 0.19f;  // fraction of the right stick's travel

std::string lowercase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

Input::Input(Engine& engine) : engine_(engine) {
  const auto names = inputNames();
  for (size_t i = 0; i < names.size(); ++i) {
    const InputName& n = names[i];
    const int index = static_cast<int>(i);
    // The position in the name table is the index used everywhere: `digital_`, `directHeld_`,
    // `holders_` and the axis and button lists all go by it.
    indexByName_.emplace(n.name, index);
    if (n.kind == InputKind::Key) indexByKeycode_.emplace(n.code, index);
    // Mouse and pad buttons are later found by adding an offset to these bases, so the table must
    // list each group in a row, in the order of those offsets.
    if (n.kind == InputKind::MouseButton && n.code == SDL_BUTTON_LEFT) mouseBase_ = index;
    if (n.kind == InputKind::PadButton && n.code == 0) padBase_ = index;
  }
  // Aliases come after the names because at() throws for a name not yet in the map. emplace leaves
  // an existing entry alone, so an alias cannot take over a real name.
  for (const InputAlias& a : inputAliases()) indexByName_.emplace(a.alias, indexByName_.at(a.name));
  for (const KeycodeAlias& a : keycodeAliases()) indexByKeycode_.emplace(a.keycode, indexByName_.at(a.name));
  digital_.resize(names.size());
  directHeld_.resize(names.size());
  holders_.resize(names.size());
  // defineAxis looks its keys up in `indexByName_`, so the map must be complete by now.
  for (AxisSettings& a : defaultAxes()) defineAxis(std::move(a));
  buttons_.push_back({"Jump", {indexByName_.at("space"), indexByName_.at("pad a")}});
  buttons_.push_back({"Camera", {indexByName_.at("c"), indexByName_.at("pad y")}});
  tiltLeftKey_ = indexByName_.at("q");
  tiltRightKey_ = indexByName_.at("e");
}

Input::~Input() {
  // After SDL_Quit the handles are gone already.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    for (auto& pad : pads_) {
      if (pad->handle) SDL_GameControllerClose(pad->handle);
    }
  }
  if (sensor_ && SDL_WasInit(SDL_INIT_SENSOR)) SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
}

// ---------------------------------------------------------------- queries

void Input::reportUnknown(const std::string& name, const std::string& message) const {
  // Queries may run each frame, so a name is logged once. The callers put "key ", "button " or
  // "axis " before it, which keeps equal names of different kinds apart.
  if (reported_.insert(name).second) engine_.log().error("input: " + message);
}

int Input::indexOf(std::string_view name, const char* asked) const {
  // The name asked for is lowercased, so "Space" finds "space"; the match is exact after that, and
  // table names must be in lower case to be found.
  auto it = indexByName_.find(lowercase(name));
  if (it != indexByName_.end()) return it->second;
  reportUnknown("key " + lowercase(name), std::string("unknown key name '") + std::string(name) +
                                              "' (first asked for by " + asked + ")");
  return -1;
}

const Input::Digital* Input::digital(std::string_view name, const char* asked) const {
  const int i = indexOf(name, asked);
  return i < 0 ? nullptr : &digital_[static_cast<size_t>(i)];
}

bool Input::key(std::string_view name) const {
  // Tracking goes on while input is held back, so a key still down when the hold ends reads as
  // held, but its keyDown has passed unseen.
  if (gameInputHeld_) return false;
  const Digital* d = digital(name, "key");
  return d && d->held;
}

bool Input::keyDown(std::string_view name) const {
  if (gameInputHeld_) return false;
  const Digital* d = digital(name, "keyDown");
  return d && d->down;
}

bool Input::keyUp(std::string_view name) const {
  if (gameInputHeld_) return false;
  const Digital* d = digital(name, "keyUp");
  return d && d->up;
}

bool Input::anyKey() const {
  if (gameInputHeld_) return false;
  return std::any_of(digital_.begin(), digital_.end(), [](const Digital& d) { return d.held; });
}

bool Input::anyKeyDown() const {
  if (gameInputHeld_) return false;
  return std::any_of(digital_.begin(), digital_.end(), [](const Digital& d) { return d.down; });
}

const Input::NamedButton* Input::findButton(std::string_view name) const {
  for (const NamedButton& b : buttons_) {
    // Button names are compared as they are, unlike key names: "jump" does not find "Jump".
    if (b.name == name) return &b;
  }
  reportUnknown("button " + std::string(name),
                "unknown button name '" + std::string(name) + "' (known: Jump, Camera)");
  return nullptr;
}

bool Input::button(std::string_view name) const {
  if (gameInputHeld_) return false;
  const NamedButton* b = findButton(name);
  return b && std::any_of(b->inputs.begin(), b->inputs.end(), [&](int i) { return digital_[i].held; });
}

bool Input::buttonDown(std::string_view name) const {
  if (gameInputHeld_) return false;
  const NamedButton* b = findButton(name);
  // True for a fresh press of one input even while another already holds the button: with space
  // held, pressing "pad a" counts again. buttonUp likewise reports one input's release while
  // another is still held.
  return b && std::any_of(b->inputs.begin(), b->inputs.end(), [&](int i) { return digital_[i].down; });
}

bool Input::buttonUp(std::string_view name) const {
  if (gameInputHeld_) return false;
  const NamedButton* b = findButton(name);
  return b && std::any_of(b->inputs.begin(), b->inputs.end(), [&](int i) { return digital_[i].up; });
}

const Input::Axis* Input::findAxis(std::string_view name) const {
  for (const Axis& a : axes_) {
    if (a.settings.name == name) return &a;
  }
  std::string known;
  for (const Axis& a : axes_) known += (known.empty() ? "" : ", ") + a.settings.name;
  reportUnknown("axis " + std::string(name),
                "unknown axis name '" + std::string(name) + "' (known: " + known + ")");
  return nullptr;
}

int Input::direction(const Axis& axis) const {
  auto anyHeld = [&](const std::vector<int>& inputs) {
    return std::any_of(inputs.begin(), inputs.end(), [&](int i) { return digital_[i].held; });
  };
  // Opposite sides cancel out to 0, and two held keys on the same side still count as 1.
  return (anyHeld(axis.positive) ? 1 : 0) - (anyHeld(axis.negative) ? 1 : 0);
}

float Input::stick(const Axis& axis) const {
  if (axis.settings.padAxis < 0 || axis.settings.padAxis >= SDL_CONTROLLER_AXIS_MAX) return 0;
  float strongest = 0;
  for (const auto& pad : pads_) {
    float v = applyDeadZone(pad->frameAxes[axis.settings.padAxis], axis.settings.deadZone);
    if (axis.settings.invertPadAxis) v = -v;
    // With several pads the largest deflection wins and they are not added up: 0.3 and -0.8 give
    // -0.8.
    if (std::fabs(v) > std::fabs(strongest)) strongest = v;
  }
  return strongest;
}

float Input::axis(std::string_view name) const {
  if (gameInputHeld_) return 0;
  const Axis* a = findAxis(name);
  if (!a) return 0;
  const float s = stick(*a);
  // The larger of stick and smoothed keys wins, with its sign: a stick at -0.4 against keys at 0.7
  // gives 0.7. On a tie the keys win.
  return std::fabs(s) > std::fabs(a->value) ? s : a->value;
}

float Input::axisRaw(std::string_view name) const {
  if (gameInputHeld_) return 0;
  const Axis* a = findAxis(name);
  if (!a) return 0;
  const float s = stick(*a);
  const float d = static_cast<float>(direction(*a));
  // Takes the unsmoothed key direction, so a key held to the left gives -1 at once, even against a
  // stick at 0.4.
  return std::fabs(s) > std::fabs(d) ? s : d;
}

void Input::defineAxis(AxisSettings settings) {
  Axis axis;
  auto resolve = [&](const std::vector<std::string>& names, std::vector<int>& out) {
    for (const std::string& n : names) {
      auto it = indexByName_.find(lowercase(n));
      if (it != indexByName_.end()) {
        out.push_back(it->second);
      } else {
        engine_.log().error("input: axis '" + settings.name + "' names the unknown key '" + n + "'");
      }
    }
  };
  // Both lists are resolved before `settings` is moved away, since the error message still reads
  // its name. Unknown keys are logged and left out; the axis is defined with the rest.
  resolve(settings.positive, axis.positive);
  resolve(settings.negative, axis.negative);
  axis.settings = std::move(settings);
  for (Axis& a : axes_) {
    if (a.settings.name == axis.settings.name) {
      // Defining a known name again replaces the whole entry, its smoothed value included, so
      // names stay unique in `axes_`.
      a = std::move(axis);
      return;
    }
  }
  axes_.push_back(std::move(axis));
}

const Pointer* Input::pointer(int id) const {
  for (const Pointer& p : pointers_.pointers()) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

// ---------------------------------------------------------------- held state

void Input::addHolder(int index) {
  // Several sources can hold one input, and only the first press and the last release make a
  // change. With "pad a" down on two pads the count is 2, and letting go on one leaves it held.
  if (holders_[index]++ == 0) changes_.push_back({index, true});
}

void Input::removeHolder(int index) {
  if (holders_[index] > 0 && --holders_[index] == 0) changes_.push_back({index, false});
}

void Input::setDirect(int index, bool held) {
  // An unknown name arrives as -1 and ends here. Repeated calls with the same state end here too,
  // so the keyboard, mouse and scripted keys together add at most one holder per input.
  if (index < 0 || directHeld_[index] == held) return;
  directHeld_[index] = held;
  held ? addHolder(index) : removeHolder(index);
}

void Input::releaseEverything() {
  // Covers what setDirect pressed: keys, mouse buttons and scripted keys. Pad buttons have their
  // own holders and keep them.
  for (size_t i = 0; i < directHeld_.size(); ++i) setDirect(static_cast<int>(i), false);
  if (pointers_.isDown(kMousePointerId)) pointers_.up(kMousePointerId, mousePosition_);
}

void Input::onBeginFrame() {
  for (Digital& d : digital_) d.down = d.up = false;
  // Changes are replayed in order, so a key pressed and released between two frames gives both
  // `down` and `up` with `held` false, and a quick tap is not lost.
  for (const Change& c : changes_) {
    Digital& d = digital_[c.index];
    if (c.held && !d.held) d.down = true;
    if (!c.held && d.held) d.up = true;
    d.held = c.held;
  }
  changes_.clear();
  // The pending flag is moved over, so `focusLost_` stays true for one frame per loss, the same
  // frame in which the releases show.
  focusLost_ = focusLostPending_;
  focusLostPending_ = false;
  pointers_.beginFrame();
  for (auto& pad : pads_) pad->frameAxes = pad->axes;

  // Smoothing runs in real time, so the pause menu's tiny time scale does not freeze it.
  const float seconds = engine_.time().unscaledDeltaTime();
  // Must follow the replay of changes, because direction reads the `held` flags just set.
  for (Axis& a : axes_) a.value = stepAxis(a.value, direction(a), seconds, a.settings);

  if (pendingAcceleration_) {
    acceleration_ = *pendingAcceleration_;
    pendingAcceleration_.reset();
    // From the first reading on, measured or scripted, the emulated tilt below no longer runs; the
    // last reading stays until a new one comes.
    measured_ = true;
  }
  if (!measured_) {
    const int tiltKeys = (digital_[tiltRightKey_].held ? 1 : 0) - (digital_[tiltLeftKey_].held ? 1 : 0);
    float tiltStick = 0;
    for (const auto& pad : pads_) {
      const float v = applyDeadZone(pad->frameAxes[SDL_CONTROLLER_AXIS_RIGHTX], kTiltDeadZone);
      if (std::fabs(v) > std::fabs(tiltStick)) tiltStick = v;
    }
    tilt_.update(tiltKeys, tiltStick, seconds);
    acceleration_ = tilt_.acceleration();
  }
}

// ---------------------------------------------------------------- scripted input

void Input::pressKey(std::string_view name) {
  // Takes effect at the next onBeginFrame, like a real key, and shares the real key's slot: a
  // scripted release also lets go of a key held on the keyboard.
  setDirect(indexOf(name, "pressKey"), true);
}

void Input::releaseKey(std::string_view name) {
  setDirect(indexOf(name, "releaseKey"), false);
}

bool Input::finitePosition(int id, float x, float y) const {
  if (std::isfinite(x) && std::isfinite(y)) return true;
  engine_.log().warning("input: pointer " + std::to_string(id) +
                        " given a position that is not a number: ignored");
  return false;
}

void Input::pointerDown(int id, float x, float y) {
  if (finitePosition(id, x, y)) pointers_.down(id, {x, y});
}

void Input::pointerDrag(int id, float x, float y) {
  if (!finitePosition(id, x, y)) return;
  if (!pointers_.drag(id, {x, y})) {
    engine_.log().warning("input: pointer " + std::to_string(id) + " dragged while not down: ignored");
  }
}

void Input::pointerUp(int id, float x, float y) {
  if (!finitePosition(id, x, y)) return;
  if (!pointers_.up(id, {x, y})) {
    engine_.log().warning("input: pointer " + std::to_string(id) + " lifted while not down: ignored");
  }
}

void Input::setAcceleration(Vec3 g) {
  if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
    engine_.log().warning("input: an acceleration that is not a number was ignored");
    return;
  }
  // Waits for the next onBeginFrame; of several readings in between, the last one counts.
  pendingAcceleration_ = g;
}

void Input::setScreenSize(int widthPixels, int heightPixels, float pixelsPerPoint) {
  screenWidth_ = std::max(1, widthPixels);
  screenHeight_ = std::max(1, heightPixels);
  pixelsPerPoint_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
}

Vec2 Input::fromWindowPoints(float x, float y) const {
  // Window points count down from the top and screen pixels up from the bottom. At 2 pixels per
  // point and a height of 1600, the point (100, 50) becomes (200, 1500).
  return {x * pixelsPerPoint_, static_cast<float>(screenHeight_) - y * pixelsPerPoint_};
}

// ---------------------------------------------------------------- devices

void Input::openDevices() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_IsGameController(i)) openPad(i);
    }
  }
  if (SDL_WasInit(SDL_INIT_SENSOR) && !sensor_) {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
      if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
      if (SDL_Sensor* s = SDL_SensorOpen(i)) {
        sensor_ = s;
        sensorId_ = SDL_SensorGetInstanceID(s);
        // Set before any reading arrives, so the emulated tilt does not step in while the sensor
        // starts up.
        measured_ = true;
        break;
      }
      engine_.log().warning(std::string("input: the accelerometer could not be opened: ") + SDL_GetError());
    }
  }
}

void Input::openPad(int deviceIndex) {
  const int id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // A pad found by openDevices can also be announced by an added event; it is opened once, so that
  // removePad's one close matches.
  if (Pad* known = findPad(id, false); known && known->handle) return;
  SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
  if (!handle) {
    engine_.log().warning("input: game pad " + std::to_string(deviceIndex) +
                          " could not be opened: " + SDL_GetError());
    return;
  }
  findPad(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle)), true)->handle = handle;
}

int Input::padsConnected() const {
  int open = 0;
  for (const auto& pad : pads_) {
    if (pad->handle) ++open;
  }
  return open;
}

Input::Pad* Input::findPad(int instanceId, bool create) {
  for (auto& pad : pads_) {
    if (pad->id == instanceId) return pad.get();
  }
  if (!create) return nullptr;
  auto pad = std::make_unique<Pad>();
  pad->id = instanceId;
  pads_.push_back(std::move(pad));
  // The list holds pointers, so a Pad keeps its address when the list grows.
  return pads_.back().get();
}

void Input::removePad(int instanceId) {
  Pad* pad = findPad(instanceId, false);
  if (!pad) return;
  // The buttons are let go first: once the pad is gone nothing else would lower their holder
  // counts, and the inputs would stay held.
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) setPadButton(*pad, b, false);
  if (pad->handle) SDL_GameControllerClose(pad->handle);
  std::erase_if(pads_, [&](const auto& p) { return p.get() == pad; });
}

void Input::setPadButton(Pad& pad, int button, bool held) {
  if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX || pad.buttons[button] == held) return;
  pad.buttons[button] = held;
  const int index = padBase_ + button;
  // Buttons without a name (paddles, touchpad) are not tracked.
  if (index >= static_cast<int>(digital_.size()) || inputNames()[index].kind != InputKind::PadButton ||
      inputNames()[index].code != button) {
    return;
  }
  // Goes to the holder count directly, not through setDirect, so that each pad counts as a holder
  // of its own.
  held ? addHolder(index) : removeHolder(index);
}

int Input::fingerPointerId(long long fingerId, bool allocate) {
  for (const auto& [finger, id] : fingers_) {
    if (finger == fingerId) return id;
  }
  if (!allocate) return -2;
  // With ids 0 and 2 in use the search stops at 1, so the id of a lifted finger is given out
  // again.
  int id = 0;  // the lowest id no finger uses
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
  fingers_.emplace_back(fingerId, id);
  return id;
}

void Input::onWindowResized(unsigned windowId) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (!window) return;
  int points = 0, pointsHigh = 0, pixels = 0, pixelsHigh = 0;
  SDL_GetWindowSize(window, &points, &pointsHigh);
#if SDL_VERSION_ATLEAST(2, 26, 0)
  SDL_GetWindowSizeInPixels(window, &pixels, &pixelsHigh);
#else
  SDL_GL_GetDrawableSize(window, &pixels, &pixelsHigh);
#endif
  setScreenSize(pixels, pixelsHigh,
                points > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f);
}

void Input::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // After releaseEverything a repeat would otherwise press the key again.
      if (event.key.repeat) break;
      auto it = indexByKeycode_.find(event.key.keysym.sym);
      if (it != indexByKeycode_.end()) setDirect(it->second, event.type == SDL_KEYDOWN);
      break;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as touches
      mousePosition_ =
          fromWindowPoints(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      if (pointers_.isDown(kMousePointerId)) pointers_.drag(kMousePointerId, mousePosition_);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      mousePosition_ =
          fromWindowPoints(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      const int button = event.button.button - SDL_BUTTON_LEFT;
      // SDL numbers the middle button 2 and the right one 3; the names count left, right, middle.
      const int named = button == 0 ? 0 : button == 2 ? 1 : button == 1 ? 2 : -1;
      if (named >= 0) setDirect(mouseBase_ + named, down);
      if (button == 0 && down) pointers_.down(kMousePointerId, mousePosition_);
      if (button == 0 && !down) pointers_.up(kMousePointerId, mousePosition_);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse is handled as the mouse
      // Finger positions are fractions from the top left: (0.25, 0.1) on a 1000 by 2000 screen
      // becomes (250, 1800).
      const Vec2 at{event.tfinger.x * static_cast<float>(screenWidth_),
                    (1.0f - event.tfinger.y) * static_cast<float>(screenHeight_)};
      // Only a touch going down gets a new id; a move or lift of a finger not known here is
      // dropped.
      const int id = fingerPointerId(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
      if (id < 0) break;
      if (event.type == SDL_FINGERDOWN) {
        pointers_.down(id, at);
      } else if (event.type == SDL_FINGERMOTION) {
        pointers_.drag(id, at);
      } else {
        pointers_.up(id, at);
        // The id is freed after the pointer has gone up, so a later finger can take it.
        std::erase_if(fingers_, [&](const auto& f) { return f.first == event.tfinger.fingerId; });
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // Here `which` is a device index, while in the removed, button and axis events it is the
      // instance id that findPad goes by.
      openPad(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      removePad(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      setPadButton(*findPad(event.cbutton.which, true), event.cbutton.button,
                   event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis < SDL_CONTROLLER_AXIS_MAX) {
        // The raw range is -32768 to 32767, so full left would come out just below -1 without the
        // limit.
        findPad(event.caxis.which, true)->axes[event.caxis.axis] =
            std::max(-1.0f, event.caxis.value / 32767.0f);
      }
      break;
    case SDL_SENSORUPDATE:
      // Readings of other sensors are ignored. The axes are turned by the display orientation at
      // the moment the reading is handled.
      if (event.sensor.which == sensorId_) {
        setAcceleration(accelerationFromSensor(event.sensor.data, SDL_GetDisplayOrientation(0)));
      }
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        releaseEverything();  // no key stays stuck
        focusLostPending_ = true;
      }
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) onWindowResized(event.window.windowID);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      releaseEverything();
      focusLostPending_ = true;
      break;
    default:
      break;
  }
}

}  // namespace bl
