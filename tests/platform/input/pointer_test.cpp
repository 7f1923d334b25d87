/*
 * Checks the pointers that mouse, fingers and scripted calls produce. Changes made between frames
 * are folded by the next frame into one state for each pointer, with a phase, a position and a
 * movement, and are also kept as a list of events in the order they happened. An ended pointer
 * stays readable for one frame and is gone in the next. Positions are in pixels measured from the
 * bottom of the screen, so y from SDL is turned over.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input_test_support.h"

namespace bl {
namespace {

using namespace input_test;
using P = PointerPhase;

// The movement is counted from the last frame's position, even in the frame that ends the touch:
// from (110, 70) to (115, 70) is (5, 0). A touch that begins and ends between two frames shows as
// Ended, and its Began is found in the events alone.
TEST(Pointers, GoThroughTheirPhasesFrameByFrame) {
  enum class Do { Nothing, Down, Drag, Up, DownUp };
  struct Frame {
    Do action;
    Vec2 at;
    bool present;
    P phase;
    Vec2 delta;
    std::vector<P> events;
  };
  const std::vector<Frame> frames{
      {Do::Down, {100, 50}, true, P::Began, {0, 0}, {P::Began}},
      {Do::Nothing, {}, true, P::Stationary, {0, 0}, {}},
      {Do::Drag, {110, 70}, true, P::Moved, {10, 20}, {P::Moved}},
      {Do::Nothing, {}, true, P::Stationary, {0, 0}, {}},
      {Do::Up, {115, 70}, true, P::Ended, {5, 0}, {P::Ended}},
      {Do::Nothing, {}, false, P::Ended, {}, {}},
      {Do::DownUp, {1, 2}, true, P::Ended, {0, 0}, {P::Began, P::Ended}},
      {Do::Nothing, {}, false, P::Ended, {}, {}},
  };
  InputFixture f;
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    const Frame& fr = frames[i];
    // The down comes before the up, so DownUp makes both calls for the same frame.
    if (fr.action == Do::Down || fr.action == Do::DownUp) f.input->pointerDown(4, fr.at.x, fr.at.y);
    if (fr.action == Do::Drag) f.input->pointerDrag(4, fr.at.x, fr.at.y);
    if (fr.action == Do::Up || fr.action == Do::DownUp) f.input->pointerUp(4, fr.at.x, fr.at.y);
    f.frame();
    const Pointer* p = f.input->pointer(4);
    ASSERT_EQ(p != nullptr, fr.present);
    if (p) {
      EXPECT_EQ(p->phase, fr.phase);
      EXPECT_EQ(p->delta, fr.delta);
      // Rows that do nothing leave their position empty, so there is nothing to compare with.
      if (fr.action != Do::Nothing) {
        EXPECT_EQ(p->position, fr.at);
      }
    }
    std::vector<P> events;
    for (const PointerEvent& e : f.input->pointerEvents()) events.push_back(e.phase);
    EXPECT_EQ(events, fr.events);
  }
}

TEST(Pointers, SeveralAtOnceKeepTheirOwnState) {
  InputFixture f;
  f.input->pointerDown(0, 10, 10);
  f.input->pointerDown(1, 500, 300);
  f.frame();
  f.input->pointerDrag(1, 520, 300);
  f.input->pointerUp(0, 10, 10);
  f.frame();
  ASSERT_EQ(f.input->pointers().size(), 2u);
  EXPECT_EQ(f.input->pointer(0)->phase, P::Ended);
  EXPECT_EQ(f.input->pointer(1)->phase, P::Moved);
  ASSERT_EQ(f.input->pointerEvents().size(), 2u);
  // The drag of pointer 1 was made before the release of pointer 0, so the events follow the calls
  // and not the ids.
  EXPECT_EQ(f.input->pointerEvents()[0].id, 1);  // in the order they happened
  EXPECT_EQ(f.input->pointerEvents()[1].id, 0);
}

// A drag or release needs a pointer that is down, and a position must be a number. Each of the
// three calls adds one warning and leaves no pointer or event behind.
TEST(Pointers, BadScriptedPointersAreReportedAndIgnored) {
  InputFixture f;
  f.input->pointerDrag(9, 1, 1);
  f.input->pointerUp(9, 1, 1);
  f.input->pointerDown(9, std::nanf(""), 1);
  f.frame();
  EXPECT_TRUE(f.input->pointers().empty());
  EXPECT_TRUE(f.input->pointerEvents().empty());
  ASSERT_EQ(f.engine.log().count(LogLevel::Warning), 3);
  EXPECT_NE(f.engine.log().entries()[0].text.find("pointer 9"), std::string::npos);
}

TEST(Pointers, TheMouseIsATouchMeasuredFromTheBottom) {
  InputFixture f;
  f.input->setScreenSize(1280, 720);
  f.input->handleEvent(mouseMotionEvent(100, 20));
  f.frame();
  EXPECT_TRUE(f.input->pointers().empty());  // moving without a button is no touch
  // y is 720 - 20 = 700.
  EXPECT_EQ(f.input->mousePosition(), (Vec2{100, 700}));
  f.input->handleEvent(mouseButtonEvent(true, SDL_BUTTON_LEFT, 100, 20));
  f.input->handleEvent(mouseMotionEvent(130, 60));
  f.frame();
  const Pointer* mouse = f.input->pointer(Input::kMousePointerId);
  ASSERT_NE(mouse, nullptr);
  // Motion in the frame of the press updates the position but leaves the phase at Began, so a game
  // does not miss the start of the touch.
  EXPECT_EQ(mouse->phase, P::Began);
  EXPECT_EQ(mouse->position, (Vec2{130, 660}));
  EXPECT_TRUE(f.input->keyDown("mouse 0"));
  f.input->handleEvent(mouseButtonEvent(false, SDL_BUTTON_LEFT, 130, 60));
  f.frame();
  EXPECT_EQ(f.input->pointer(Input::kMousePointerId)->phase, P::Ended);
  // The right button is a button, not a touch.
  f.input->handleEvent(mouseButtonEvent(true, SDL_BUTTON_RIGHT, 5, 5));
  f.frame();
  EXPECT_TRUE(f.input->keyDown("mouse 1"));
  EXPECT_EQ(f.input->pointer(Input::kMousePointerId), nullptr);
}

TEST(Pointers, HighDensityScreensCountInPixels) {
  InputFixture f;
  // The third argument scales the mouse's window coordinates to pixels before y is turned over: x
  // is 100 * 2 = 200 and y is 1440 - 20 * 2 = 1400.
  f.input->setScreenSize(2560, 1440, 2);
  f.input->handleEvent(mouseButtonEvent(true, SDL_BUTTON_LEFT, 100, 20));
  f.frame();
  EXPECT_EQ(f.input->pointer(Input::kMousePointerId)->position, (Vec2{200, 1400}));
}

TEST(Pointers, FingersGetSmallIdsAndScreenPixels) {
  InputFixture f;
  f.input->setScreenSize(1000, 500);
  f.input->handleEvent(fingerEvent(SDL_FINGERDOWN, 7001, 0.25f, 0.2f));
  f.input->handleEvent(fingerEvent(SDL_FINGERDOWN, 7002, 0.5f, 0.5f));
  f.frame();
  ASSERT_NE(f.input->pointer(0), nullptr);
  ASSERT_NE(f.input->pointer(1), nullptr);
  // x is 0.25 * 1000 = 250 and y is 500 - 0.2 * 500 = 400.
  EXPECT_EQ(f.input->pointer(0)->position, (Vec2{250, 400}));
  f.input->handleEvent(fingerEvent(SDL_FINGERUP, 7001, 0.25f, 0.2f));
  f.input->handleEvent(fingerEvent(SDL_FINGERMOTION, 7002, 0.6f, 0.5f));
  f.frame();
  EXPECT_EQ(f.input->pointer(0)->phase, P::Ended);
  EXPECT_EQ(f.input->pointer(1)->phase, P::Moved);
  f.input->handleEvent(fingerEvent(SDL_FINGERDOWN, 7003, 0.1f, 0.1f));  // takes the free id 0
  f.frame();
  EXPECT_EQ(f.input->pointer(0)->phase, P::Began);
  // Touches SDL makes up from the mouse, and mouse events made up from touches, are not counted twice.
  f.input->handleEvent(fingerEvent(SDL_FINGERDOWN, 1, 0.9f, 0.9f, SDL_MOUSE_TOUCHID));
  f.input->handleEvent(mouseButtonEvent(true, SDL_BUTTON_LEFT, 3, 3, SDL_TOUCH_MOUSEID));
  f.frame();
  // The two are the fingers 7002 and 7003; counting the made-up touch or mouse press would give
  // more.
  EXPECT_EQ(f.input->pointers().size(), 2u);
}

TEST(Pointers, EventsAndScriptsGiveTheSameState) {
  InputFixture byEvents, byScript;
  byEvents.input->setScreenSize(800, 600);
  byScript.input->setScreenSize(800, 600);
  byEvents.input->handleEvent(mouseButtonEvent(true, SDL_BUTTON_LEFT, 40, 100));
  // Scripted positions are already measured from the bottom, so the mouse's y of 100 on a screen
  // 600 high is 500 here.
  byScript.input->pointerDown(Input::kMousePointerId, 40, 500);
  byEvents.frame();
  byScript.frame();
  byEvents.input->handleEvent(mouseMotionEvent(60, 120));
  byScript.input->pointerDrag(Input::kMousePointerId, 60, 480);
  byEvents.frame();
  byScript.frame();
  for (const Input* in : {byEvents.input, byScript.input}) {
    const Pointer* p = in->pointer(Input::kMousePointerId);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->position, (Vec2{60, 480}));
    // The mouse moved down the window from 100 to 120, which is -20 when measured from the bottom.
    EXPECT_EQ(p->delta, (Vec2{20, -20}));
    EXPECT_EQ(p->phase, P::Moved);
  }
}

}  // namespace
}  // namespace bl
