#include "state/constants.h"

#include <string>

#include <gtest/gtest.h>

namespace busline {
namespace {

void dirtyEveryField() {
  Constants::levelNum = 9;
  Constants::levelObj = "Drop mails at Post Office";
  Constants::isLevelComplete = true;
  Constants::isLevelFail = true;
  Constants::ignoreCollision = true;
  Constants::SceneToLoad = "Level";
  Constants::isFromGamePlay = true;
  Constants::shownOnStart = true;
  Constants::adCount = 7;
  Constants::gamePlayAdCount = 4;
  Constants::isNeutral = true;
  Constants::levelFailedText = "Out of fuel";
  Constants::starCount = 3;
  Constants::isRewinding = true;
  Constants::isGameOver = true;
  Constants::isSlowMotion = true;
  Constants::easyModeSelected = false;
}

// Every field as it reads now.
struct Snapshot {
  int levelNum;
  std::string levelObj;
  bool isLevelComplete, isLevelFail, ignoreCollision;
  std::string SceneToLoad;
  bool isFromGamePlay, shownOnStart;
  int adCount, gamePlayAdCount;
  bool isNeutral;
  std::string levelFailedText;
  int starCount;
  bool isRewinding, isGameOver, isSlowMotion, easyModeSelected;
};

Snapshot snapshot() {
  return {Constants::levelNum,        Constants::levelObj,        Constants::isLevelComplete,
          Constants::isLevelFail,     Constants::ignoreCollision, Constants::SceneToLoad,
          Constants::isFromGamePlay,  Constants::shownOnStart,    Constants::adCount,
          Constants::gamePlayAdCount, Constants::isNeutral,       Constants::levelFailedText,
          Constants::starCount,       Constants::isRewinding,     Constants::isGameOver,
          Constants::isSlowMotion,    Constants::easyModeSelected};
}

// Taken while the test program starts, before any test can touch the state:
// what the declarations themselves give.
const Snapshot kAtProcessStart = snapshot();

// The values a fresh process starts with, written out rather than read from
// the code under test, so that a wrong initializer shows.
void expectProcessStartValues(const Snapshot& s) {
  EXPECT_EQ(s.levelNum, 1);
  EXPECT_EQ(s.levelObj, "");
  EXPECT_FALSE(s.isLevelComplete);
  EXPECT_FALSE(s.isLevelFail);
  EXPECT_FALSE(s.ignoreCollision);
  EXPECT_EQ(s.SceneToLoad, "");
  EXPECT_FALSE(s.isFromGamePlay);
  EXPECT_FALSE(s.shownOnStart);
  EXPECT_EQ(s.adCount, 1);
  EXPECT_EQ(s.gamePlayAdCount, 1);
  EXPECT_FALSE(s.isNeutral);
  EXPECT_EQ(s.levelFailedText, "");
  EXPECT_EQ(s.starCount, 0);
  EXPECT_FALSE(s.isRewinding);
  EXPECT_FALSE(s.isGameOver);
  EXPECT_FALSE(s.isSlowMotion);
  EXPECT_TRUE(s.easyModeSelected);
}

TEST(Constants, AFreshProcessStartsWithTheDeclaredValues) {
  expectProcessStartValues(kAtProcessStart);
}

// Tests put the state back between cases; the reset must give the same values.
TEST(Constants, ResetGivesTheProcessStartValues) {
  dirtyEveryField();
  Constants::resetForTests();
  expectProcessStartValues(snapshot());
}

// The level-end buttons clear different sets; the rest of the state (failure
// text, rewind and slow-motion switches) must survive a level change.
TEST(Constants, LevelEndButtonsClearOnlyTheirFlags) {
  struct Case {
    const char* name;
    void (*clear)();
    bool ignoreCollisionAfter;
    bool isNeutralAfter;
  };
  const Case cases[] = {
      {"leaving the level", clearFlagsLeavingLevel, false, false},
      {"level list after completion", clearLevelResultFlags, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dirtyEveryField();
    c.clear();
    EXPECT_FALSE(Constants::isLevelComplete);
    EXPECT_FALSE(Constants::isLevelFail);
    EXPECT_FALSE(Constants::isGameOver);  // a retry after running out of fuel drives again
    EXPECT_EQ(Constants::ignoreCollision, c.ignoreCollisionAfter);
    EXPECT_EQ(Constants::isNeutral, c.isNeutralAfter);
    EXPECT_EQ(Constants::levelFailedText, "Out of fuel");
    EXPECT_TRUE(Constants::isRewinding);
    EXPECT_TRUE(Constants::isSlowMotion);
    EXPECT_EQ(Constants::starCount, 3);
    EXPECT_EQ(Constants::levelNum, 9);
  }
  Constants::resetForTests();
}

}  // namespace
}  // namespace busline
