// The level's and the main menu's directors on small scenes: the skip button's
// moment, the hand-over after the paths or on a skip, and the paths that cannot
// play, an empty list and late path ends.
#include <gtest/gtest.h>

#include "level/sheet_fade.h"
#include "cutscene_fixture.h"
#include "platform/ui/image.h"

namespace busline {
namespace {

using test::CutsceneFixture;
using LevelScene = test::DirectorScene<SplinePathManager>;
using MenuScene = test::DirectorScene<SplinePathManagerMM>;

// The frame at which `seconds` of game time have passed (frames of 1/64 s land on it exactly).
void runTo(CutsceneFixture& f, double seconds) {
  while (f.engine.time().timePrecise() + 1e-9 < seconds) f.engine.runFrame(test::kLevelFrame);
}

// The level start's objective opener, left switched off so that only its ShowObjective runs.
struct LevelStart {
  bl::Object* dialog;
  // The two complete-lists take effect when the paths run out, not when the player skips.
  bl::Object* shownOnComplete;
  bl::Object* hiddenOnComplete;
  // Starts switched off, so finding it on proves that the director handed the screen back.
  bl::Object* gameCamera;
};

// Call this before the scene's start(): the director's object is still off, so it finds all its
// settings in place when it wakes.
LevelStart wireLevel(CutsceneFixture& f, LevelScene& s) {
  LevelStart l;
  l.dialog = f.engine.createObject("ObjectiveDialog", nullptr, false);
  l.shownOnComplete = f.engine.createObject("ShownOnComplete", nullptr, false);
  l.hiddenOnComplete = f.engine.createObject("HiddenOnComplete");
  l.gameCamera = f.engine.createObject("GameCamera", nullptr, false);
  auto* start = f.engine.createObject("Level Manager", nullptr, false)->addComponent<LevelManagerScript>();
  start->objDialog = l.dialog;
  s.director->levelManager = start;
  s.director->delayToShowObjective = 0.5f;
  s.director->mainCamera = l.gameCamera;
  s.director->thingsToShowOnComplete = {l.shownOnComplete};
  s.director->thingsToHideOnComplete = {l.hiddenOnComplete};
  return l;
}

TEST(LevelDirectorTest, ThreePathsShowTheSkipButtonAt2_3SecondsAndTheObjectiveAfterTheLast) {
  CutsceneFixture f;
  LevelScene s(f, {5, 6, 4});
  LevelStart l = wireLevel(f, s);
  bl::Object* sheet = f.engine.createObject("Sheet", nullptr, false);
  sheet->addComponent<bl::Image>();
  auto* fade = sheet->addComponent<SheetFade>();
  // With no hold and a fade of 0.5 s, a sheet shown at 5.15 s is gone by 5.65 s, before the check
  // at 5.8 s.
  fade->holdSeconds = 0;
  fade->fadeSeconds = 0.5f;
  s.director->sheet = sheet;
  s.start();
  EXPECT_EQ(s.camera->SplineRoot.get(), s.markerRoots[0]) << "the first path is copied on creation";
  EXPECT_EQ(s.camera->Duration, 5);

  // The two checks sit 0.05 s either side of 2.3 s, which leaves room for a few frames of 1/64 s.
  runTo(f, 2.25);
  EXPECT_FALSE(s.skip->activeSelf());
  runTo(f, 2.35);
  EXPECT_TRUE(s.skip->activeSelf());
  EXPECT_EQ(s.director->paths[0]->interp.get(), s.camera->mSplineInterp.get());

  // The first path starts 0.15 s in and lasts 5 s, so the change falls at 5.15 s, between these
  // two checks.
  runTo(f, 5.1);
  EXPECT_EQ(s.director->pathNumber(), 0);
  runTo(f, 5.2);
  EXPECT_EQ(s.director->pathNumber(), 1);
  EXPECT_EQ(s.camera->SplineRoot.get(), s.markerRoots[1]);
  EXPECT_EQ(s.camera->Duration, 6);
  EXPECT_TRUE(sheet->activeSelf()) << "the overlay covers the change of path";
  runTo(f, 5.8);
  EXPECT_FALSE(sheet->activeSelf()) << "and fades away";

  // The paths end at 0.15 + 5 + 6 + 4 = 15.15 s and the objective waits another 0.5 s, so it is
  // still closed at 15.6 s and open at 15.7 s.
  runTo(f, 15.15 + 0.5 - 0.05);
  EXPECT_FALSE(l.dialog->activeSelf());
  EXPECT_FALSE(s.skip->activeSelf()) << "hidden when the last path ends";
  runTo(f, 15.15 + 0.5 + 0.05);
  EXPECT_TRUE(l.dialog->activeSelf());
  EXPECT_TRUE(l.shownOnComplete->activeSelf());
  EXPECT_FALSE(l.hiddenOnComplete->activeSelf());
  EXPECT_EQ(f.errors(), 0);
}

TEST(LevelDirectorTest, SkipOpensTheObjectiveAtOnceAndSwitchesTheSetUpOff) {
  CutsceneFixture f;
  LevelScene s(f, {5, 6, 4});
  LevelStart l = wireLevel(f, s);
  s.start();
  runTo(f, 3);
  ASSERT_TRUE(s.skip->activeSelf());
  // No frame runs after the click, so everything below must happen within the call itself.
  s.skip->getComponent<bl::Button>()->click();
  EXPECT_TRUE(l.dialog->activeSelf());
  EXPECT_TRUE(l.gameCamera->activeSelf());
  EXPECT_FALSE(s.setUp->activeSelf()) << "the whole set-up, camera included";
  EXPECT_FALSE(s.skip->activeSelf());
  EXPECT_FALSE(l.shownOnComplete->activeSelf()) << "the complete-lists are not applied on skipping";
  EXPECT_TRUE(l.hiddenOnComplete->activeSelf());
}

TEST(LevelDirectorTest, PathsThatCannotPlayEmptyListsAndLateEndsStillHandOverOnce) {
  struct Case {
    const char* name;
    std::vector<float> durations;
    int offPath;        // its markers switched off: -1 none
    double handOverAt;  // s, game time at which the objective is open
    bool skipEverShown;
  };
  // A path that cannot play costs no time. With the 3 s middle path off, the hand-over comes at
  // 0.15 + 2 + 2 + 0.5 = 4.65 s, and with the only path off at 0.65 s; both get 0.1 s of slack. An
  // empty list waits for neither delay and has only two frames, as 0.02 s is just over one.
  for (const Case& c :
       {Case{"middle path off", {2, 3, 2}, 1, 0.15 + 4 + 0.5 + 0.1, true},
        Case{"only path off", {4}, 0, 0.15 + 0.5 + 0.1, false}, Case{"no paths", {}, -1, 0.02, false}}) {
    CutsceneFixture f;
    LevelScene s(f, c.durations);
    LevelStart l = wireLevel(f, s);
    // Done before the start, so the director meets the dead path during normal play.
    if (c.offPath >= 0) s.markerRoots[static_cast<size_t>(c.offPath)]->setActive(false);
    s.start();
    bool skipShown = false;
    while (f.engine.time().timePrecise() < c.handOverAt) {
      f.engine.runFrame(test::kLevelFrame);
      // Watched on each frame because the button may come and go before the objective opens.
      skipShown = skipShown || s.skip->activeSelf();
    }
    EXPECT_TRUE(l.dialog->activeSelf()) << c.name;
    EXPECT_TRUE(l.shownOnComplete->activeSelf()) << c.name;
    EXPECT_EQ(skipShown, c.skipEverShown) << c.name;
    // Takes the two short cases past 2.3 s, when the button would have appeared had the director
    // still been waiting to show it. The first case is already past 4 s and runs no further frame.
    runTo(f, 4);
    EXPECT_FALSE(s.skip->activeSelf()) << c.name << ": nothing left to skip";

    // A late report of a path's end changes nothing any more.
    l.dialog->setActive(false);
    l.shownOnComplete->setActive(false);
    // Both objects were switched off just before, so a second hand-over would show by switching
    // them on again.
    s.manager->sendMessage("PathCompleted");
    // Leaves more than the 0.5 s objective delay, so that a delayed second opening would be caught
    // too.
    runTo(f, 6);
    EXPECT_FALSE(l.dialog->activeSelf()) << c.name;
    EXPECT_FALSE(l.shownOnComplete->activeSelf()) << c.name;
    // The number stops at the count of paths, 3, 1 or 0 here, and the late report does not push it
    // further.
    EXPECT_EQ(s.director->pathNumber(), static_cast<int>(c.durations.size())) << c.name;
    EXPECT_EQ(f.errors(), 0) << c.name;
  }
}

// Both start switched off, so each one found on was switched on by the director.
struct Menu {
  bl::Object* ui;
  bl::Object* gameCamera;
};

Menu wireMenu(CutsceneFixture& f, MenuScene& s) {
  Menu m{f.engine.createObject("MenuUI", nullptr, false),
         f.engine.createObject("MenuCamera", nullptr, false)};
  s.director->delayToShowUI = 1;
  s.director->mainCamera = m.gameCamera;
  s.director->thingsToShowOnComplete = {m.ui};
  return m;
}

TEST(MenuDirectorTest, TheFirstShowingCannotBeSkippedAndIsRememberedAfterItsEnd) {
  CutsceneFixture f;
  ASSERT_EQ(f.progress().firstShow(), 0);
  MenuScene s(f, {3, 2});
  Menu m = wireMenu(f, s);
  s.start();
  // Well past 2.3 s, the moment the button appears on later showings.
  runTo(f, 3);
  EXPECT_FALSE(s.skip->activeSelf()) << "no skip button the first time";
  // The paths end at 0.15 + 3 + 2 = 5.15 s. The showing is recorded then, while the menu follows a
  // second later at 6.15 s.
  runTo(f, 0.15 + 5 + 0.05);
  EXPECT_EQ(f.progress().firstShow(), 1);
  EXPECT_FALSE(m.ui->activeSelf()) << "the menu waits delayToShowUI";
  runTo(f, 0.15 + 5 + 1 + 0.05);
  EXPECT_TRUE(m.ui->activeSelf());
  EXPECT_FALSE(s.manager->activeSelf()) << "the director switches itself off";
}

TEST(MenuDirectorTest, LaterShowingsOfferTheSkipButtonWhichShowsTheMenuAtOnce) {
  CutsceneFixture f;
  // Set before the scene starts, so the director already sees a showing that has been watched
  // once.
  f.progress().setFirstShow(1);
  MenuScene s(f, {5, 5});
  Menu m = wireMenu(f, s);
  s.start();
  runTo(f, 2.25);
  EXPECT_FALSE(s.skip->activeSelf());
  runTo(f, 2.35);
  ASSERT_TRUE(s.skip->activeSelf());
  s.skip->getComponent<bl::Button>()->click();
  EXPECT_TRUE(m.ui->activeSelf());
  EXPECT_TRUE(m.gameCamera->activeSelf());
  EXPECT_FALSE(s.skip->activeSelf());
  EXPECT_FALSE(s.manager->activeSelf());
}

TEST(MenuDirectorTest, AFirstShowingWhosePathCannotPlayStillShowsTheMenu) {
  CutsceneFixture f;
  MenuScene s(f, {5});
  Menu m = wireMenu(f, s);
  s.markerRoots[0]->setActive(false);
  s.start();
  // The dead path adds nothing, so only the 0.15 s lead-in and the 1 s menu delay pass, plus 0.1 s
  // of slack.
  runTo(f, 0.15 + 1 + 0.1);
  EXPECT_TRUE(m.ui->activeSelf())
      << "without this the first launch, which has no skip button, never shows the menu";
  // The showing counts as seen although nothing played, so the next launch offers the skip button.
  EXPECT_EQ(f.progress().firstShow(), 1);
}

}  // namespace
}  // namespace busline
