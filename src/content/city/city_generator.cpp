/*
 * Connects the city to the engine: registers its component types and a generator that turns scene
 * parameters into a model and then into objects under the target.
 */
#include "content/city/city_generator.h"

#include <memory>

#include "content/city/city_detail_switch.h"
#include "content/city/city_info.h"
#include "content/city/city_scene.h"
#include "content/city/fall_catcher.h"
#include "content/city/knock_over.h"
#include "content/city/water_drag.h"
#include "platform/core/engine.h"
#include "platform/core/load_context.h"

namespace busline {

void registerCityContent(bl::Engine& engine) {
  engine.types().add<CityInfo>("CityInfo");
  engine.types().add<CityDetailSwitch>("CityDetailSwitch");
  engine.types().add<FallCatcher>("FallCatcher");
  engine.types().add<WaterDrag>("WaterDrag");
  engine.types().add<KnockOver>("KnockOver");
  engine.types().add<FurnitureSleeper>("FurnitureSleeper");
  engine.templates().addGenerator(
      "city", [](bl::Object& target, const nlohmann::json& params, bl::LoadContext& ctx) {
        std::vector<std::string> errors;
        const CityParams p = parseCityParams(params, errors);
        // Every parameter error is reported before giving up, and the target then gets no city at
        // all.
        for (const std::string& e : errors) ctx.error("city: " + e);
        if (!errors.empty()) return;
        // The model is shared and const, so whatever keeps it after the build can read it but not
        // change it.
        buildCityScene(ctx.engine(), target, std::make_shared<const CityModel>(generateCity(p)));
      });
}

}  // namespace busline
