#include "state/constants.h"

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

TEST(Constants, ResetGivesTheProcessStartValues) {
  dirtyEveryField();
  Constants::resetForTests();
  EXPECT_EQ(Constants::levelNum, 1);
  EXPECT_EQ(Constants::levelObj, "");
  EXPECT_FALSE(Constants::isLevelComplete);
  EXPECT_FALSE(Constants::isLevelFail);
  EXPECT_FALSE(Constants::ignoreCollision);
  EXPECT_EQ(Constants::SceneToLoad, "");
  EXPECT_FALSE(Constants::isFromGamePlay);
  EXPECT_FALSE(Constants::shownOnStart);
  EXPECT_EQ(Constants::adCount, 1);
  EXPECT_EQ(Constants::gamePlayAdCount, 1);
  EXPECT_FALSE(Constants::isNeutral);
  EXPECT_EQ(Constants::levelFailedText, "");
  EXPECT_EQ(Constants::starCount, 0);
  EXPECT_FALSE(Constants::isRewinding);
  EXPECT_FALSE(Constants::isGameOver);
  EXPECT_FALSE(Constants::isSlowMotion);
  EXPECT_TRUE(Constants::easyModeSelected);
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
