/*
 * Gives UI tests a fixture that runs the engine without a window and moves time by hand.
 * Constructing UiTest registers the modules through addModules and then creates the root canvas,
 * under which element and image place objects unless a parent is given. A test sets up its
 * elements, sends input or starts tweens, calls frame or frames to let the engine act on them, and
 * then checks the objects or the logged errors. Each test has an engine of its own, so nothing
 * carries over between tests.
 */
#pragma once
// An engine with input, tweens, a headless render world and the UI, a root
// canvas "Canvas" and helpers to place elements and to tap the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_module.h"
#include "platform/render/render_module.h"
#include "platform/render/render_world.h"
#include "platform/tween/tween_module.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_module.h"
#include "platform/ui/ui_system.h"

namespace bl::ui_test {

inline constexpr double kFrame = 1.0 / 64;  // s; a power of two keeps tween fractions exact

// Tests fill this by position, so the order of the fields matters. The defaults give a 100 x 100
// element in the middle of its parent; anchors (0, 0) and (1, 1) with size (0, 0) fill the parent
// instead.
struct Placement {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 100};
};

inline void addModules(Engine& engine, PixelSize screen) {
  registerInputModule(engine);
  registerTweenModule(engine);
  // Only a screen size is given and no graphics context, so layout and raycasts work but nothing
  // is drawn.
  RenderSettings render;
  render.screenSize = screen;
  registerRenderModule(engine, render);
  registerUiModule(engine);
}

class UiTest : public ::testing::Test {
 public:
  explicit UiTest(PixelSize screen = {1920, 1080}) {
    engine.log().setPrintLevel(LogLevel::Error);
    addModules(engine, screen);
    canvasObject = engine.createObject("Canvas");
    canvas = canvasObject->addComponent<Canvas>();
  }

  // The render world and the input each keep a screen size. Change both together, or pointer
  // positions and layout would refer to different screens.
  void setScreen(PixelSize size) {
    RenderWorld::find(engine)->setScreenSize(size);
    input().setScreenSize(size.width, size.height);
  }

  RectTransform& place(Object& o, const Placement& p) {
    RectTransform* r = o.getComponent<RectTransform>();
    // An existing RectTransform is reused, so calling this again moves the element.
    if (!r) r = o.addComponent<RectTransform>();
    r->setAnchors(p.anchorMin, p.anchorMax);
    r->setPivot(p.pivot);
    r->setSizeDelta(p.size);
    r->setAnchoredPosition(p.position);
    return *r;
  }

  Object* element(const std::string& name, const Placement& p, Object* parent = nullptr) {
    Object* o = engine.createObject(name, parent ? &parent->transform() : &canvasObject->transform());
    place(*o, p);
    return o;
  }

  Image* image(const std::string& name, const Placement& p, Object* parent = nullptr) {
    return element(name, p, parent)->addComponent<Image>();
  }

  Input& input() { return *engine.system<Input>(); }
  UiSystem& ui() { return *UiSystem::find(engine); }
  TweenSystem& tweens() { return *engine.system<TweenSystem>(); }
  void frame() { engine.runFrame(kFrame); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // A finger down, then up, each in a frame of its own.
  void tap(Vec2 at, int finger = 0) {
    input().pointerDown(finger, at.x, at.y);
    frame();
    input().pointerUp(finger, at.x, at.y);
    frame();
  }
  // Copies the error texts in log order and leaves other levels out. Entries pile up until the log
  // is cleared.
  std::vector<std::string> errors() {
    std::vector<std::string> out;
    for (const LogEntry& e : engine.log().entries()) {
      if (e.level == LogLevel::Error) out.push_back(e.text);
    }
    return out;
  }

  Engine engine;
  // The engine owns both objects; these pointers only refer to them.
  Object* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace bl::ui_test
