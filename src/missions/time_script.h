#pragma once
// The level's stopwatch on the object "Time": counts play time from the first
// accelerator press ("StartTimer") until the level completes or fails, shows
// it as minutes and seconds, and takes the heads-up stars away as the count
// reaches the level's time threshold and twice that.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/text.h"

namespace busline {

class TimeScript : public bl::Component {
 public:
  bl::Ref<bl::Text> timeText;
  bl::Ref<bl::Object> stars;  // holder of the three heads-up star icons
  float gameTime = 0;         // s of play; the level-complete screen reads it

  void StartTimer();
  bool started() const { return start; }

  void onFirstFrame() override;
  void everyFrame() override;

  static void describe(bl::TypeBuilder<TimeScript>& t);

 private:
  void hideStar(int index);

  float levelTime = 0;  // s, the level's threshold for three stars
  bool start = false;
};

// "mm:ss" of a count of seconds; the minutes grow past two digits when they must.
std::string stopwatchText(float seconds);

}  // namespace busline
