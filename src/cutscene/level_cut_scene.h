#pragma once
// Sets the level's cut-scene up from the level file: on the cut-scene root
// (switched on by the level start for levels that have one), it gives the
// director one path per camera path the level names, flown over the city's
// markers while looking at the path's focus, and takes the screen from the
// game camera while the paths play.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class SplinePathManager;
struct CameraPath;

class LevelCutScene : public bl::Component {
 public:
  bl::Ref<SplinePathManager> director;
  bl::Ref<bl::Object> levels;  // the level children; the active one names the paths
  bl::Ref<bl::Object> city;    // the city root with its "Camera Paths" and "Camera Targets"
  bl::Ref<bl::Object> pathsRoot;
  // Driving UI hidden over the flight, back when the cut-scene set-up is switched off
  // (by the skip, or by OK in the objective dialog).
  std::vector<bl::Ref<bl::Object>> hideWhilePlaying;

  void onCreate() override;
  void onFirstFrame() override;
  void onDisable() override;

  static void describe(bl::TypeBuilder<LevelCutScene>& t);

 private:
  void addPath(const std::string& name, const CameraPath& path);
  void error(const std::string& what);

  std::vector<bl::Ref<bl::Object>> hidden_;
};

}  // namespace busline
