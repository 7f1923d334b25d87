/*
 * Adds up frame times once started and freezes the count when the level completes or fails. The
 * first frame loads the threshold, and the count's whole seconds are then held against it and its
 * double to switch star icons off.
 */
#include "missions/time_script.h"

#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "state/constants.h"
#include "state/levels_data.h"

namespace busline {

std::string stopwatchText(float seconds) {
  // Fractions are cut off and anything not above zero gives 0, so 125.9 reads 02:05 and -3 reads
  // 00:00.
  const int whole = seconds > 0 ? static_cast<int>(seconds) : 0;
  char text[24];
  std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
  return text;
}

void TimeScript::describe(bl::TypeBuilder<TimeScript>& t) {
  t.field("timeText", &TimeScript::timeText)
      .field("stars", &TimeScript::stars)
      .field("gameTime", &TimeScript::gameTime)
      .readout("levelTime", [](const TimeScript& s) { return s.levelTime; })
      .readout("start", [](const TimeScript& s) { return s.start; })
      .message("StartTimer", &TimeScript::StartTimer);
}

void TimeScript::StartTimer() {
  // Only raises the flag: a second call neither restarts nor clears the count.
  start = true;
}

void TimeScript::onFirstFrame() {
  levelTime = LevelsData(&engine().log()).GetLevelBestTime(Constants::levelNum - 1);
  if (!timeText)
    engine().log().error("TimeScript on '" + object().path() + "': no timeText to show the time on");
  if (!stars) engine().log().error("TimeScript on '" + object().path() + "': no stars holder");
}

void TimeScript::everyFrame() {
  if (Constants::isLevelComplete || Constants::isLevelFail || !start) return;
  gameTime += engine().time().deltaTime();
  if (timeText) timeText->setText(stopwatchText(gameTime));
  // Equality, tested every frame: a star goes at the moment its second is reached.
  const auto whole = static_cast<float>(static_cast<int>(gameTime));
  // With a threshold of 60, child 2 goes at 60 s and child 1 at 120 s; child 0 is never hidden
  // here.
  if (whole == levelTime) hideStar(2);
  if (whole == 2 * levelTime) hideStar(1);
}

void TimeScript::hideStar(int index) {
  if (!stars) return;
  if (bl::Transform* icon = stars->transform().child(index)) icon->object().setActive(false);
}

}  // namespace busline
