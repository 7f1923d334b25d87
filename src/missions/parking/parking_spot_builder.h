#pragma once
// The level builder's parking bay: turns the level's last spot marker
// ("Spots/parking <destination>") into the destination bay. The first spot of
// a level waits for the end of the checkpoint route; a later one is switched
// on by the spot before it.
namespace bl {
class Engine;
class Object;
}  // namespace bl

namespace busline {

struct CityModel;
struct LevelFile;

void buildParkingSpot(bl::Engine& engine, bl::Object& level, const LevelFile& file, const CityModel& city);

}  // namespace busline
