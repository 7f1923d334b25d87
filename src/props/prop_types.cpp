/*
 * Registers the prop components with the engine's type registry under fixed names.
 */
#include "props/prop_types.h"

#include "platform/core/engine.h"
#include "props/animation_script.h"
#include "props/hud_fps.h"
#include "props/lens_flare_fixed_distance.h"
#include "props/mesh_combine_script.h"
#include "props/movement.h"
#include "props/police_lights.h"
#include "props/rotate_script.h"
#include "props/waterfall_script.h"

namespace busline {

// The strings are independent of the class names: renaming a class leaves them alone, while
// changing a string breaks whatever refers to the type by it. A new prop type needs its own line
// here.
void registerPropTypes(bl::Engine& engine) {
  engine.types().add<RotateScript>("RotateScript");
  engine.types().add<WaterfallScript>("WaterfallScript");
  engine.types().add<AnimationScript>("AnimationScript");
  engine.types().add<MeshCombineScript>("MeshCombineScript");
  engine.types().add<PoliceLights>("PoliceLights");
  engine.types().add<LensFlareFixedDistance>("LensFlareFixedDistance");
  engine.types().add<HUDFPS>("HUDFPS");
  engine.types().add<Movement>("Movement");
}

}  // namespace busline
