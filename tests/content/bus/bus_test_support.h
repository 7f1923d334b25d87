#pragma once
// An engine set up as the game runs headless: physics, silent audio, the
// renderer's components without drawing, and the game's types and content.
#include <gtest/gtest.h>

#include <string>

#include "game/game_setup.h"
#include "platform/audio/audio_module.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_module.h"
#include "platform/render/render_module.h"
#include "platform/tween/tween_module.h"
#include "state/constants.h"

namespace busline::test {

struct GameEngine {
  bl::Engine engine;

  GameEngine() {
    Constants::resetForTests();
    engine.log().setPrintLevel(bl::LogLevel::Error);
    engine.addAssetFolder(BUSLINE_ASSETS_DIR);
    bl::registerTweenModule(engine);
    bl::AudioSettings audio;
    audio.output = bl::AudioSettings::Output::Silent;
    bl::registerAudioModule(engine, audio);
    bl::registerPhysicsModule(engine);
    bl::registerRenderModule(engine, {});
    registerGame(engine);
  }
  ~GameEngine() { Constants::resetForTests(); }

  int errors() { return engine.log().count(bl::LogLevel::Error); }
  std::string errorText() {
    std::string out;
    for (const auto& e : engine.log().entries()) {
      if (e.level == bl::LogLevel::Error) out += e.text + "\n";
    }
    return out;
  }
};

// A part of a bus by its path under the root, active or not.
inline bl::Object* childOf(bl::Object& bus, const std::string& name) {
  bl::Transform* t = bus.transform().find(name);
  return t ? &t->object() : nullptr;
}

}  // namespace busline::test
