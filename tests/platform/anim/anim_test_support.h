/*
 * Builds animator controllers in code and plays them on a small scene at a fixed step. The makers
 * nest: curves go into clip(), clips into state(), and controller() joins states, transitions and
 * parameters into a single linked layer. The fixture's animate() attaches the result to an object
 * and runFrames() then moves the engine on. With a rampX() clip on the person, x() shows how far a
 * state has played.
 */
#pragma once
// A fixture for the animator tests: an engine with the animation module
// reading the game's own assets, an object "Stage/Person", and small makers
// for clips and controllers built in code.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/anim_controller.h"
#include "platform/anim/anim_module.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_system.h"
#include "platform/core/engine.h"

namespace bl::anim_test {

// s of game time per frame: a power of two, so that state times add up exactly.
inline constexpr double kFrame = 0.125;

inline AnimCurve curve(std::string path, AnimProperty property, std::vector<AnimKey> keys,
                       Interpolation interpolation = Interpolation::Linear, bool relative = false) {
  AnimCurve c;
  c.path = std::move(path);
  c.property = property;
  c.keys = std::move(keys);
  c.interpolation = interpolation;
  c.relative = relative;
  return c;
}

inline std::shared_ptr<AnimClip> clip(std::vector<AnimCurve> curves, bool loop = false, float length = 0) {
  auto c = std::make_shared<AnimClip>();
  c->curves = std::move(curves);
  c->loop = loop;
  c->length = length;
  return c;
}

// A position.x ramp from 0 to `to` over `seconds`: its value tells how far the state has played.
inline std::shared_ptr<AnimClip> rampX(float seconds, float to, bool loop = false) {
  // The empty path addresses the animator's own object. With seconds 2 and to 6, x is 1.5 after
  // 0.5 s at normal speed.
  return clip({curve("", AnimProperty::Position, {{0, {0, 0, 0}}, {seconds, {to, 0, 0}}})}, loop);
}

// Exit time and canTransitionToSelf have no parameter here; a test sets them on the returned value
// before it goes into a layer.
inline AnimTransition transition(std::string from, std::string to, std::vector<AnimCondition> when,
                                 float duration = 0) {
  AnimTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.when = std::move(when);
  t.duration = duration;
  return t;
}

// Without a clip the state animates nothing, which is enough for tests that look only at
// transitions.
inline AnimState state(std::string name, std::shared_ptr<AnimClip> clip = nullptr) {
  AnimState s;
  s.name = std::move(name);
  s.clip = std::move(clip);
  return s;
}

inline std::shared_ptr<AnimatorController> controller(std::vector<AnimParameter> parameters,
                                                      std::vector<AnimState> states,
                                                      std::vector<AnimTransition> transitions) {
  auto c = std::make_shared<AnimatorController>();
  c->assetName = "test";
  c->parameters = std::move(parameters);
  AnimLayer layer;
  layer.states = std::move(states);
  layer.transitions = std::move(transitions);
  // The layer has to be in place before link(), which checks the controller as a whole. Problems
  // are reported without stopping, so several can show up in one run.
  c->layers.push_back(std::move(layer));
  for (const ControllerProblem& p : link(*c)) ADD_FAILURE() << problemText(p);
  return c;
}

// Leaves the type and default value as AnimParameter sets them; a test that wants it to start true
// changes defaultValue itself.
inline AnimParameter boolean(std::string name) {
  AnimParameter p;
  p.name = std::move(name);
  return p;
}

inline AnimParameter trigger(std::string name) {
  AnimParameter p;
  p.name = std::move(name);
  p.type = ParameterType::Trigger;
  return p;
}

inline bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

class AnimTest : public ::testing::Test {
 protected:
  // The module is registered before any object is made, so an Animator can be added from the first
  // line of a test.
  AnimTest() {
    engine.log().setPrintLevel(LogLevel::Error);
    registerAnimModule(engine);
    stage = engine.createObject("Stage");
    person = engine.createObject("Person", &stage->transform());
  }

  Animator* animate(Object* o, std::shared_ptr<AnimatorController> c) {
    auto* a = o->addComponent<Animator>();
    a->setController(std::move(c));
    return a;
  }
  Object* child(Object* parent, std::string name) {
    return engine.createObject(std::move(name), &parent->transform());
  }
  // Eight frames make exactly 1 s.
  void runFrames(int count) {
    for (int i = 0; i < count; ++i) engine.runFrame(kFrame);
  }
  float x() { return person->transform().localPosition().x; }
  // Returns the texts of one level in the order they were logged, whatever the print level set
  // above.
  std::vector<std::string> logged(LogLevel level) {
    std::vector<std::string> texts;
    for (const LogEntry& e : engine.log().entries()) {
      if (e.level == level) texts.push_back(e.text);
    }
    return texts;
  }

  // Declared first, as the pointers below refer to objects made by this engine and don't own them.
  Engine engine;
  Object* stage = nullptr;
  Object* person = nullptr;
};

}  // namespace bl::anim_test
