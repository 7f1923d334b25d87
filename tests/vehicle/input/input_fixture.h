#pragma once
// An engine with saved progress in a scratch folder, input, tweens, physics,
// a headless 1920 x 1080 screen and the UI, the game's and the driver input's
// types, and a probe that records the messages the hub and the wheel send.
// Buses are stand-ins: a CarControl that is switched off, so that the tests
// see exactly what the hub writes into it and nothing of the drive model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_setup.h"
#include "platform/audio/audio_module.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_module.h"
#include "platform/physics/physics_module.h"
#include "platform/render/render_module.h"
#include "platform/render/render_world.h"
#include "platform/storage/store_system.h"
#include "platform/tween/tween_module.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_module.h"
#include "state/constants.h"
#include "state/saved_progress.h"
#include "state/state_test_support.h"
#include "vehicle/car_control.h"
#include "vehicle/input/input_manager.h"
#include "vehicle/input/input_types.h"

namespace busline::test {

inline constexpr double kFrame = 1.0 / 64;  // s; a power of two keeps sums of frame times exact

// Records what reaches its object.
class MessageProbe : public bl::Component {
 public:
  std::vector<std::string> received;
  std::vector<float> steerValues;
  void StartTimer() { received.push_back("StartTimer"); }
  void PauseClicked() { received.push_back("PauseClicked"); }
  void ResumeClicked() { received.push_back("ResumeClicked"); }
  void ChangeCamera() { received.push_back("ChangeCamera"); }
  void EnableSounds() { received.push_back("EnableSounds"); }
  void SetSteerValue(float v) { steerValues.push_back(v); }
  int count(const std::string& what) const {
    int n = 0;
    for (const auto& r : received) n += r == what;
    return n;
  }
  static void describe(bl::TypeBuilder<MessageProbe>& t) {
    t.message("StartTimer", &MessageProbe::StartTimer)
        .message("PauseClicked", &MessageProbe::PauseClicked)
        .message("ResumeClicked", &MessageProbe::ResumeClicked)
        .message("ChangeCamera", &MessageProbe::ChangeCamera)
        .message("EnableSounds", &MessageProbe::EnableSounds)
        .message("SetSteerValue", &MessageProbe::SetSteerValue);
  }
};

struct InputFixture {
  ScratchFolder folder;
  bl::Engine engine;
  bl::Object* buses = nullptr;
  std::vector<CarControl*> cars;

  explicit InputFixture(bl::PixelSize screen = {1920, 1080}) {
    Constants::resetForTests();
    engine.log().setPrintLevel(bl::LogLevel::Error);
    engine.addAssetFolder(BUSLINE_ASSETS_DIR);
    engine.addSystem<bl::StoreSystem>(engine, folder.path() / "progress.json");
    bl::registerInputModule(engine);
    bl::registerTweenModule(engine);
    bl::AudioSettings silent;
    silent.output = bl::AudioSettings::Output::Silent;
    bl::registerAudioModule(engine, silent);
    bl::registerPhysicsModule(engine);
    bl::RenderSettings render;
    render.screenSize = screen;
    bl::registerRenderModule(engine, render);
    bl::registerUiModule(engine);
    registerGame(engine);
    registerInputTypes(engine);
    engine.types().add<MessageProbe>("InputTestProbe");
    input().setScreenSize(screen.width, screen.height);
  }
  ~InputFixture() { Constants::resetForTests(); }
  InputFixture(const InputFixture&) = delete;
  InputFixture& operator=(const InputFixture&) = delete;

  SavedProgress progress() { return SavedProgress(engine); }
  bl::Input& input() { return *engine.system<bl::Input>(); }

  // A holder "Buses" with `count` switched-off buses "Bus0".. tagged "Car", each
  // with the "Sounds" and "Engine" children that driving begins by switching on.
  void makeBuses(int count) {
    buses = engine.createObject("Buses");
    for (int i = 0; i < count; ++i) {
      bl::Object* bus = engine.createObject("Bus" + std::to_string(i), &buses->transform(), false);
      bus->setTag("Car");
      bus->transform().setLocalPosition({static_cast<float>(i) * 5, 0, -40});
      bl::Object* sounds = engine.createObject("Sounds", &bus->transform(), false);
      engine.createObject("Engine", &sounds->transform(), false);
      auto* car = bus->addComponent<CarControl>();
      car->setEnabled(false);
      cars.push_back(car);
    }
  }

  // The hub on "InputManager", created once its fields are set.
  InputManager* makeHub(bool reverseWithGear = false) {
    bl::Object* o = engine.createObject("InputManager", nullptr, false);
    auto* hub = o->addComponent<InputManager>();
    hub->buses = buses;
    hub->reverseWithGear = reverseWithGear;
    o->setActive(true);
    return hub;
  }

  MessageProbe* probe(const std::string& name, bool active = true) {
    bl::Object* o = engine.createObject(name, nullptr, active);
    return o->addComponent<MessageProbe>();
  }

  // A root canvas, and an image on it with its pivot at `at` (canvas units from the bottom left).
  bl::Object* canvas() {
    if (!canvas_) {
      canvas_ = engine.createObject("Canvas");
      canvas_->addComponent<bl::Canvas>();
    }
    return canvas_;
  }
  bl::Image* image(const std::string& name, bl::Vec2 at, bl::Vec2 size, bl::Vec2 pivot = {0.5f, 0.5f}) {
    bl::Object* o = engine.createObject(name, &canvas()->transform());
    auto* rect = o->addComponent<bl::RectTransform>();
    rect->setAnchors({0, 0}, {0, 0});
    rect->setPivot(pivot);
    rect->setSizeDelta(size);
    rect->setAnchoredPosition(at);
    return o->addComponent<bl::Image>();
  }

  void frames(int count = 1, double seconds = kFrame) {
    for (int i = 0; i < count; ++i) engine.runFrame(seconds);
  }
  // A key held for one frame, then let go for one.
  void tap(const char* key) {
    input().pressKey(key);
    frames();
    input().releaseKey(key);
    frames();
  }
  std::vector<std::string> errors() const { return entries(bl::LogLevel::Error); }
  std::vector<std::string> warnings() const { return entries(bl::LogLevel::Warning); }
  bool errorContaining(const std::string& part) const {
    for (const auto& e : errors()) {
      if (e.find(part) != std::string::npos) return true;
    }
    return false;
  }

 private:
  std::vector<std::string> entries(bl::LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : const_cast<bl::Engine&>(engine).log().entries()) {
      if (e.level == level) out.push_back(e.text);
    }
    return out;
  }
  bl::Object* canvas_ = nullptr;
};

}  // namespace busline::test
