/*
 * Checks how key, mouse button and pad button changes turn into the held, down and up states that
 * a game reads. Changes are gathered between frames and take effect together when the next frame
 * runs, so the tests follow a pattern of change, frame, read. The same states can be reached
 * through SDL events or through scripted calls, and both ways must agree. Named buttons such as
 * Jump combine several keys and pad buttons.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input_test_support.h"

namespace bl {
namespace {

using namespace input_test;

// One row of a key's history. Held is the state after the row's changes, while down and up tell
// whether a press or a release happened among them, so a tap gives down and up without held.
struct KeyFrame {
  std::vector<std::string> before;  // "+t" press, "-t" release, between the previous frame and this one
  bool held, down, up;              // of "t" during this frame
};

TEST(Keys, AreDownAndUpOnlyInTheirFrame) {
  struct Case {
    const char* name;
    std::vector<KeyFrame> frames;
  };
  const std::vector<Case> cases{
      {"press, hold, release",
       {{{"+t"}, true, true, false},
        {{}, true, false, false},
        {{}, true, false, false},
        {{"-t"}, false, false, true},
        {{}, false, false, false}}},
      {"a tap between two frames is still seen",
       {{{"+t", "-t"}, false, true, true}, {{}, false, false, false}}},
      {"release and press again between frames",
       {{{"+t"}, true, true, false}, {{"-t", "+t"}, true, true, true}}},
      {"a second press while held is no new press",
       {{{"+t"}, true, true, false}, {{"+t"}, true, false, false}}},
      {"a release of a key not held is nothing", {{{"-t"}, false, false, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputFixture f;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      for (const std::string& a : c.frames[i].before) {
        // The first character picks press or release, and the rest is the key's name.
        a[0] == '+' ? f.input->pressKey(a.substr(1)) : f.input->releaseKey(a.substr(1));
      }
      f.frame();
      EXPECT_EQ(f.input->key("t"), c.frames[i].held);
      EXPECT_EQ(f.input->keyDown("t"), c.frames[i].down);
      EXPECT_EQ(f.input->keyUp("t"), c.frames[i].up);
    }
  }
}

TEST(Keys, NothingChangesUntilTheNextFrame) {
  InputFixture f;
  f.frame();
  f.input->pressKey("space");
  EXPECT_FALSE(f.input->key("space"));
  f.frame();
  EXPECT_TRUE(f.input->keyDown("space"));
  f.input->releaseKey("space");
  // The release is still waiting for the next frame, so the key reads as held.
  EXPECT_TRUE(f.input->key("space"));
}

// Snapshot of a few keys, to compare the event path with the scripted one.
std::vector<bool> snapshot(const Input& input) {
  // Three values for each key in a fixed order, so two snapshots can be compared as a whole.
  std::vector<bool> s;
  for (const char* k : {"t", "c", "escape", "space", "up", "left", "return", "7", "mouse 0", "mouse 1"}) {
    s.push_back(input.key(k));
    s.push_back(input.keyDown(k));
    s.push_back(input.keyUp(k));
  }
  return s;
}

TEST(Keys, EventsAndScriptsGiveTheSameState) {
  struct Press {
    const char* name;
    SDL_Keycode sym;  // 0: a mouse button
    Uint8 mouse;
    bool down;
  };
  // The rows mix overlapping keys, a tap of c within one frame, and an empty frame in which the
  // down states must clear while the held ones stay.
  const std::vector<std::vector<Press>> frames{
      {{"t", SDLK_t, 0, true}, {"up", SDLK_UP, 0, true}},
      {{"mouse 0", 0, SDL_BUTTON_LEFT, true}, {"c", SDLK_c, 0, true}, {"c", SDLK_c, 0, false}},
      {},
      {{"t", SDLK_t, 0, false}, {"return", SDLK_RETURN, 0, true}, {"mouse 1", 0, SDL_BUTTON_RIGHT, true}},
      {{"escape", SDLK_ESCAPE, 0, true}, {"7", SDLK_7, 0, true}, {"mouse 0", 0, SDL_BUTTON_LEFT, false}},
      {{"up", SDLK_UP, 0, false}, {"return", SDLK_RETURN, 0, false}},
  };
  InputFixture byEvents, byScript;
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    for (const Press& p : frames[i]) {
      // Mouse buttons come as a different SDL event from keys, while the scripted side reaches
      // both by name.
      if (p.sym) {
        byEvents.input->handleEvent(keyEvent(p.down, p.sym));
      } else {
        byEvents.input->handleEvent(mouseButtonEvent(p.down, p.mouse, 10, 10));
      }
      p.down ? byScript.input->pressKey(p.name) : byScript.input->releaseKey(p.name);
    }
    byEvents.frame();
    byScript.frame();
    EXPECT_EQ(snapshot(*byEvents.input), snapshot(*byScript.input));
  }
}

TEST(Keys, KeyRepeatsAreNotPresses) {
  InputFixture f;
  f.input->handleEvent(keyEvent(true, SDLK_h));
  f.frame();
  // SDL sends further key-down events with the repeat flag set while a key is held. They must keep
  // it held without a second keyDown.
  f.input->handleEvent(keyEvent(true, SDLK_h, true));
  f.frame();
  EXPECT_TRUE(f.input->key("h"));
  EXPECT_FALSE(f.input->keyDown("h"));
}

TEST(Keys, NamesAreCaseBlindAndHaveAliases) {
  InputFixture f;
  f.input->handleEvent(keyEvent(true, SDLK_ESCAPE));
  f.input->handleEvent(keyEvent(true, SDLK_LSHIFT));
  f.frame();
  // Two physical keys stand behind the six names. Reading an unknown name logs an error, so the
  // count of 0 below shows that each name was recognised.
  for (const char* name : {"escape", "Escape", "esc", "back", "left shift", "shift"}) {
    EXPECT_TRUE(f.input->keyDown(name)) << name;
  }
  EXPECT_EQ(f.engine.log().count(LogLevel::Error), 0);
}

TEST(Keys, ThePhonesBackKeyIsEscape) {
  InputFixture f;
  f.input->handleEvent(keyEvent(true, SDLK_AC_BACK));
  f.frame();
  EXPECT_TRUE(f.input->keyDown("escape"));
}

// Each unknown name is logged once, however often and through whichever call it is used. The nine
// calls on three names leave three entries, in order of first use, and the first one names
// pressKey because that call came first.
TEST(Keys, AnUnknownNameIsReportedOnceAndReadsAsNotPressed) {
  InputFixture f;
  f.input->pressKey("flux capacitor");
  f.frame();
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(f.input->key("flux capacitor"));
    EXPECT_FALSE(f.input->keyDown("flux capacitor"));
  }
  EXPECT_FALSE(f.input->button("Fire"));
  EXPECT_FALSE(f.input->button("Fire"));
  EXPECT_EQ(f.input->axis("Throttle"), 0);
  const auto& entries = f.engine.log().entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_NE(entries[0].text.find("'flux capacitor'"), std::string::npos) << entries[0].text;
  EXPECT_NE(entries[0].text.find("pressKey"), std::string::npos) << entries[0].text;
  EXPECT_NE(entries[1].text.find("'Fire'"), std::string::npos) << entries[1].text;
  EXPECT_NE(entries[2].text.find("'Throttle'"), std::string::npos) << entries[2].text;
  for (const LogEntry& e : entries) EXPECT_EQ(e.level, LogLevel::Error);
}

TEST(Keys, LosingFocusReleasesWhatIsHeld) {
  InputFixture f;
  f.input->handleEvent(keyEvent(true, SDLK_UP));
  f.input->handleEvent(mouseButtonEvent(true, SDL_BUTTON_LEFT, 5, 5));
  f.frame();
  // SDL may not deliver the releases of keys let go while another window has the focus, so without
  // this step they would stay held.
  SDL_Event lost = blankEvent(SDL_WINDOWEVENT);
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  f.input->handleEvent(lost);
  f.frame();
  // The forced release looks like a real one: the key reports up for one frame and the mouse's
  // pointer ends.
  EXPECT_TRUE(f.input->keyUp("up"));
  EXPECT_FALSE(f.input->key("mouse 0"));
  ASSERT_NE(f.input->pointer(Input::kMousePointerId), nullptr);
  EXPECT_EQ(f.input->pointer(Input::kMousePointerId)->phase, PointerPhase::Ended);
  // The key's own release arriving later changes nothing.
  f.input->handleEvent(keyEvent(false, SDLK_UP));
  f.frame();
  EXPECT_FALSE(f.input->keyUp("up"));
}

// A button reads as held while any of its keys or pad buttons is held. The up of one key is
// reported even though another still holds the button, so buttonUp and button can both be true in
// the same frame.
TEST(Buttons, CameraAndJumpFromKeysAndPads) {
  InputFixture f;
  f.input->pressKey("c");
  f.frame();
  EXPECT_TRUE(f.input->buttonDown("Camera"));
  f.input->releaseKey("c");
  f.input->handleEvent(padButtonEvent(true, 3, SDL_CONTROLLER_BUTTON_Y));
  f.frame();
  EXPECT_TRUE(f.input->buttonUp("Camera"));  // the key came up...
  EXPECT_TRUE(f.input->button("Camera"));    // ...while the pad's button holds it
  f.input->handleEvent(padButtonEvent(true, 3, SDL_CONTROLLER_BUTTON_A));
  f.frame();
  EXPECT_TRUE(f.input->buttonDown("Jump"));
  EXPECT_TRUE(f.input->key("pad a"));
}

// Holds are kept apart by pad, so the release on pad 1 must not end the hold on pad 2.
TEST(Buttons, TwoPadsHoldingOneButtonReleaseItWhenBothLetGo) {
  InputFixture f;
  f.input->handleEvent(padButtonEvent(true, 1, SDL_CONTROLLER_BUTTON_A));
  f.input->handleEvent(padButtonEvent(true, 2, SDL_CONTROLLER_BUTTON_A));
  f.frame();
  f.input->handleEvent(padButtonEvent(false, 1, SDL_CONTROLLER_BUTTON_A));
  f.frame();
  EXPECT_TRUE(f.input->button("Jump"));
  // A pad that is unplugged sends no more button events, so its removal has to release what it
  // held.
  SDL_Event removed = blankEvent(SDL_CONTROLLERDEVICEREMOVED);
  removed.cdevice.which = 2;
  f.input->handleEvent(removed);
  f.frame();
  EXPECT_TRUE(f.input->buttonUp("Jump"));
}

}  // namespace
}  // namespace bl
