#pragma once
// The hazards a level file names, built into the level's own child: the bomb
// on the bomb bridge, the police back-up with its cars and officers, the
// gangsters of the alley, civilians and farm animals crossing the route,
// prisoners and policemen boarding at the pick-up, the soldiers of the
// military checkpoint.
namespace bl {
class Engine;
class LoadContext;
class Object;
}  // namespace bl

namespace busline {

struct CityModel;
struct LevelFile;

void buildLevelHazards(bl::Engine& engine, bl::Object& level, const LevelFile& file, const CityModel& city,
                       bl::LoadContext& ctx);

}  // namespace busline
