#pragma once
// The ghost of the level's best run. While the stopwatch counts it records
// the bus's pose every 0.1 s; when the level is completed faster than the
// kept best run (or there is none yet), that track becomes the new best run
// in the data folder. When a best run is kept, a see-through copy of the bus
// (no colliders: nothing can hit it) drives that run alongside the player,
// on the same stopwatch, unless the player has switched it off.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ghost/pose_track.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/math/color.h"

namespace bl {
class Material;
}

namespace busline {

class TimeScript;

class GhostRun : public bl::Component {
 public:
  bl::Ref<TimeScript> timer;                // the level's stopwatch; empty: the object "Time"
  bl::Color tint{0.6f, 0.85f, 1.0f, 0.5f};  // multiplies the bus's colours; alpha = how solid
  float sampleInterval = 0.1f;              // s of stopwatch time between recorded poses

  bool hasBestRun() const { return best_.has_value(); }
  float bestSeconds() const { return best_ ? best_->runSeconds : 0; }
  const PoseTrack& recorded() const { return recorder_.track(); }
  bl::Object* ghost() const { return ghost_.get(); }
  bool ghostShown() const;

  void onCreate() override;
  void onFirstFrame() override;
  void everyFrame() override;
  void onDestroy() override;

  static void describe(bl::TypeBuilder<GhostRun>& t);

 private:
  bool findParts();
  void loadBestRun();
  void keepIfBest(float seconds);
  void showGhost(bool show, float t);
  bl::Object* buildGhost();
  std::shared_ptr<bl::Material> seeThrough(const std::shared_ptr<bl::Material>& source);

  std::optional<PoseTrack> best_;
  PoseRecorder recorder_;
  bool runEnded_ = false;
  int levelNum_ = 1;
  bool easyMode_ = true;
  bl::Ref<bl::Object> bus_;
  bl::Ref<bl::Object> ghost_;
  std::vector<std::pair<std::shared_ptr<bl::Material>, std::shared_ptr<bl::Material>>> materials_;
};

}  // namespace busline
