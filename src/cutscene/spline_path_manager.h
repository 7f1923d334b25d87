#pragma once
// The level's cut-scene director: after the last path (or a skip) it opens the
// level's objective dialog through the level start.
#include "cutscene/spline_path_director.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"

namespace busline {

class LevelManagerScript;

class SplinePathManager : public SplinePathDirector {
 public:
  bl::Ref<LevelManagerScript> levelManager;
  float delayToShowObjective = 0;  // s after the last path

  // The hand-over at the end of the cut-scene: the complete-lists, then the objective.
  void ShowObjective();
  void SkipButtonClicekd() override;

  static void describe(bl::TypeBuilder<SplinePathManager>& t);

 protected:
  void lastPathEnded() override;
  void handOverAtOnce() override { ShowObjective(); }

 private:
  bl::Sequence showObjectiveLater();
  void openObjective();
};

}  // namespace busline
