#pragma once
// What a generated person looks like: one of a few body shapes, clothes and
// hair colours, and the kind, which decides the outfit and the object's name
// (the game tells prisoners, policemen, soldiers and gangsters apart by name).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/color.h"

namespace busline {

enum class PersonKind { Passenger, Worker, Civilian, Prisoner, Policeman, Soldier, Gangster };
enum class BodyShape { Slim, Average, Broad, Short };
enum class HairStyle { Bald, Short, Long, Cap };

inline constexpr int kPersonKinds = 7;
inline constexpr int kBodyShapes = 4;

std::string_view personKindName(PersonKind kind);  // "Passenger", "Prisoner", ...
std::optional<PersonKind> personKindFromName(std::string_view name);

struct BodyProportions {
  float height = 1.75f;     // m, feet to crown
  float shoulders = 0.44f;  // m across
  float girth = 0.24f;      // m, front to back
  float limb = 0.11f;       // m, thickness of arms and legs
};
BodyProportions proportionsOf(BodyShape shape);

struct PersonLook {
  PersonKind kind = PersonKind::Passenger;
  BodyShape shape = BodyShape::Average;
  HairStyle hair = HairStyle::Short;
  bl::Color skin{};
  bl::Color hairColor{};
  bl::Color shirt{};
  bl::Color trousers{};
  bl::Color shoes{};
  bool hatOfTheKind = false;  // a cap or helmet that the kind wears (police, soldier)
};

// Deterministic for a kind and seed; outfits of uniformed kinds are fixed, the rest varied.
PersonLook lookFor(PersonKind kind, uint32_t seed);

}  // namespace busline
