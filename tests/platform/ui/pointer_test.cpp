// Pointer routing: the front-most raycast target under a finger gets it,
// each finger on its own, with down, drag, up and click in order.
#include "platform/ui/mask.h"
#include "platform/ui/pointer_events.h"
#include "ui_test_support.h"

namespace bl::ui_test {
namespace {

class Probe : public Component, public PointerHandler {
 public:
  std::vector<std::string> events;
  std::vector<Vec2> positions;
  void onPointerDown(const PointerEventData& e) override { note("down", e); }
  void onDrag(const PointerEventData& e) override { note("drag", e); }
  void onPointerUp(const PointerEventData& e) override { note("up", e); }
  void onPointerClick(const PointerEventData& e) override { note("click", e); }
  static void describe(TypeBuilder<Probe>&) {}

 private:
  void note(const char* what, const PointerEventData& e) {
    events.push_back(std::string(what) + " " + std::to_string(e.pointerId));
    positions.push_back(e.position);
  }
};

class Pointers : public UiTest {
 public:
  // The type is registered before probed() adds the first Probe to an object.
  Pointers() { engine.types().add<Probe>("UiTestProbe"); }
  // The Image is what the raycast hits and the Probe on the same object is what receives the
  // events, so both are needed.
  Probe* probed(const std::string& name, const Placement& p, Object* parent = nullptr) {
    Image* img = image(name, p, parent);
    return img->object().addComponent<Probe>();
  }
};

using Events = std::vector<std::string>;

TEST_F(Pointers, FrontMostRaycastTargetGetsThePointer) {
  // Anchors from 0 to 1 with a zero size stretch Back over the whole canvas, so a tap that misses
  // the others still lands on it.
  Probe* back = probed("Back", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  Probe* front = probed("Front", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
  Probe* glass = probed("Glass", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
  // Glass is made last and lies over Front, so it would take the centre tap if it were still a
  // raycast target.
  glass->object().getComponent<Image>()->raycastTarget = false;

  // The centre lies in all three images. (100, 100) lies in Back alone, as Front spans x 860 to
  // 1060 and Glass 760 to 1160.
  tap({960, 540});
  tap({100, 100});
  EXPECT_EQ(front->events, (Events{"down 0", "up 0", "click 0"}));
  EXPECT_EQ(back->events, (Events{"down 0", "up 0", "click 0"}));
  EXPECT_TRUE(glass->events.empty());
}

TEST_F(Pointers, HigherSortOrderCanvasIsInFront) {
  Object* topObject = engine.createObject("Top");
  // Both buttons are 100 x 100 at the screen centre, so only the canvas order can decide which one
  // gets the tap.
  topObject->addComponent<Canvas>()->sortOrder = 5;
  Probe* top = probed("TopButton", {}, topObject);
  // Made later, but on the canvas drawn first.
  Probe* under = probed("UnderButton", {});
  tap({960, 540});
  EXPECT_EQ(top->events.size(), 3u);
  EXPECT_TRUE(under->events.empty());
}

TEST_F(Pointers, HandlerAboveATargetTakesItsPointers) {
  Probe* button = probed("Button", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100}});
  // The label sits over the button's centre and is hit first; the search for a handler then goes
  // up from it to the button.
  image("Label", {}, &button->object());  // a child graphic with no handler of its own
  tap({960, 540});
  EXPECT_EQ(button->events, (Events{"down 0", "up 0", "click 0"}));
}

TEST_F(Pointers, DownDragUpCarryScreenPositionsAndClickNeedsTheReleaseOverIt) {
  // The wheel spans x 810 to 1110 and y 390 to 690, so (1000, 560) is on it and (1400, 900) is off
  // it.
  auto* events = image("Wheel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}})
                     ->object().addComponent<PointerEvents>();
  Events seen;
  std::vector<Vec2> at;
  auto record = [&](const char* what) {
    // The inner lambda outlives this call, so it copies the parameter what; a reference to it
    // would dangle. The two lists belong to the test and are shared by reference, which keeps the
    // order across all four events.
    return [&seen, &at, what](const PointerEventData& e) {
      seen.push_back(what);
      at.push_back(e.position);
    };
  };
  events->down().add(record("down"));
  events->drag().add(record("drag"));
  events->up().add(record("up"));
  events->click().add(record("click"));

  input().pointerDown(0, 960, 540);
  frame();
  input().pointerDrag(0, 1000, 560);
  frame();
  input().pointerDrag(0, 1400, 900);  // off the wheel: the drag stays with it
  frame();
  input().pointerUp(0, 1400, 900);
  frame();
  // The release still goes to the wheel that was pressed, but no click follows because the finger
  // is no longer over it.
  EXPECT_EQ(seen, (Events{"down", "drag", "drag", "up"}));
  EXPECT_EQ(at, (std::vector<Vec2>{{960, 540}, {1000, 560}, {1400, 900}, {1400, 900}}));
}

TEST_F(Pointers, EachFingerIsFollowedOnItsOwn) {
  // Left covers x 0 to 400 and Right x 1520 to 1920, so neither finger ever touches the other's
  // image.
  Probe* left = probed("Left", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {400, 400}});
  Probe* right = probed("Right", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {400, 400}});
  // Both presses arrive in one frame, and the next frame mixes a release of finger 0 with a drag
  // of finger 1, so state kept for one pointer alone would fail here.
  input().pointerDown(0, 100, 540);
  input().pointerDown(1, 1800, 540);
  frame();
  input().pointerUp(0, 100, 540);
  input().pointerDrag(1, 1750, 500);
  frame();
  input().pointerUp(1, 1750, 500);
  frame();
  EXPECT_EQ(left->events, (Events{"down 0", "up 0", "click 0"}));
  // Finger 1 moved but was released on Right, so a drag does not cancel the click.
  EXPECT_EQ(right->events, (Events{"down 1", "drag 1", "up 1", "click 1"}));
}

TEST_F(Pointers, MaskKeepsPointersOffWhatItHides) {
  Probe* back = probed("Back", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  Object* window = element("Window", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
  window->addComponent<Mask>();
  // With its pivot on the left edge and an offset of -100, the strip runs from x 860 to 1860,
  // while the window shows only 860 to 1060. The tap at 1500 is therefore on the strip's rectangle
  // but outside the mask, and falls through to Back.
  Probe* strip = probed("Strip", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {-100, 0}, {1000, 100}}, window);
  tap({1000, 540});  // inside the window
  tap({1500, 540});  // on the strip, outside the window
  EXPECT_EQ(strip->events, (Events{"down 0", "up 0", "click 0"}));
  EXPECT_EQ(back->events, (Events{"down 0", "up 0", "click 0"}));
}

TEST_F(Pointers, TargetDestroyedWhileHeldEndsThePointerQuietly) {
  auto* events = image("Pedal", {})->object().addComponent<PointerEvents>();
  int ups = 0;
  // The object is destroyed from inside its own down handler, while the pointer is still being
  // delivered. The later drag and release must neither reach it nor leave it recorded as pressed.
  events->down().add([&](const PointerEventData&) { engine.destroy(&events->object()); });
  events->up().add([&](const PointerEventData&) { ++ups; });
  input().pointerDown(0, 960, 540);
  frame();
  input().pointerDrag(0, 970, 540);
  frame();
  input().pointerUp(0, 970, 540);
  frame();
  EXPECT_EQ(ups, 0);
  EXPECT_EQ(ui().pointers().pressedObject(0), nullptr);
}

}  // namespace
}  // namespace bl::ui_test
