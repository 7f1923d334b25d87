#pragma once
// Pieces of a bay's group object (the level's "Spots/<kind> <destination>",
// posed at the bay's centre facing the way the bus parks):
// - SpotGroupScript passes "EnableParkingSpot", sent to the group at the end
//   of the route, on to the bay's trigger volume, its child "Spot"; and, as a
//   developer and test aid, "PlaceBusInBay" sets the bus down in the bay.
// - ParkingDropOff tells the level start whether passengers get off at the end.
// - buildBayParts makes the children every bay has.
#include <string>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"

namespace bl {
class Engine;
class Object;
}  // namespace bl

namespace busline {

class SpotGroupScript : public bl::Component {
 public:
  static constexpr float kSetDownHeight = 0.3f;  // m above the bay: the wheels settle onto it

  void EnableParkingSpot();
  // Puts the bus onto the bay's "RepositionPoint", turned by `turnDegrees` (180: backwards), standing still.
  // It drives on from there as it was: the bay sees its wheels come in as if it had driven in.
  void PlaceBusInBay(int turnDegrees);

  static void describe(bl::TypeBuilder<SpotGroupScript>& t);
};

class ParkingDropOff : public bl::Component {
 public:
  int passengers = 0;  // who leave the bus at this destination
  std::string levelManagerName = "Level Manager";

  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<ParkingDropOff>& t);
};

struct BayPlace {
  bl::Vec3 center;    // m, on the road
  float heading = 0;  // deg, the way a bus parked in it faces
  bl::Vec2 halfSize;  // m, across and along the heading
};

inline constexpr float kBayVolumeHeight = 3;  // m of the trigger volume above the road

// Poses `group` on the bay and gives it "Spot" (the trigger volume, turned to face out of the bay, which is
// the way the direction test wants it), "UI Spot" (the map marker), "Arrow" and "RepositionPoint". Returns
// "Spot", for the bay's component.
bl::Object* buildBayParts(bl::Engine& engine, bl::Object& group, const BayPlace& place);

}  // namespace busline
