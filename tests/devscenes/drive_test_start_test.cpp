// The drive test scene's stand-in for the level start: the saved layout shown,
// the bus handed over on the first frame, the layout button stepping round.
#include <gtest/gtest.h>

#include "devscenes/devscene_types.h"
#include "vehicle/input/input_fixture.h"
#include "devscenes/drive_test_start.h"

namespace busline::test {
namespace {

struct StartFixture : InputFixture {
  InputManager* hub = nullptr;
  bl::Object* layouts[2] = {nullptr, nullptr};
  DriveTestStart* start = nullptr;

  // Separate from construction, so a test can save a layout number first; the start component
  // reads it when its object is switched on.
  void make() {
    devscenes::registerDevSceneTypes(engine);
    makeBuses(1);
    hub = makeHub();
    for (int i = 0; i < 2; ++i)
      layouts[i] = engine.createObject("Layout" + std::to_string(i + 1), nullptr, false);
    // Created switched off so that the layouts are assigned before the component wakes.
    bl::Object* o = engine.createObject("Drive Test Start", nullptr, false);
    start = o->addComponent<DriveTestStart>();
    start->controls = {layouts[0], layouts[1]};
    o->setActive(true);
  }
};

TEST(DriveTestStart, ShowsTheSavedLayoutAndHandsTheBusOverOnTheFirstFrame) {
  StartFixture f;
  f.progress().setControls(2);
  f.make();
  EXPECT_FALSE(f.layouts[0]->activeSelf());
  EXPECT_TRUE(f.layouts[1]->activeSelf());
  f.hub->AcceleratorDown(nullptr);  // held from before the hand-over
  bl::Transform* sounds = f.cars[0]->object().transform().find("Sounds");
  ASSERT_NE(sounds, nullptr);
  // The first frame hands the bus over: its sounds go on and the pedal pressed earlier is
  // released, so the drive does not begin with input held.
  f.frames();
  EXPECT_TRUE(sounds->object().activeSelf());
  EXPECT_FALSE(f.hub->IsAcceleratorPressed());
  // The message is evaluated just on failure, when the list has a first entry.
  EXPECT_TRUE(f.errors().empty()) << f.errors()[0];
}

TEST(DriveTestStart, TheLayoutButtonStepsRoundSavesAndTellsTheHub) {
  StartFixture f;
  f.make();
  f.frames();
  ASSERT_TRUE(f.layouts[0]->activeSelf());
  // Sent by name, which also checks that the method is registered for messages; the second click
  // below calls it directly and must wrap from layout 2 to 1.
  f.start->object().sendMessage("NextLayoutClicked", {}, true);
  EXPECT_FALSE(f.layouts[0]->activeSelf());
  EXPECT_TRUE(f.layouts[1]->activeSelf());
  EXPECT_EQ(f.progress().controls(), 2);
  // Saved layouts count from 1 and the hub's modes from 0, so layout 2 is mode 1.
  EXPECT_EQ(f.hub->controlMode(), 1);
  f.start->NextLayoutClicked();
  EXPECT_TRUE(f.layouts[0]->activeSelf());
  EXPECT_FALSE(f.layouts[1]->activeSelf());
  EXPECT_EQ(f.progress().controls(), 1);
  EXPECT_EQ(f.hub->controlMode(), 0);
}

TEST(DriveTestStart, ASavedLayoutThatIsNotThereShowsLayoutOne) {
  StartFixture f;
  f.progress().setControls(7);
  // The fallback happens during activation; no frame has to run.
  f.make();
  EXPECT_TRUE(f.layouts[0]->activeSelf());
  EXPECT_EQ(f.start->layout(), 1);
  EXPECT_TRUE(f.errorContaining("the saved \"Controls\" is 7 but there are layouts 1 to 2"));
}

}  // namespace
}  // namespace busline::test
