#pragma once
// Which contacts of the player's bus end a level, as plain functions so that the
// detection, the level content checks and the tests share one rule.
//
// Harmless by tag or root: "City" (ground, roads, buildings), "RoughRoad" (cobbles),
// "CarIgnoreObjects", "TrafficLight" and anything under the traffic root "AI". Trigger volumes are
// harmless unless their name names a hazard the detection knows ("Water",
// "Civilian", "Prisoner"); checkpoints ("CheckPoint") award stars and gangsters
// die. So spots, gates, activation and check-in volumes and traffic nodes never
// fail a level, whoever adds them (docs/crash_rules.md).
#include <string>
#include <string_view>

#include "content/city/city_names.h"
#include "platform/math/quat.h"

namespace bl {
class Collider;
class Object;
}  // namespace bl

namespace busline {

// The tags come with the city's names (city_names.h); kHarmlessTag is "CarIgnoreObjects".
inline constexpr const char* kTrafficRootName = "AI";

inline constexpr const char* kReasonCrashed = "Bus crashed";
inline constexpr const char* kReasonAnimal = "You killed an Animal";
inline constexpr const char* kReasonSoldier = "You killed the Soldier";
inline constexpr const char* kReasonCivilian = "You killed the Civilian";
inline constexpr const char* kReasonPrisoner = "You ran over the Prisoner";

// Tilt limits of a bus leaning on a building: about 31.3 degrees sideways and
// 34.9 degrees fore and aft (the half-angles of quaternion components 0.27 and 0.3).
inline constexpr float kSideTiltLimit = 31.32f;  // degrees, roll
inline constexpr float kEndTiltLimit = 34.92f;   // degrees, pitch

// The angle between the body's up axis and world up is past the limit for the
// direction it leans in. Independent of the heading and of the quaternion's sign.
bool isTippedOver(bl::Quat rotation);
// Degrees between the body's up axis and world up.
float tiltDegrees(bl::Quat rotation);

// Excluded by tag or by the traffic root: never fails a level.
bool isHarmlessObject(const bl::Object& other);

// What entering this trigger volume (or this collider entering the bus's
// trigger) does to the level.
enum class TriggerEffect { None, Star, KillGangster, Fail };
TriggerEffect triggerEffectOf(const bl::Collider& collider);

// The reason a failing trigger writes: "Water" and unnamed solids give "Bus crashed".
std::string triggerReasonOf(const bl::Object& other);

bool nameHas(const bl::Object& o, std::string_view part);

}  // namespace busline
