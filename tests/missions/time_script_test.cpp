/*
 * Tests the level's stopwatch: the text made from its seconds, when it starts and stops, and when
 * it takes stars away. TimerScene joins a TimeScript to a text and to a parent holding three
 * stars. The level number and the end-of-level flags are static members of Constants, so tests set
 * them there and not on the timer.
 */
#include <gtest/gtest.h>

#include "level/level_fixture.h"
#include "missions/time_script.h"
#include "platform/ui/text.h"

namespace busline {
namespace {

using test::LevelFixture;

TEST(StopwatchTextTest, MinutesAndSecondsOfTheWholeSeconds) {
  struct Case {
    float seconds;
    const char* shown;
  };
  // Fractions are cut off, not rounded, so 59.99 still shows 00:59. Minutes may outgrow two
  // digits, as 6000 s does, and a negative time reads as zero.
  for (const Case c : {Case{0, "00:00"}, Case{59.99f, "00:59"}, Case{75.4f, "01:15"}, Case{2500, "41:40"},
                       Case{5999.5f, "99:59"}, Case{6000, "100:00"}, Case{-1, "00:00"}}) {
    EXPECT_EQ(stopwatchText(c.seconds), c.shown) << c.seconds;
  }
}

struct TimerScene {
  TimeScript* timer = nullptr;
  bl::Text* text = nullptr;
  bl::Object* stars[3] = {};

  explicit TimerScene(LevelFixture& f) {
    bl::Object* hud = f.engine.createObject("Timer");
    text = hud->addComponent<bl::Text>();
    // A text the stopwatch would not write itself, so the idle test can tell an untouched text
    // from one set to 00:00.
    text->setText("--:--");
    bl::Object* holder = f.engine.createObject("Stars");
    for (int i = 0; i < 3; ++i)
      stars[i] = f.engine.createObject("Star" + std::to_string(i + 1), &holder->transform());
    timer = f.engine.createObject("Time")->addComponent<TimeScript>();
    timer->timeText = text;
    timer->stars = holder;
  }
};

TEST(TimeScriptTest, IdleUntilTheFirstAcceleratorPress) {
  LevelFixture f;
  Constants::levelNum = 1;
  TimerScene s(f);
  f.run(2);
  EXPECT_EQ(s.timer->gameTime, 0);
  EXPECT_EQ(s.text->text(), "--:--") << "the scene's own text stays";
  // Starts the timer by method name through its object, where the other tests call StartTimer()
  // directly.
  f.engine.find("Time")->sendMessage("StartTimer");
  f.run(1.5);
  EXPECT_NEAR(s.timer->gameTime, 1.5, 0.05);
  EXPECT_EQ(s.text->text(), "00:01");
  EXPECT_EQ(f.errors(), 0);
}

TEST(TimeScriptTest, StarsGoAtTheThresholdAndTwiceIt) {
  struct Case {
    float from;  // s on the watch before the last stretch
    bool third, second;
  };
  // Level 1: 2500 s, so 41:40 and 83:20. The tests are equalities: a second jumped over takes nothing.
  for (const Case c : {Case{2498, true, true}, Case{2499.5f, false, true}, Case{4999.5f, true, false}}) {
    SCOPED_TRACE(c.from);
    LevelFixture f;
    Constants::levelNum = 1;
    TimerScene s(f);
    s.timer->StartTimer();
    f.run(0.05);
    // Setting the watch just short of a threshold saves simulating some 40 minutes. One second
    // more takes 2499.5 past 2500 and 4999.5 past 5000, while 2498 only gets to about 2499. The
    // last case never shows second 2500, so its third star stays although the second one goes.
    s.timer->gameTime = c.from;
    f.run(1.0);
    EXPECT_EQ(s.stars[2]->activeSelf(), c.third) << s.text->text();
    EXPECT_EQ(s.stars[1]->activeSelf(), c.second) << s.text->text();
    EXPECT_TRUE(s.stars[0]->activeSelf());
  }
}

TEST(TimeScriptTest, FrozenOnceTheLevelEnds) {
  for (bool failed : {true, false}) {
    SCOPED_TRACE(failed ? "failed" : "completed");
    LevelFixture f;
    Constants::levelNum = 2;
    TimerScene s(f);
    s.timer->StartTimer();
    f.run(2.1);
    (failed ? Constants::isLevelFail : Constants::isLevelComplete) = true;
    // Taken after the flag is set and before another frame runs, so even a single further step of
    // the clock would show.
    const float stopped = s.timer->gameTime;
    f.run(3);
    EXPECT_EQ(s.timer->gameTime, stopped);
    EXPECT_EQ(s.text->text(), "00:02");
  }
}

TEST(TimeScriptTest, AMissingTextIsAnErrorNotACrash) {
  LevelFixture f;
  auto* timer = f.engine.createObject("Time")->addComponent<TimeScript>();
  timer->StartTimer();
  f.run(0.5);
  EXPECT_TRUE(f.loggedError("no timeText"));
  // The time must go on counting although there is no text to show it.
  EXPECT_GT(timer->gameTime, 0.4f);
}

}  // namespace
}  // namespace busline
