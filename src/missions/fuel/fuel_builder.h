#pragma once
// The level builder's fuel: for a level with the "fuel" gauge, a "Fuel" child
// with the gauge that empties over time and refills at the level's fuel bays
// (FuelScript) or, with no fuel bay on the way, the one that empties while the
// bus is driven (VehicleFuelScript, a tank of the level's time threshold); and
// each fuel spot marker ("Spots/fuel <destination>") made into the bay at its
// destination's pumps. The heads-up parts are the scene's
// "Canvas/HUD/Gauges/FuelGauge" and "Canvas/SpotSigns".
namespace bl {
class Engine;
class LoadContext;
class Object;
}  // namespace bl

namespace busline {

struct CityModel;
struct LevelFile;

void buildLevelFuel(bl::Engine& engine, bl::Object& level, const LevelFile& file, const CityModel& city,
                    bl::LoadContext& ctx);

}  // namespace busline
