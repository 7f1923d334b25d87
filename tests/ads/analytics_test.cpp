// Analytics through the facade: the event names exactly as the screens log
// them, in the order they were logged; and the toast that confirms a copy.
#include "ads/analytics_events.h"
#include "ads/show_toast.h"
#include "ads_test_support.h"

namespace busline::test {
namespace {

TEST_F(AdsTest, EventsAreLoggedUnderTheirExactNamesInOrder) {
  start("offline");  // analytics keeps logging without a connection
  const std::vector<std::pair<std::string, std::string>> names = {
      {analytics::kModeSelection, "ModeSelection"},
      {analytics::kLevelSelection, "LevelSelection"},
      {analytics::levelClicked(5), "Level_5_Clicked"},
      {analytics::levelCompleted(4), "Level_4_Completed"},
      {analytics::levelPlaying(4), "Level_4_Playing"},
      {analytics::levelRestart(4), "Level_4_Restart"},
      {analytics::levelFailed(13), "Level_13_Failed"},
      {analytics::levelRetry(7), "7_Retry"},
      {analytics::kSnapShotClicked, "SnapShot Clicked"},
      {analytics::kFbShareClicked, "FB Share Clicked"},
      {analytics::kSaveToGalleryClicked, "Save to Gallery Clicked"},
  };
  std::vector<std::string> expected;
  for (const auto& [name, spelled] : names) {
    manager->LogEvent(name);
    expected.push_back(spelled);
  }
  services->analytics().flush();
  EXPECT_EQ(services->analytics().loggedEvents(), expected);
}

TEST_F(AdsTest, ACopyGoesToTheClipboardAndIsConfirmedByAToast) {
  start("default");
  manager->object().getComponent<ShowToast>()->CopyToClipBoard("BUS-42");
  EXPECT_EQ(bl::ClipboardSystem::find(engine)->text(), "BUS-42");
  EXPECT_EQ(toasts(), (std::vector<std::string>{"Copied to clipboard: BUS-42"}));
}

}  // namespace
}  // namespace busline::test
