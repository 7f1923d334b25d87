#pragma once
// What the level's and the main menu's cut-scene directors share: on the object
// named "Scene Manager", they play their paths one after another on one
// spline-driven camera, show the skip button after a moment, and hand over to
// the game when the last path ends or the player skips.
#include <vector>

#include "cutscene/spline_controller.h"
#include "cutscene/spline_path_props.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"

namespace busline {

class SplinePathDirector : public bl::Component {
 public:
  static constexpr float kOpeningWait = 0.15f;     // s before the first path
  static constexpr float kSkipButtonWait = 2.15f;  // s after the first path starts

  bl::Ref<SplineController> target;  // the cut-scene camera's controller
  bl::Ref<bl::Object> sheet;         // transition overlay, switched on at every change of path
  bl::Ref<bl::Object> mainCamera;    // the game camera
  bl::Ref<bl::Object> skipButton;
  std::vector<bl::Ref<SplinePathProps>> paths;  // in playing order
  std::vector<bl::Ref<bl::Object>> thingsToHideOnComplete;
  std::vector<bl::Ref<bl::Object>> thingsToShowOnComplete;

  void PathCompleted();
  virtual void SkipButtonClicekd() = 0;

  int pathNumber() const { return currentPathNum; }
  bool handedOver() const { return handedOver_; }

  void onCreate() override;
  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<SplinePathDirector>& t);

 protected:
  // The last path has ended (the skip button is already hidden).
  virtual void lastPathEnded() = 0;
  // No paths at all: the cut-scene is over before it starts.
  virtual void handOverAtOnce() = 0;
  virtual bool maySkip() const { return true; }
  void hideSkipButton();
  void applyCompleteLists();
  // Later path ends and skip clicks are ignored from here on.
  void markHandedOver() { handedOver_ = true; }

 private:
  bl::Sequence openingSequence();
  bl::Sequence completeLater(int pathNum);
  void copyPath();
  void playCurrentPath();

  int currentPathNum = 0;
  bool handedOver_ = false;
};

}  // namespace busline
