#pragma once
// The plain records the city is made of, beside the streets: buildings, props,
// fences, bays and bus stops. Positions are plan positions (see city_geometry.h).
#include <string>

#include "content/city/city_geometry.h"
#include "platform/math/color.h"

namespace busline {

enum class BuildingStyle { Flat, Pitched, Tower, Hall, Scaffold };

struct Building {
  std::string name;        // contains "building", so a bump into it reads as one
  OrientedRect footprint;  // heading: the way the front faces
  float height = 0;        // m, top of the walls above the lot
  float roofHeight = 0;    // m, pitched roof or roof box above the walls
  BuildingStyle style = BuildingStyle::Flat;
  bl::Color wall, roof, trim;
  int block = -1;
  int destination = -1;  // index into the city's destinations, or -1
};

enum class PropKind {
  Tree,
  Pine,
  Bush,
  Lamp,
  Bench,
  Bin,
  Hydrant,
  BusShelter,
  FuelPump,
  Dumpster,
  Crate,
  Barrel,
  Sandbags,
  GuardBooth,
  Barrier,
  Watchtower,
  Crane,
  HayBale,
  Cone,
  Flagpole,
  Silo,
};
inline constexpr int kPropKindCount = 21;
const char* propKindName(PropKind kind);
// Trees and the big structures stop the bus without failing a level; the small
// street furniture is harmless to drive into.
bool propIsSolidScenery(PropKind kind);
// Trees up to this scale are young street trees, light enough for a bus to knock over.
inline constexpr float kSmallTreeScale = 1.0f;
// Half the plan size of the prop's base (m): x across its heading, y along it.
bl::Vec2 propHalfSize(PropKind kind);

struct Prop {
  PropKind kind = PropKind::Tree;
  bl::Vec2 position;
  float heading = 0;  // deg
  float scale = 1;
};

// A hedge bank rings the whole map: the world's edge, too tall and thick to drive through.
enum class FenceKind { Wall, Fence, Railing, Hedge };
inline constexpr float kHedgeThickness = 2.4f;  // m
inline constexpr float kHedgeHeight = 2.6f;     // m

struct Fence {
  bl::Vec2 a, b;
  float height = 1;  // m
  FenceKind kind = FenceKind::Fence;
};

// Where a bus stops: long enough for the longest bus with room to pull in and out.
inline constexpr float kBusLength = 13.0f;  // m
inline constexpr float kBusWidth = 2.6f;    // m
inline constexpr float kBayLength = 18.0f;  // m
inline constexpr float kBayWidth = 4.0f;    // m

struct Bay {
  OrientedRect area;     // heading: the way a bus standing in it faces
  int accessLane = -1;   // the kerb lane the bay opens onto
  bl::Vec2 accessPoint;  // on that lane, beside the bay
};

struct BusStop {
  bl::Vec2 shelter;
  float heading = 0;   // deg, the way the shelter's open side faces
  bl::Vec2 waitPoint;  // where passengers stand
};

// A stretch of kerb pulled back to road level, for a bay or a forecourt.
struct LayBy {
  int edge = -1;
  int side = 1;            // +1: right of the edge's direction, -1: left
  float from = 0, to = 0;  // m along the edge from its start
  float depth = 0;         // m beyond the carriageway's edge
};

enum class AnimalKind { Cow, Sheep };

struct Animal {
  AnimalKind kind = AnimalKind::Cow;
  bl::Vec2 position;
  float heading = 0;
};

}  // namespace busline
