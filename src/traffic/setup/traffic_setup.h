#pragma once
// Sits on the scene's "Traffic" root and, when it is created, brings the city's
// traffic data to life for the level that is switched on: the AI network's
// links, spawners and light groups, the node-path links, spawner and lights,
// and the removal volumes on the water and beyond the city's edge. The level's
// traffic kind ("none", "nodePath", "ai" or "mixed") and density decide which.
#include <string>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace busline {

class CityInfo;

class TrafficSetup : public bl::Component {
 public:
  // Used when no level is switched on (developer scenes, tests).
  std::string traffic = "mixed";
  float density = 1;  // 0..1
  // Share of the node groups that get a node-path car at full density: one car in every
  // group would fill the streets bumper to bumper and cost more than the city itself.
  float nodePathShare = 0.3f;
  float signalDuration = 20;  // s green per node-path light
  float aiTurnSeconds = 30;   // s per turn of an AI junction
  float aiAmberSeconds = 2;   // s of amber in each turn

  void onCreate() override;

  static void describe(bl::TypeBuilder<TrafficSetup>& t);

 private:
  void readLevel();
  void setUpAi(const CityInfo& city);
  void setUpNodePaths(const CityInfo& city);
  void addRemovalVolumes(const CityInfo& city);
};

}  // namespace busline
