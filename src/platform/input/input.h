#pragma once
// What the player presses, touches and tilts, as the game asks for it: keys
// and buttons by name, named axes with smoothing, pointers (touches, and the
// mouse as one more touch), the accelerometer and game pads.
//
// The app hands every SDL event to handleEvent(); scripted input (the
// headless runner, tests) calls pressKey(), pointerDown() and friends, which
// go through the very same paths. Everything that arrives between two frames
// takes effect at the start of the next frame, so a key is "down" for exactly
// one frame and "up" for exactly one frame.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/input/accelerometer.h"
#include "platform/input/input_axis.h"
#include "platform/input/pointer_tracker.h"
#include "platform/math/vec.h"

union SDL_Event;

namespace bl {

class Engine;

class Input : public EngineSystem {
 public:
  static constexpr int kMousePointerId = -1;  // touches count up from 0

  explicit Input(Engine& engine);
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Keys, mouse buttons ("mouse 0") and pad buttons ("pad a") by name; an
  // unknown name is reported once and reads as not pressed.
  bool key(std::string_view name) const;      // held
  bool keyDown(std::string_view name) const;  // went down this frame
  bool keyUp(std::string_view name) const;    // came up this frame
  bool anyKey() const;
  bool anyKeyDown() const;

  // While held (a full-screen ad is up), keys, named buttons and axes read as
  // untouched, so the game behind it gets no input; pointers still reach the
  // UI, where the ad's own widgets take them.
  void holdGameInput(bool held) { gameInputHeld_ = held; }
  bool gameInputHeld() const { return gameInputHeld_; }

  // Named buttons: "Jump" (space, pad A) and "Camera" (c, pad Y).
  bool button(std::string_view name) const;
  bool buttonDown(std::string_view name) const;
  bool buttonUp(std::string_view name) const;

  // Named axes, -1..1: "Horizontal", "Vertical", "Jump"; raw skips the smoothing.
  float axis(std::string_view name) const;
  float axisRaw(std::string_view name) const;
  // Adds an axis or replaces the one of the same name.
  void defineAxis(AxisSettings settings);

  // Pointers down this frame (and those that ended in it), and every change in order.
  const std::vector<Pointer>& pointers() const { return pointers_.pointers(); }
  const Pointer* pointer(int id) const;
  const std::vector<PointerEvent>& pointerEvents() const { return pointers_.events(); }
  Vec2 mousePosition() const { return mousePosition_; }  // px, y from the bottom

  // Acceleration in g (see accelerometer.h); from the device sensor when there
  // is one, else from setAcceleration() once called, else tilted by "q"/"e"
  // or a pad's right stick.
  Vec3 acceleration() const { return acceleration_; }
  bool hasAccelerometer() const { return sensor_ != nullptr; }
  TiltEmulator& tiltEmulator() { return tilt_; }

  // Screen size for pointer positions (the window's size in pixels, and
  // pixels per window point on high-density screens).
  void setScreenSize(int widthPixels, int heightPixels, float pixelsPerPoint = 1);
  Vec2 screenSize() const { return {static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)}; }

  // Opens the game pads and the accelerometer present now (pads plugged in
  // later arrive as events). Call after SDL_Init with SDL_INIT_GAMECONTROLLER
  // and SDL_INIT_SENSOR.
  void openDevices();
  void handleEvent(const SDL_Event& event);

  // Game pads open now (plugged in and recognised).
  int padsConnected() const;
  // The window stopped being the one the player types and taps into, this frame.
  bool focusLost() const { return focusLost_; }
  // Scripted: the window loses its focus, as if the player switched away.
  void loseFocus() { focusLostPending_ = true; }

  // Scripted input, through the same paths as the devices.
  void pressKey(std::string_view name);
  void releaseKey(std::string_view name);
  void pointerDown(int id, float x, float y);
  void pointerDrag(int id, float x, float y);
  void pointerUp(int id, float x, float y);
  void setAcceleration(Vec3 g);

  void onBeginFrame() override;

 private:
  bool gameInputHeld_ = false;
  bool focusLost_ = false;
  bool focusLostPending_ = false;

  struct Digital {
    bool held = false, down = false, up = false;
  };
  struct Change {
    int index;
    bool held;
  };
  struct Axis {
    AxisSettings settings;
    std::vector<int> positive, negative;
    float value = 0;
  };
  struct NamedButton {
    std::string name;
    std::vector<int> inputs;
  };
  struct Pad;

  int indexOf(std::string_view name, const char* asked) const;
  const Digital* digital(std::string_view name, const char* asked) const;
  const Axis* findAxis(std::string_view name) const;
  const NamedButton* findButton(std::string_view name) const;
  // Logs `message` the first time `name` is asked for.
  void reportUnknown(const std::string& name, const std::string& message) const;
  void setDirect(int index, bool held);
  void addHolder(int index);
  void removeHolder(int index);
  int direction(const Axis& axis) const;
  float stick(const Axis& axis) const;
  void releaseEverything();
  Vec2 fromWindowPoints(float x, float y) const;
  bool finitePosition(int id, float x, float y) const;
  void openPad(int deviceIndex);
  Pad* findPad(int instanceId, bool create);
  void removePad(int instanceId);
  void setPadButton(Pad& pad, int button, bool held);
  int fingerPointerId(long long fingerId, bool allocate);
  void onWindowResized(unsigned windowId);

  Engine& engine_;
  std::unordered_map<std::string, int> indexByName_;
  std::unordered_map<int, int> indexByKeycode_;
  int mouseBase_ = 0;  // index of "mouse 0"
  int padBase_ = 0;    // index of the first pad button
  int tiltLeftKey_ = 0, tiltRightKey_ = 0;
  std::vector<Digital> digital_;
  std::vector<bool> directHeld_;  // held by the keyboard, the mouse or a script
  std::vector<int> holders_;      // how many sources hold each input
  std::vector<Change> changes_;   // applied at the next frame start
  std::vector<Axis> axes_;
  std::vector<NamedButton> buttons_;
  std::vector<std::unique_ptr<Pad>> pads_;
  std::vector<std::pair<long long, int>> fingers_;  // SDL finger id -> pointer id
  PointerTracker pointers_;
  Vec2 mousePosition_;
  int screenWidth_ = 1280;  // px
  int screenHeight_ = 720;  // px
  float pixelsPerPoint_ = 1;
  void* sensor_ = nullptr;  // SDL_Sensor*
  int sensorId_ = -1;
  std::optional<Vec3> pendingAcceleration_;
  bool measured_ = false;  // a sensor or a script gives the acceleration
  Vec3 acceleration_{0, 0, -1};
  TiltEmulator tilt_;
  mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace bl
