/*
 * Opens the level-complete screen in a scene of its own and checks the rating, the saved reward,
 * the rating offer, the music volume and where each button leads. Inputs are set first (saved
 * progress, Constants and the timer's count), then openCompleteScreen switches the screen on and
 * runs a few frames. Buttons are pressed by sending their message to the root object. The last
 * test uses the star-row animation on its own, without the screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_lookup.h"
#include "level/level_fixture.h"
#include "levelend/level_complete_script.h"
#include "levelend/level_complete_stars.h"
#include "platform/ads/ad_services.h"
#include "platform/audio/audio_source.h"

namespace busline {
namespace {

using test::LevelFixture;

// What the level timer shows the screen: its count as "gameTime".
class CompleteScreenTimerProbe : public bl::Component {
 public:
  float gameTime = 0;
  // Publishes the count under the name "gameTime", so that it can be looked up by name on a
  // component of another type.
  static void describe(bl::TypeBuilder<CompleteScreenTimerProbe>& t) {
    t.field("gameTime", &CompleteScreenTimerProbe::gameTime);
  }
};

constexpr const char* kCompleteFixtureScene = "LevelEndFixture";

struct CompleteScreen {
  bl::Object* root = nullptr;
  LevelCompleteScript* script = nullptr;
  bl::Object* stars = nullptr;
  bl::Object* menu = nullptr;
  bl::Object* rateDialog = nullptr;
  bl::Text* coins = nullptr;
  bl::Text* medals = nullptr;
  bl::Text* level = nullptr;
  CompleteScreenTimerProbe* timer = nullptr;
};

// The screen in a scene of its own (its buttons reload "the scene now loaded"), still switched off; a reload
// fills the same record again.
std::shared_ptr<CompleteScreen> makeCompleteScreen(LevelFixture& f) {
  // Shared with the scene builder, which captures it by value: the record lives as long as either
  // holds it, and a reload overwrites the pointers to the old objects with new ones.
  auto screen = std::make_shared<CompleteScreen>();
  f.engine.types().add<CompleteScreenTimerProbe>("CompleteScreenTimerProbe");
  f.engine.scenes().addScene(kCompleteFixtureScene, [screen](bl::Engine& e, bl::LoadContext&) {
    CompleteScreen& s = *screen;
    s.timer = e.createObject("Time")->addComponent<CompleteScreenTimerProbe>();
    s.rateDialog = e.createObject("RateDialog", nullptr, false);
    s.root = e.createObject("LevelComplete", nullptr, false);
    s.root->addComponent<bl::AudioSource>();
    bl::Object* dialog = e.createObject("Dialog", &s.root->transform());
    s.menu = e.createObject("Menu", &dialog->transform());
    for (const char* name : {"Next", "Restart", "Levels"}) {
      e.createObject(name, &s.menu->transform())->transform().setLocalPosition({400, 0, 0});
    }
    s.stars = e.createObject("Stars", &dialog->transform());
    for (const char* name : {"Star1", "Star2", "Star3"}) {
      bl::Object* star = e.createObject(name, &s.stars->transform());
      star->transform().setLocalScale(bl::Vec3::zero());
      star->addComponent<StarAnimationScript>()->delay = 0.5f;
    }
    s.coins = e.createObject("Coins", &dialog->transform())->addComponent<bl::Text>();
    s.medals = e.createObject("Medals", &dialog->transform())->addComponent<bl::Text>();
    s.level = e.createObject("LevelText", &dialog->transform())->addComponent<bl::Text>();
    s.script = s.root->addComponent<LevelCompleteScript>();
    s.script->stars = s.stars;
    s.script->levelCoinsText = s.coins;
    s.script->starsCountText = s.medals;
    s.script->levelText = s.level;
    s.script->rateDialog = s.rateDialog;
  });
  EXPECT_TRUE(f.engine.scenes().loadSceneNow(kCompleteFixtureScene));
  ensureAdsManager(f.engine);  // the main menu's, kept across loads
  return screen;
}

// The timer and Constants have to be set before this call, since the reward is worked out and
// saved as the screen starts. The 0.05 s come to 4 frames.
void openCompleteScreen(LevelFixture& f, CompleteScreen& s) {
  s.root->setActive(true);
  f.run(0.05);
}

std::vector<bool> completeStarsShown(const CompleteScreen& s) {
  std::vector<bool> shown;
  for (bl::Transform* star : s.stars->transform().children()) shown.push_back(star->object().activeSelf());
  return shown;
}

TEST(LevelCompleteScreenTest, RatesTheRunAndSavesTheRewardBeforeAnyButton) {
  struct Case {
    int level;
    float timer;         // s on the level timer
    int storedStars;     // 0: absent
    int storedUnlocked;  // 0: absent
    int storedMoney;     // -1: absent
    int routeStars;
    int stars, savedStars, unlocked, money, medals;
    const char* coinsText;
  };
  // Level 1 shows the limits: three stars below 2500 s, two below twice that, one from 5000 s on.
  // The money column is the new total, not the reward: 12000 stored plus 500 gives 12500, and
  // level 5 pays 1000 on top of 200.
  const Case cases[] = {
      // Level 1: 2500 s threshold, 500 coins.
      {1, 2499.9f, 0, 0, -1, 0, 3, 3, 2, 500, 0, "500"},
      {1, 2500.7f, 0, 0, -1, 0, 2, 2, 2, 500, 0, "500"},  // whole seconds at the threshold
      {1, 4999.9f, 0, 0, 12000, 3, 2, 2, 2, 12500, 3, "12,500"},
      {1, 5000, 0, 0, -1, 0, 1, 1, 2, 500, 0, "500"},
      {5, 6000, 3, 0, 200, 0, 1, 3, 6, 1200, 0, "1,200"},  // a worse run keeps the best rating
      {3, 10, 0, 7, -1, 0, 3, 3, 7, 900, 0, "900"},        // unlocked levels never go down
      {7, 10, 1, 7, -1, 2, 3, 3, 8, 1500, 2, "1,500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " at " + std::to_string(c.timer) + " s");
    LevelFixture f;
    SavedProgress progress = f.progress();
    // Zero and -1 write nothing, which keeps "absent" apart from a stored value. Money uses -1
    // because 0 is a possible balance.
    if (c.storedStars) progress.raiseLevelStars(c.level, c.storedStars);
    if (c.storedUnlocked) progress.raiseUnlockedLevels(c.storedUnlocked);
    if (c.storedMoney >= 0) progress.setMoney(c.storedMoney);
    Constants::levelNum = c.level;
    Constants::starCount = c.routeStars;
    auto screen = makeCompleteScreen(f);
    CompleteScreen& s = *screen;
    s.timer->gameTime = c.timer;
    openCompleteScreen(f, s);
    EXPECT_EQ(completeStarsShown(s), (std::vector<bool>{true, c.stars >= 2, c.stars >= 3}));
    EXPECT_EQ(progress.levelStars(c.level), c.savedStars);
    // Finishing level n unlocks n + 1 if that is higher than what is stored: level 3 with 7
    // unlocked stays at 7, level 7 goes to 8.
    EXPECT_EQ(progress.unlockedLevels(), c.unlocked);
    EXPECT_EQ(progress.moneyForLevelEnd(), c.money);
    EXPECT_EQ(progress.medals(), c.medals);
    EXPECT_EQ(s.coins->text(), c.coinsText);
    EXPECT_EQ(s.medals->text(), std::to_string(c.medals));
    EXPECT_EQ(s.level->text(), "Level " + std::to_string(c.level));
    EXPECT_EQ(Constants::gamePlayAdCount, 2);
  }
}

TEST(LevelCompleteScreenTest, OffersTheRatingOnEvenLevelsOnlyUntilThePlayerRated) {
  struct Case {
    int level, didRate;
    bool offered;
  };
  for (const Case& c : {Case{2, 0, true}, Case{2, 1, false}, Case{3, 0, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", rated " + std::to_string(c.didRate));
    LevelFixture f;
    f.progress().setDidRate(c.didRate);
    Constants::levelNum = c.level;
    auto screen = makeCompleteScreen(f);
    CompleteScreen& s = *screen;
    openCompleteScreen(f, s);
    // With the frames run on opening, this comes to about 0.92 s; the next step reaches about 1.13
    // s, so the offer is due in between.
    f.run(0.85);
    EXPECT_FALSE(s.rateDialog->activeSelf());
    f.run(0.2);
    EXPECT_EQ(s.rateDialog->activeSelf(), c.offered);
  }
}

TEST(LevelCompleteScreenTest, MusicOffPlaysTheScreensMusicAtNoVolume) {
  LevelFixture f;
  f.progress().setMfx(1);
  auto screen = makeCompleteScreen(f);
  CompleteScreen& s = *screen;
  openCompleteScreen(f, s);
  // The stored 1 stands for music off, and it is the source's volume that has to be 0.
  EXPECT_FLOAT_EQ(s.root->getComponent<bl::AudioSource>()->volume, 0);
}

TEST(LevelCompleteScreenTest, ButtonsLeaveWithTheFlagsCleared) {
  struct Case {
    const char* button;
    int levelBefore, levelAfter;
    const char* sceneToLoad;  // "": the scene now loaded
    const char* event;        // "": none
    bool keepsSequenceFlags;  // the level list leaves ignoreCollision and isNeutral as they are
  };
  // Events name the level just played, not the one that follows: NextLevelClicked after 6 logs
  // "Level_6_Playing" while levelNum becomes 7. After 13 the way leads to ModeSelection, where 12
  // still reloads the scene.
  const Case cases[] = {
      {"NextLevelClicked", 6, 7, "", "Level_6_Playing", false},
      {"NextLevelClicked", 12, 13, "", "Level_12_Playing", false},
      {"NextLevelClicked", 13, 14, "ModeSelection", "Level_13_Playing", false},
      {"RestartClicked", 4, 4, "", "Level_4_Restart", false},
      {"MainMenuClicked", 4, 4, "MainMenu", "", false},
      {"LevelsClicked", 4, 4, "LevelSelection", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " after level " + std::to_string(c.levelBefore));
    LevelFixture f;
    f.engine.scenes().addScene("ModeSelection",
                               [](bl::Engine& e, bl::LoadContext&) { e.createObject("Menu"); });
    Constants::levelNum = c.levelBefore;
    auto screen = makeCompleteScreen(f);
    CompleteScreen& s = *screen;
    openCompleteScreen(f, s);
    // Raised after the screen has opened, so that it is the button that has to clear them.
    Constants::isLevelComplete = Constants::isLevelFail = Constants::isGameOver = true;
    Constants::ignoreCollision = Constants::isNeutral = true;
    auto& analytics = bl::ads::AdServices::find(f.engine)->analytics();
    // Gets events from opening the screen into the log first, so that they are part of the count
    // and not taken for the button's.
    analytics.flush();
    const size_t eventsBefore = analytics.loggedEvents().size();
    s.root->sendMessage(c.button);
    EXPECT_EQ(Constants::levelNum, c.levelAfter);
    EXPECT_EQ(Constants::SceneToLoad,
              std::string(c.sceneToLoad).empty() ? kCompleteFixtureScene : c.sceneToLoad);
    EXPECT_FALSE(Constants::isLevelComplete || Constants::isLevelFail || Constants::isGameOver);
    EXPECT_EQ(Constants::ignoreCollision, c.keepsSequenceFlags);
    EXPECT_EQ(Constants::isNeutral, c.keepsSequenceFlags);
    f.run(0.05);
    analytics.flush();  // the SDK logs on its own thread
    const auto events = analytics.loggedEvents();
    // Takes the events past the old count. The min keeps the start from going past the end should
    // the log be shorter than before.
    const std::vector<std::string> added(
        events.begin() + static_cast<long>(std::min(eventsBefore, events.size())), events.end());
    EXPECT_EQ(added,
              std::string(c.event).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.event});
  }
}

TEST(LevelCompleteScreenTest, DismissFinishesTheAnimationsAtOnce) {
  LevelFixture f;
  auto screen = makeCompleteScreen(f);
  CompleteScreen& s = *screen;
  openCompleteScreen(f, s);
  s.root->sendMessage("DisMissAnimation");
  // Read without a frame in between, so dismissing has to set the final positions and sizes
  // itself. The run that follows would show a slide that was still alive.
  for (bl::Transform* button : s.menu->transform().children())
    EXPECT_FLOAT_EQ(button->localPosition().x, LevelCompleteScript::kMenuRestX);
  for (bl::Transform* star : s.stars->transform().children()) EXPECT_FLOAT_EQ(star->localScale().x, 1);
  f.run(1.5);
  for (bl::Transform* button : s.menu->transform().children())
    EXPECT_FLOAT_EQ(button->localPosition().x, LevelCompleteScript::kMenuRestX) << "no slide runs on";
}

TEST(LevelCompleteScreenTest, OverlappingBouncesLeaveTheStarRowAtItsRestingSize) {
  LevelFixture f;
  bl::Object* row = f.engine.createObject("Row", nullptr, false);
  // Unequal sizes, so a bounce that returned each star to a fixed 1 would fail on the second.
  for (float scale : {1.0f, 1.2f, 1.0f}) {
    f.engine.createObject("Star", &row->transform())->transform().setLocalScale(bl::Vec3::one() * scale);
  }
  auto* bounce = row->addComponent<StarsAnimation>();
  bounce->stars = row;
  row->setActive(true);
  f.run(0.7);  // the first star is halfway through its bounce
  // Starts a second round over the first. Taking the half-bounced size as the resting one would
  // leave the star at the wrong size. The queued repeat is then cancelled so that just these two
  // rounds play.
  bounce->AnimateStars();
  bounce->cancelInvoke("AnimateStars");
  f.run(5);
  EXPECT_NEAR(row->transform().child(0)->localScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(row->transform().child(1)->localScale().x, 1.2f, 1e-4f);
  // Two rounds of three stars add six steps to the initial 0.25.
  EXPECT_NEAR(bounce->startDelay, 0.25f + 6 * StarsAnimation::kDelayStep, 1e-5f) << "the delay keeps growing";
}

}  // namespace
}  // namespace busline
