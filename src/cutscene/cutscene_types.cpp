/*
 * Registers the cut-scene components with the engine's type registry, each under its class name as
 * a string.
 */
#include "cutscene/cutscene_types.h"

#include "cutscene/level_cut_scene.h"
#include "cutscene/spline_controller.h"
#include "cutscene/spline_interpolator.h"
#include "cutscene/spline_path_manager.h"
#include "cutscene/spline_path_manager_mm.h"
#include "cutscene/spline_path_props.h"
#include "platform/core/engine.h"

namespace busline {

// A further component type that is to be found by name in the registry needs its own line here.
void registerCutsceneTypes(bl::Engine& engine) {
  engine.types().add<SplineInterpolator>("SplineInterpolator");
  engine.types().add<SplineController>("SplineController");
  engine.types().add<SplinePathProps>("SplinePathProps");
  engine.types().add<SplinePathManager>("SplinePathManager");
  engine.types().add<SplinePathManagerMM>("SplinePathManagerMM");
  engine.types().add<LevelCutScene>("LevelCutScene");
}

}  // namespace busline
