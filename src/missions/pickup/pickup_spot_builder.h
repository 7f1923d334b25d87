#pragma once
// Lays out a pick-up bay under its level's spot object (which stands in the
// bay's middle, facing the bay's way): the spot group with the trigger
// volume, "UI Spot", "Arrow" and "RepositionPoint"; the waiting passengers
// in a double file leading to where the bus door will be; a check-in volume
// at the door; and, on the level beside "Spots", its camera "<spot> Camera". HUD parts are found on the level
// scene's canvas ("/Canvas/HUD", "/Canvas/SpotSigns/...", "/Canvas/ObjectiveDialog").
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/people/person_look.h"
#include "platform/math/vec.h"

namespace bl {
class Engine;
class LoadContext;
class Object;
}  // namespace bl

namespace busline {

struct LevelFile;

struct PickupSpotPlan {
  std::string objText;                      // announced once the passengers are in
  int passengers = 0;                       // waiting at the stop, 0 to 40
  PersonKind kind = PersonKind::Passenger;  // who they are: workers at the construction site
  bool directionTest = false;
  bool waitsForRoute = false;         // the first spot: enabled by the checkpoint route's end
  std::string nextSpot;               // the level's next spot, a sibling of the spot object; empty: none
  bl::Vec2 bayHalfSize{1.75f, 7.5f};  // m: across and along the bay
  uint32_t seed = 1;                  // picks the passengers' looks
};

PickupSpotPlan pickupPlanFor(const LevelFile& file, size_t spotIndex, bl::Vec2 bayHalfSize);

void buildPickupSpot(bl::Engine& engine, bl::Object& spot, const PickupSpotPlan& plan, bl::LoadContext& ctx);

}  // namespace busline
