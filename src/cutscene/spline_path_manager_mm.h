#pragma once
// The main menu's cut-scene director: after the last path (or a skip) it
// reveals the menu. The first showing cannot be skipped; its end is saved.
#include "cutscene/spline_path_director.h"
#include "platform/core/type_registry.h"

namespace busline {

class SplinePathManagerMM : public SplinePathDirector {
 public:
  float delayToShowUI = 0;  // s after the last path

  void ShowUI();
  void SkipButtonClicekd() override;

  static void describe(bl::TypeBuilder<SplinePathManagerMM>& t);

 protected:
  void lastPathEnded() override;
  void handOverAtOnce() override;
  bool maySkip() const override;

 private:
  void rememberShown();
};

}  // namespace busline
