#pragma once
// The navigation aid: an arrow floating above the bus that points along the
// planned route to the level's next gate, stop or bay, and that route drawn
// on the mini-map. The route is planned on the city's lanes (the route
// planner's legal drive), again whenever the target changes or the bus
// strays from it. The arrow stays clear of the bomb's and the police's
// countdown panel on screen. The player can switch the aid off.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autopilot/drive_path.h"
#include "autopilot/level_goals.h"
#include "navaid/nav_route.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/rect_transform.h"

namespace bl {
class Material;
class MeshRenderer;
}  // namespace bl

namespace busline {

struct CityModel;

class RouteGuide : public bl::Component {
 public:
  float arrowHeight = 4.4f;        // m above the bus's origin
  float lowestArrowHeight = 3.5f;  // m: lowest it goes to stay clear of a countdown panel
  float arrowTilt = -30;  // deg about its right axis: its tip lifts to face the chase camera behind and above
  float lookAhead = 14;   // m along the route the arrow points to
  float strayDistance = 15;  // m off the route that makes it planned again
  float mapLineHeight = 45;  // m, above the roofs for the mini-map's camera
  float mapLineWidth = 4;    // m
  // The bomb's and the police's countdown panel, which the arrow keeps clear of; optional.
  bl::Ref<bl::RectTransform> countdownPanel;
  int mapLayer = 30;  // object layer only the mini-map's camera draws, 0..31

  // What it points at now, if anything.
  const std::optional<NavTarget>& target() const { return target_; }
  const DrivePath& route() const { return route_; }
  bl::Object* arrow() const { return arrow_.get(); }
  bool arrowShown() const;
  float arrowHeading() const { return aim_.heading; }

  void onCreate() override;
  void everyFrame() override;

  static void describe(bl::TypeBuilder<RouteGuide>& t);

 private:
  bool findParts();
  std::optional<NavTarget> currentTarget();
  void plan(bl::Vec2 bus, float busHeading);
  void drawMapLine();
  void hideMapLineFromOtherCameras();
  void placeArrow(bl::Vec2 bus, float busY);
  void show(bool on);
  void setArrowLook(NavTarget::Kind kind);

  bl::Ref<bl::Object> bus_;
  std::shared_ptr<const CityModel> city_;
  bl::Ref<bl::Object> levelRoot_;
  LevelGoals goals_;
  bool partsFound_ = false;
  std::optional<NavTarget> target_;
  std::optional<NavTarget> plannedFor_;
  DrivePath route_;
  ArrowAim aim_;
  bl::Vec2 lastBus_;
  bool colourBlind_ = false;
  bl::Ref<bl::Object> arrow_;
  bl::Ref<bl::Object> gateArrow_, bayArrow_;
  bl::Ref<bl::Object> mapLine_;
  std::shared_ptr<bl::Material> arrowPaint_;
  std::shared_ptr<bl::Material> linePaint_;
  std::string problem_;
};

}  // namespace busline
