#include "game/monkey_tuning.h"

#include <string_view>

#include "frontend/scene_button.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_events.h"
#include "state/constants.h"

namespace busline {

namespace {

constexpr float kLeadsOn = 4;   // into the game: play, choose, confirm, close, resume
constexpr float kControls = 3;  // the pedals and the wheel, while driving
constexpr float kGoesBack = 0.5f;
// Pausing and leaving a level: a drive needs long spells at the wheel to reach its end.
constexpr float kRarely = 0.2f;

struct MethodWeight {
  std::string_view method;
  float weight;
};

constexpr MethodWeight kButtonWeights[] = {
    {"QuitClicked", 0},
    {"PlayClicked", kLeadsOn},
    {"EasyModeClicked", kLeadsOn},
    {"ProModeClicked", kLeadsOn},
    {"LevelClicked", kLeadsOn},
    {"NextLevelClicked", kLeadsOn},
    {"OkClicked", kLeadsOn},
    {"ResumeClicked", kLeadsOn},
    {"DoneRewinding", kLeadsOn},
    {"SkipButtonClicekd", kLeadsOn},
    {"NotNowClicked", kLeadsOn},
    {"CrossClicked", kLeadsOn},
    {"RestartClicked", kRarely},
    {"BackClicked", kGoesBack},
    {"MainMenuClicked", kRarely},
    {"LevelsClicked", kRarely},
    {"PauseClicked", kRarely},
};

float weightOf(bl::Object& target) {
  if (const auto* sceneButton = target.getComponent<SceneButton>()) {
    return sceneButton->scene == "MainMenu" ? kGoesBack : kLeadsOn;
  }
  if (const auto* button = target.getComponent<bl::Button>()) {
    for (const bl::PersistentCall& call : button->persistentCalls()) {
      for (const MethodWeight& w : kButtonWeights) {
        if (call.method == w.method) return w.weight;
      }
    }
    return 1;
  }
  if (target.getComponent<bl::PointerEvents>()) return kControls;
  return 1;
}

std::string placeOf(bl::Engine& engine) {
  const std::string& scene = engine.scenes().activeSceneName();
  if (scene != "Level") return scene;
  std::string place =
      "Level " + std::to_string(Constants::levelNum) + (Constants::easyModeSelected ? " easy" : " pro");
  if (Constants::isLevelComplete)
    place += " complete";
  else if (Constants::isLevelFail)
    place += " failed";
  return place;
}

}  // namespace

bl::MonkeyHooks monkeyTuning() {
  bl::MonkeyHooks hooks;
  hooks.weight = weightOf;
  // Driving (arrows, wasd, space), camera, indicators, horn and lights, the second bus's gears and key.
  hooks.keys = {"up", "down", "left", "right", "w", "a", "s", "d", "space", "c",
                "t",  "z",    "x",    "h",     "p", "m", "n", "i", "q",     "e"};
  hooks.place = placeOf;
  return hooks;
}

}  // namespace busline
