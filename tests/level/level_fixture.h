#pragma once
// An engine with every module the level scene's components use (saved
// progress in a scratch folder, tweens, physics, silent audio, a headless
// screen and the UI) and the game's types, plus small fixture objects: a bus
// with a rigid body and its "Sounds" child, and a bare stepping helper.
#include <gtest/gtest.h>

#include <string>

#include "game/game_setup.h"
#include "platform/ads/ad_services.h"
#include "platform/audio/audio_module.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/device/clipboard.h"
#include "platform/device/toasts.h"
#include "platform/input/input_module.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/render_module.h"
#include "platform/storage/store_system.h"
#include "platform/tween/tween_module.h"
#include "platform/ui/ui_module.h"
#include "state/constants.h"
#include "state/saved_progress.h"
#include "state/state_test_support.h"

namespace busline::test {

inline constexpr double kLevelFrame = 1.0 / 64;  // s

struct LevelFixture {
  ScratchFolder folder;
  bl::Engine engine;

  // `ads`: how the simulated ad networks behave.
  explicit LevelFixture(const bl::ads::SimSettings& ads = {}) {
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
    render.screenSize = {1920, 1080};
    bl::registerRenderModule(engine, render);
    bl::registerUiModule(engine);
    engine.addSystem<bl::ToastSystem>(engine);
    engine.addSystem<bl::ClipboardSystem>();
    bl::ads::addSimulatedAdServices(engine, ads, {});
    registerGame(engine);
  }
  ~LevelFixture() {
    Constants::resetForTests();
    engine.time().setTimeScale(1);
  }
  LevelFixture(const LevelFixture&) = delete;
  LevelFixture& operator=(const LevelFixture&) = delete;

  SavedProgress progress() { return SavedProgress(engine); }

  // Game seconds at the current time scale are not what a test waits for: it waits frames of real time.
  void run(double seconds) {
    for (double t = 0; t < seconds; t += kLevelFrame) engine.runFrame(kLevelFrame);
  }

  // A bus tagged "Car": a kinematic rigid body on a box, with "Sounds" on.
  bl::Object* makeBus(bl::Vec3 at = {0, 1, 0}) {
    bl::Object* bus = engine.createObject("Bus");
    bus->setTag("Car");
    bus->transform().setPosition(at);
    bus->addComponent<bl::BoxCollider>();
    auto* body = bus->addComponent<bl::RigidBody>();
    body->setMass(1000);
    body->setKinematic(true);
    body->setUseGravity(false);
    engine.createObject("Sounds", &bus->transform());
    return bus;
  }

  int errors() { return engine.log().count(bl::LogLevel::Error); }
  bool loggedError(const std::string& part) {
    for (const auto& e : engine.log().entries()) {
      if (e.level == bl::LogLevel::Error && e.text.find(part) != std::string::npos) return true;
    }
    return false;
  }
};

}  // namespace busline::test
