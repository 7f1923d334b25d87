/*
 * Connects buses to the engine: it makes the shared materials, adds two component types and
 * installs the "bus" generator. When a template uses that generator, its parameters are parsed
 * first, and the bus is built only if parsing gave no error.
 */
#include "content/bus/bus_content.h"

#include <string>
#include <vector>

#include "content/bus/bus_builder.h"
#include "content/bus/bus_materials.h"
#include "content/bus/bus_params.h"
#include "content/bus/cab_steering_wheel.h"
#include "content/bus/mirror_view.h"
#include "platform/core/engine.h"
#include "platform/core/load_context.h"

namespace busline {

void registerBusContent(bl::Engine& engine) {
  // Made now, so that any scene may name the shared bus materials before a bus is built.
  busMaterials(engine);
  engine.types().add<CabSteeringWheel>("CabSteeringWheel");
  engine.types().add<MirrorView>("MirrorView");
  engine.templates().addGenerator("bus",
                                  [](bl::Object& target, const nlohmann::json& params, bl::LoadContext& ctx) {
                                    std::vector<std::string> errors;
                                    const BusParams p = parseBusParams(params, errors);
                                    // Each problem is reported before giving up, so one load shows
                                    // them together; with even one, buildBus is not called.
                                    for (const std::string& e : errors) ctx.error("bus: " + e);
                                    if (!errors.empty()) return;
                                    buildBus(ctx.engine(), target, p);
                                  });
}

}  // namespace busline
