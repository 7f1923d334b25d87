// Buttons and sliders: listeners added in code and stored in data, states,
// drags, and clicks the way the headless runner makes them.
#include <nlohmann/json.hpp>

#include "platform/core/data_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_click.h"
#include "ui_test_support.h"

namespace bl::ui_test {
namespace {

// A script's methods, as game components register them.
class Receiver : public Component {
 public:
  // Each method appends its name and argument here, so one comparison of the whole vector checks
  // which calls ran, with which values and in which order.
  std::vector<std::string> calls;
  void Pressed() { calls.push_back("Pressed"); }
  void ControlsClicked(int n) { calls.push_back("ControlsClicked " + std::to_string(n)); }
  // The cast drops the fraction, so an argument of 7.4 would be logged as "Rewind 7", the same as
  // 7.
  void Rewind(float v) { calls.push_back("Rewind " + std::to_string(static_cast<int>(v))); }
  void AcceleratorDown(Object* pedal) { calls.push_back("AcceleratorDown " + (pedal ? pedal->name() : "none")); }
  // The strings given here are the names that "method" entries in the JSON below refer to;
  // renaming one breaks the data that uses it.
  static void describe(TypeBuilder<Receiver>& t) {
    t.message("Pressed", &Receiver::Pressed)
        .message("ControlsClicked", &Receiver::ControlsClicked)
        .message("Rewind", &Receiver::Rewind)
        .message("AcceleratorDown", &Receiver::AcceleratorDown);
  }
};

// Loads objects from JSON through the same node builder for each test and keeps the receiver at
// hand, so a test can compare what the data calls did.
class Widgets : public UiTest {
 public:
  // The type has to be registered before load() runs, because the JSON there names
  // "UiTestReceiver" as a component type.
  Widgets() {
    engine.types().add<Receiver>("UiTestReceiver");
  }
  // Builds a "Menu" canvas holding `element`, beside a receiver "Data Manager", as one file.
  Object* load(const std::string& element) {
    // `element` is spliced in as raw text, so it must be valid JSON for the inside of an array.
    // With an empty string the canvas has no children and load() returns null.
    const nlohmann::json roots = nlohmann::json::parse(
        R"([{"name": "Data Manager", "components": [{"type": "UiTestReceiver"}]},
            {"name": "Menu", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [)" + element + "]}]");
    LoadContext ctx(engine, "widgets.json");
    Object* built = nullptr;
    for (size_t i = 0; i < roots.size(); ++i) {
      Object* root = data::buildNode(roots[i], nullptr, ctx, "/" + std::to_string(i), false, nullptr);
      if (i == 0 && root) dataReceiver = root->getComponent<Receiver>();
      if (i == 1 && root && root->transform().childCount() > 0) built = &root->transform().child(0)->object();
    }
    // References such as "@/Data Manager" and "@/Menu/Ok" point into either root, so they are
    // resolved only after the loop has built both.
    ctx.resolveReferences();
    // A load error fails the test but does not stop it; tests that expect an error build their
    // node directly instead of calling load().
    for (const LoadError& e : ctx.errors()) ADD_FAILURE() << e.describe();
    return built;
  }
  // Set by load() from the first root, and null until then.
  Receiver* dataReceiver = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(Widgets, ButtonRunsCodeListenersThenDataCallsWithTheirArguments) {
  Object* ok = load(R"({"name": "Ok", "rect": {"sizeDelta": [200, 100]}, "components": [
      {"type": "Image"},
      {"type": "Button", "onClick": [
        {"target": "@/Data Manager", "method": "Pressed"},
        {"target": "@/Data Manager", "method": "ControlsClicked", "arg": 2},
        {"target": "@/Data Manager", "method": "AcceleratorDown", "arg": "@/Menu/Ok"}]}]})");
  ASSERT_NE(ok, nullptr);
  auto* button = ok->getComponent<Button>();
  // This listener is added after load() has already stored the data calls, yet "code" is expected
  // first: code listeners run before data calls, whatever the order in which they were added.
  button->onClick().add([this] { dataReceiver->calls.push_back("code"); });
  tap({960, 540});
  EXPECT_EQ(dataReceiver->calls, (Calls{"code", "Pressed", "ControlsClicked 2", "AcceleratorDown Ok"}));
  EXPECT_TRUE(errors().empty());
}

TEST_F(Widgets, DataCallsReachInactiveTargets) {
  // A pause button switches on the very object whose method it calls.
  Object* pause = load(R"({"name": "Pause", "components": [{"type": "Image"},
      {"type": "Button", "onClick": [{"target": "@/Data Manager", "method": "Pressed"}]}]})");
  // The receiver is switched off before the click, so the expected "Pressed" shows that an
  // inactive target still gets its call.
  dataReceiver->object().setActive(false);
  ASSERT_TRUE(clickObject(engine, *pause));
  EXPECT_EQ(dataReceiver->calls, (Calls{"Pressed"}));
}

TEST_F(Widgets, ButtonThatIsNotInteractableIgnoresTapsAndShowsDisabled) {
  Image* face = image("Play", {});
  auto* button = face->object().addComponent<Button>();
  int clicks = 0;
  button->onClick().add([&] { ++clicks; });
  button->setInteractable(false);
  tap({960, 540});
  // Both routes are tried while the button is off: a tap through input, and clickObject, which has
  // to report false rather than pretend it clicked.
  EXPECT_FALSE(clickObject(engine, face->object()));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(face->tint(), button->disabledColor);
  button->setInteractable(true);
  // Down and up go into separate frames so that the pressed tint can be read between them. The
  // count of 1 at the end also shows that the earlier tap was not saved up.
  input().pointerDown(0, 960, 540);
  frame();
  EXPECT_EQ(face->tint(), button->pressedColor);
  input().pointerUp(0, 960, 540);
  frame();
  EXPECT_EQ(face->tint(), button->normalColor);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, CodeListenerOfADestroyedOwnerIsSkipped) {
  auto* button = image("Next", {})->object().addComponent<Button>();
  Object* owner = engine.createObject("Owner");
  int calls = 0;
  // Passing an owner ties the listener to that object's life. Once the owner is destroyed the
  // click is still handled, so clickObject returns true, but the callback is passed over.
  button->onClick().add(Ref<Object>(owner), [&] { ++calls; });
  engine.destroyImmediate(owner);
  ASSERT_TRUE(clickObject(engine, button->object()));
  EXPECT_EQ(calls, 0);
}

// The first call names an unknown method and the second gives a string to a method that takes an
// int. Each logs one error, and the valid third call still runs.
TEST_F(Widgets, BrokenDataCallsAreReportedByNameAndDoNotStopTheOthers) {
  Object* b = load(R"({"name": "Broken", "components": [{"type": "Image"},
      {"type": "Button", "onClick": [
        {"target": "@/Data Manager", "method": "NoSuchMethod"},
        {"target": "@/Data Manager", "method": "ControlsClicked", "arg": "two"},
        {"target": "@/Data Manager", "method": "Pressed"}]}]})");
  ASSERT_TRUE(clickObject(engine, *b));
  EXPECT_EQ(dataReceiver->calls, (Calls{"Pressed"}));
  const auto logged = errors();
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_TRUE(contains(logged[0], "Menu/Broken") && contains(logged[0], "NoSuchMethod")) << logged[0];
  EXPECT_TRUE(contains(logged[1], "ControlsClicked") && contains(logged[1], "string")) << logged[1];
}

// Builds the node directly because load() would turn the expected error into a test failure. The
// error is already there after buildNode, with no resolveReferences call.
TEST_F(Widgets, CallWithoutMethodIsALoadError) {
  LoadContext ctx(engine, "broken.json");
  data::buildNode(nlohmann::json::parse(R"({"name": "B", "components": [
      {"type": "Button", "onClick": [{"target": "@/Data Manager"}]}]})"),
                  &canvasObject->transform(), ctx, "", false, nullptr);
  ASSERT_FALSE(ctx.errors().empty());
  EXPECT_TRUE(contains(ctx.errors()[0].describe(), "method")) << ctx.errors()[0].describe();
}

// The label has no handler, so the click climbs to the button that is its parent. Switching the
// button off makes the label inactive through its parent, and the same click is then refused.
TEST_F(Widgets, ClickObjectFindsTheHandlerAboveAndRefusesInactiveObjects) {
  auto* button = image("Gear", {})->object().addComponent<Button>();
  int clicks = 0;
  button->onClick().add([&] { ++clicks; });
  Object* label = element("Label", {}, &button->object());
  EXPECT_TRUE(clickObject(engine, *label));
  EXPECT_EQ(clicks, 1);
  button->object().setActive(false);
  EXPECT_FALSE(clickObject(engine, *label));
  EXPECT_FALSE(clickObject(engine, *engine.createObject("Plain")));  // no handler anywhere above it
  EXPECT_EQ(clicks, 1);
}

// Adds a slider 1000 units wide whose fill starts with no width. The slider moves the fill's right
// anchor to the value's share of the range, which is what the tests read back.
class Sliders : public Widgets {
 public:
  Sliders() {
    Object* sliderObject = element("Slider", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 40}});
    sliderObject->addComponent<Image>();
    Object* area = element("Fill Area", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, sliderObject);
    fill = element("Fill", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, area)->getComponent<RectTransform>();
    slider = sliderObject->addComponent<Slider>();
    slider->fillRect = fill;
  }
  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
};

// With a maximum of 49, x 660 is (660 - 460) / 1000 * 49 = 9.8, rounded to 10, and x 2000 is held
// at 49. Pressing at 460 gives 0, the value the slider already had, so no listener runs.
TEST_F(Sliders, DragWithWholeNumbersStepsTheValueAndCallsListeners) {
  slider->setMaxValue(49);
  slider->setWholeNumbers(true);
  std::vector<float> values;
  slider->onValueChanged().add([&](float v) { values.push_back(v); });
  // The track runs from x 460 to 1460 on screen.
  input().pointerDown(0, 460, 540);
  frame();
  input().pointerDrag(0, 660, 545);  // a fifth of the way: 9.8
  frame();
  input().pointerDrag(0, 661, 545);  // still 9.8 -> 10: no change
  frame();
  input().pointerDrag(0, 2000, 545);  // past the end
  frame();
  input().pointerUp(0, 2000, 545);
  frame();
  EXPECT_EQ(values, (std::vector<float>{10, 49}));
  EXPECT_EQ(slider->value(), 49);
  EXPECT_NEAR(fill->anchorMax().x, 1, 1e-6f);
}

TEST_F(Sliders, DataListenerGetsTheValueWhenItGivesNoArgument) {
  Object* o = load(R"({"name": "Rewind", "rect": {"sizeDelta": [1000, 40]}, "components": [{"type": "Image"},
      {"type": "Slider", "maxValue": 49, "wholeNumbers": true, "onValueChanged": [
        {"target": "@/Data Manager", "method": "Rewind"},
        {"target": "@/Data Manager", "method": "AcceleratorDown", "arg": "@/Menu/Rewind"}]}]})");
  ASSERT_NE(o, nullptr);
  // Whole numbers turn 7.4 into 7 before listeners run. The entry without "arg" receives that
  // value, while the entry with one receives its own object instead.
  o->getComponent<Slider>()->setValue(7.4f);
  EXPECT_EQ(dataReceiver->calls, (Calls{"Rewind 7", "AcceleratorDown Rewind"}));
}

// Setting 25 is clamped to 10 and notifies once. Setting 10 again changes nothing, and the silent
// set to 3 moves the fill to 3 / 10 = 0.3 without raising the count.
TEST_F(Sliders, SettingValuesClampsAndNotifiesOnlyOnChange) {
  slider->setMinValue(0);
  slider->setMaxValue(10);
  int notified = 0;
  slider->onValueChanged().add([&](float) { ++notified; });
  slider->setValue(25);
  EXPECT_EQ(slider->value(), 10);
  slider->setValue(10);
  slider->setValueWithoutNotify(3);
  EXPECT_EQ(notified, 1);
  EXPECT_NEAR(fill->anchorMax().x, 0.3f, 1e-6f);
}

}  // namespace
}  // namespace bl::ui_test
