#pragma once
// Builds a low-poly person on the walk rig into an object: feet at the
// origin, facing +z. Children "Body" (torso, head and hair), "LeftLeg",
// "RightLeg" (pivots at the hips), "LeftArm" and "RightArm" (pivots at the
// shoulders), which the walk clip swings; an animator on the person's
// controller ("Walk", "Dead"); a kinematic body with a trigger capsule, so
// that volumes notice the person and the person never shoves a vehicle.
#include <cstdint>

#include "content/people/person_look.h"

namespace bl {
class Engine;
class Object;
}  // namespace bl

namespace busline {

void buildPerson(bl::Engine& engine, bl::Object& root, const PersonLook& look);

// A person of this kind as a new inactive object named "<Kind><n>" (for example "Prisoner3"), under `parent`.
bl::Object* makePerson(bl::Engine& engine, PersonKind kind, uint32_t seed, bl::Object* parent);

// The "person" generator ({"kind": "Passenger", "seed": 4}) and the templates
// "People/<Kind>1".."People/<Kind>8".
void registerPeopleContent(bl::Engine& engine);

}  // namespace busline
