#pragma once
// What the level file said about one level child, for the components of the
// mission, hazard, traffic and cut-scene parts that set themselves up from it.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace busline {

class LevelContent : public bl::Component {
 public:
  int levelNum = 0;
  std::vector<std::string> cutScene;  // city camera paths flown before the objective
  bool showObjcOnStart = false;
  std::string traffic = "mixed";
  float trafficDensity = 1;  // share of the traffic's spawn places used, 0..1
  std::vector<std::string> gauges;
  std::vector<std::string> hazards;

  static void describe(bl::TypeBuilder<LevelContent>& t) {
    t.field("levelNum", &LevelContent::levelNum)
        .field("cutScene", &LevelContent::cutScene)
        .field("showObjcOnStart", &LevelContent::showObjcOnStart)
        .field("traffic", &LevelContent::traffic)
        .field("trafficDensity", &LevelContent::trafficDensity)
        .field("gauges", &LevelContent::gauges)
        .field("hazards", &LevelContent::hazards);
  }
};

}  // namespace busline
