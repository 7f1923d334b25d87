/*
 * Presses the snapshot, close, save and share handlers of a ScreenShotScript and checks what they
 * leave behind in the scene, the gallery folder, the toast history and the analytics log. A test
 * builds a fixture, then a scene inside it, calls a handler and runs a short stretch of frames,
 * because the grab and the file save finish only as frames pass. The event and toast helpers look
 * their services up through the fixture's engine, so the counts are totals for that engine and not
 * for the last click.
 */
#include "capture/screen_shot_script.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ads_lookup.h"
#include "ads/analytics_events.h"
#include "capture/capture_fixture.h"
#include "platform/ads/ad_services.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace busline {
namespace {

using test::CaptureFixture;

// Plain pointers into objects that belong to the fixture's engine. Use them only while the
// CaptureFixture they came from is alive, which is why the tests declare the fixture first.
struct SnapshotScene {
  bl::Object* bus = nullptr;
  bl::Object* hud = nullptr;
  bl::Object* panel = nullptr;
  bl::Object* menu = nullptr;
  bl::Image* picture = nullptr;
  ScreenShotScript* script = nullptr;
};

// Wires the script by hand: the HUD is its gamePlay object, the panel its snapshotStuff and the
// image its snapShot. The references are set before the first frames run, so the script never goes
// through a frame without them.
SnapshotScene makeSnapshotScene(CaptureFixture& f) {
  SnapshotScene s;
  ensureAdsManager(f.engine);
  s.bus = f.makeBus();
  // Starts the body free to move, so a later isKinematic() of true can come only from the
  // snapshot, and false after closing shows that it was released.
  s.bus->getComponent<bl::RigidBody>()->setKinematic(false);
  bl::Object* canvas = f.engine.createObject("Canvas");
  canvas->addComponent<bl::Canvas>();
  s.hud = f.engine.createObject("HUD", &canvas->transform());
  bl::Object* holder = f.engine.createObject("Snapshot", &canvas->transform());
  // Panel and menu both start inactive. Each has its own flag, so the script has to switch on the
  // two of them, and the test checks both.
  s.panel = f.engine.createObject("Panel", &holder->transform(), false);
  s.menu = f.engine.createObject("Menu", &s.panel->transform(), false);
  s.picture = f.engine.createObject("Picture", &s.panel->transform())->addComponent<bl::Image>();
  s.script = holder->addComponent<ScreenShotScript>();
  s.script->gamePlay = s.hud;
  s.script->snapshotStuff = s.panel;
  s.script->snapShot = s.picture;
  f.run(0.1);
  return s;
}

// Flushes before reading so that events still waiting in the queue are counted too. The list is
// returned by value and does not grow with later clicks.
std::vector<std::string> snapshotEvents(CaptureFixture& f) {
  auto& analytics = bl::ads::AdServices::find(f.engine)->analytics();
  analytics.flush();
  return analytics.loggedEvents();
}

long countOf(const std::vector<std::string>& list, const std::string& item) {
  return std::count(list.begin(), list.end(), item);
}

// Keeps repeated texts, so the same toast shown twice counts as 2. The tests rely on this for the
// double save and for the offline share.
std::vector<std::string> toastTexts(CaptureFixture& f) {
  std::vector<std::string> texts;
  for (const auto& shown : bl::ToastSystem::find(f.engine)->history()) texts.push_back(shown.text);
  return texts;
}

TEST(ScreenShotScript, SnapshotFreezesTheBusAndFillsThePanelUntilClosed) {
  CaptureFixture f;
  SnapshotScene s = makeSnapshotScene(f);
  s.script->SnapshotButtonClicked();
  // No frame has run since the click: freezing the bus, silencing it and hiding the HUD happen
  // inside the handler itself. The picture and the panel are checked only after the frames below.
  EXPECT_TRUE(s.bus->getComponent<bl::RigidBody>()->isKinematic());
  EXPECT_FALSE(s.bus->transform().find("Sounds")->object().activeSelf());
  EXPECT_FALSE(s.hud->activeSelf()) << "the HUD is out of the picture until the grab";
  f.run(0.05);
  ASSERT_NE(s.script->picture(), nullptr);
  EXPECT_EQ(s.script->picture()->width(), 1920);
  EXPECT_TRUE(s.panel->activeSelf());
  EXPECT_TRUE(s.menu->activeSelf());
  EXPECT_TRUE(s.hud->activeSelf());
  EXPECT_NE(s.picture->sprite, nullptr);
  EXPECT_EQ(countOf(snapshotEvents(f), analytics::kSnapShotClicked), 1);

  s.script->CrossClicked();
  f.run(0.05);
  EXPECT_EQ(s.script->picture(), nullptr);
  EXPECT_FALSE(s.panel->activeSelf());
  EXPECT_FALSE(s.bus->getComponent<bl::RigidBody>()->isKinematic());
  EXPECT_TRUE(s.bus->transform().find("Sounds")->object().activeSelf());
  // The panel's own object stays reachable for the next snapshot.
  s.script->SnapshotButtonClicked();
  f.run(0.05);
  EXPECT_NE(s.script->picture(), nullptr);
}

TEST(ScreenShotScript, WithSoundOffTheBusStaysQuietAfterClosing) {
  CaptureFixture f;
  SnapshotScene s = makeSnapshotScene(f);
  // Here 1 means sound off. Closing must then leave the Sounds object inactive, where the test
  // above expects it to come back on.
  f.progress().setSfx(1);
  s.script->SnapshotButtonClicked();
  f.run(0.05);
  s.script->CrossClicked();
  f.run(0.05);
  EXPECT_FALSE(s.bus->transform().find("Sounds")->object().activeSelf());
}

TEST(ScreenShotScript, TwoSavesInOneSecondKeepTwoPngFiles) {
  CaptureFixture f;
  SnapshotScene s = makeSnapshotScene(f);
  s.script->SnapshotButtonClicked();
  f.run(0.05);
  // Both saves are requested with no frame between them, so they fall at practically the same
  // moment. File names that differed only by the second would collide and leave one file instead
  // of two.
  s.script->SaveToGalleryClicked();
  s.script->SaveToGalleryClicked();
  f.run(0.05);
  const auto gallery = f.folders().pictures / "Busline";
  const std::vector<std::string> files = test::captureFileNames(gallery);
  ASSERT_EQ(files.size(), 2u);
  for (const std::string& name : files) {
    // A search with rfind from position 0 can match only at the very start, so the result is 0 for
    // a name with this prefix and npos for one without it.
    EXPECT_EQ(name.rfind("Busline", 0), 0u) << name;
    EXPECT_TRUE(test::capturedFileIsPng(gallery / name)) << name;
  }
  EXPECT_EQ(countOf(toastTexts(f), kSnapshotSavedToast), 2);
  // Each save logs the click and the finished save.
  EXPECT_EQ(countOf(snapshotEvents(f), analytics::kSaveToGalleryClicked), 4);
}

// Covers two ways to have no picture: it is closed while a save is still waiting for its frame,
// and save is pressed when nothing has been grabbed. Neither may leave a file, a toast or a last
// saved path.
TEST(ScreenShotScript, SaveAfterThePictureWasDroppedWritesNothing) {
  CaptureFixture f;
  SnapshotScene s = makeSnapshotScene(f);
  s.script->SnapshotButtonClicked();
  f.run(0.05);
  s.script->SaveToGalleryClicked();
  s.script->CrossClicked();  // before the save's frame has ended
  f.run(0.05);
  s.script->SaveToGalleryClicked();  // never grabbed again
  f.run(0.05);
  EXPECT_TRUE(test::captureFileNames(f.folders().pictures / "Busline").empty());
  EXPECT_EQ(countOf(toastTexts(f), kSnapshotSavedToast), 0);
  EXPECT_TRUE(s.script->lastSaved().empty());
}

TEST(ScreenShotScript, UnwritablePicturesFolderShowsTheErrorToast) {
  CaptureFixture f;
  SnapshotScene s = makeSnapshotScene(f);
  // A plain file where the gallery folder should be.
  std::filesystem::create_directories(f.folders().pictures);
  // The parent folder must exist first, as ofstream creates no folders. The temporary stream
  // closes at the end of this statement, so the file is in place before the save, and no folder of
  // the same name can be made beside it.
  std::ofstream(f.folders().pictures / "Busline") << "not a folder";
  s.script->SnapshotButtonClicked();
  f.run(0.05);
  s.script->SaveToGalleryClicked();
  f.run(0.05);
  const std::vector<std::string> toasts = toastTexts(f);
  EXPECT_EQ(countOf(toasts, kSnapshotSavedToast), 0);
  EXPECT_EQ(countOf(toasts, kSnapshotSaveFailedToast), 1);
}

TEST(ScreenShotScript, ShareLogsWhenOnlineAndWarnsTwiceWhenOffline) {
  struct Case {
    bool online;
    long events, toasts;
  };
  // Online, one click gives one event and no toast; offline, the same single click gives no event
  // and two toasts. The setting goes in through the fixture's constructor, so each case needs a
  // new fixture, which also starts its counts from zero.
  for (const Case c : {Case{true, 1, 0}, Case{false, 0, 2}}) {
    SCOPED_TRACE(c.online ? "online" : "offline");
    bl::ads::SimSettings ads;
    ads.online = c.online;
    CaptureFixture f(ads);
    SnapshotScene s = makeSnapshotScene(f);
    s.script->FBShareClicked("");
    f.run(0.05);
    EXPECT_EQ(countOf(snapshotEvents(f), analytics::kFbShareClicked), c.events);
    EXPECT_EQ(countOf(toastTexts(f), kNoInternetToast), c.toasts);
  }
}

}  // namespace
}  // namespace busline
