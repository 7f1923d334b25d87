/*
 * Derives a person's whole appearance from a kind and a seed, and converts kinds to and from their
 * names. lookFor seeds a local generator, rolls shape, hair and colours from the tables here, then
 * lets the kind overwrite the parts its outfit fixes. proportionsOf is a separate step that turns
 * the rolled shape into measurements. Nothing is kept between calls, so results depend on the
 * arguments alone.
 */
#include "content/people/person_look.h"

#include <array>

#include "platform/math/random.h"

namespace busline {

namespace {

// Indexed by the enum's value, so the order must be that of PersonKind. A new kind needs a name
// here and a higher kPersonKinds; a count raised without a name would leave an empty one at the
// end.
constexpr std::array<std::string_view, kPersonKinds> kKindNames = {
    "Passenger", "Worker", "Civilian", "Prisoner", "Policeman", "Soldier", "Gangster"};

constexpr std::array<bl::Color, 5> kSkins = {{{0.96f, 0.80f, 0.66f, 1},
                                              {0.87f, 0.67f, 0.50f, 1},
                                              {0.71f, 0.52f, 0.37f, 1},
                                              {0.52f, 0.36f, 0.25f, 1},
                                              {0.36f, 0.25f, 0.18f, 1}}};
constexpr std::array<bl::Color, 5> kHairs = {{{0.12f, 0.09f, 0.07f, 1},
                                              {0.36f, 0.22f, 0.12f, 1},
                                              {0.80f, 0.62f, 0.32f, 1},
                                              {0.62f, 0.25f, 0.12f, 1},
                                              {0.78f, 0.78f, 0.76f, 1}}};
// The toy-town palette: bright shirts, calmer trousers.
constexpr std::array<bl::Color, 8> kShirts = {{{0.91f, 0.27f, 0.17f, 1},
                                               {0.18f, 0.55f, 0.86f, 1},
                                               {0.99f, 0.78f, 0.16f, 1},
                                               {0.30f, 0.70f, 0.38f, 1},
                                               {0.62f, 0.36f, 0.78f, 1},
                                               {0.96f, 0.55f, 0.66f, 1},
                                               {0.95f, 0.95f, 0.92f, 1},
                                               {0.98f, 0.52f, 0.16f, 1}}};
constexpr std::array<bl::Color, 5> kTrousers = {{{0.16f, 0.22f, 0.38f, 1},
                                                 {0.24f, 0.24f, 0.26f, 1},
                                                 {0.52f, 0.42f, 0.30f, 1},
                                                 {0.30f, 0.42f, 0.62f, 1},
                                                 {0.62f, 0.60f, 0.55f, 1}}};

template <class T, size_t N>
T pickLook(bl::Random& r, const std::array<T, N>& from) {
  // The upper bound of range is exclusive, so the index runs from 0 to N - 1.
  return from[static_cast<size_t>(r.range(0, static_cast<int>(N)))];
}

}  // namespace

std::string_view personKindName(PersonKind kind) {
  return kKindNames[static_cast<size_t>(kind)];
}

std::optional<PersonKind> personKindFromName(std::string_view name) {
  for (size_t i = 0; i < kKindNames.size(); ++i) {
    if (kKindNames[i] == name) return static_cast<PersonKind>(i);
  }
  return std::nullopt;
}

BodyProportions proportionsOf(BodyShape shape) {
  switch (shape) {
    case BodyShape::Slim:
      return {1.80f, 0.38f, 0.20f, 0.095f};
    case BodyShape::Average:
      return {1.74f, 0.44f, 0.24f, 0.11f};
    case BodyShape::Broad:
      return {1.78f, 0.54f, 0.32f, 0.13f};
    case BodyShape::Short:
      return {1.56f, 0.42f, 0.25f, 0.105f};
  }
  // Reached only by a value outside the enum, which gets the struct's default proportions.
  return {};
}

PersonLook lookFor(PersonKind kind, uint32_t seed) {
  // The unsigned product wraps harmlessly and spreads neighbouring seeds far apart; adding the
  // kind gives each kind its own start for the same seed. Seed 0 starts at 1 for a Passenger and
  // at 7 for a Gangster.
  bl::Random r(seed * 2654435761u + static_cast<uint32_t>(kind) + 1);
  PersonLook l;
  l.kind = kind;
  // All six rolls come from one stream and happen before the kind is looked at. Adding, removing
  // or reordering a roll changes the look of existing seeds.
  l.shape = static_cast<BodyShape>(r.range(0, kBodyShapes));
  // Rolls Bald, Short or Long only; a Cap comes solely from the kinds below.
  l.hair = static_cast<HairStyle>(r.range(0, 3));
  l.skin = pickLook(r, kSkins);
  l.hairColor = pickLook(r, kHairs);
  l.shirt = pickLook(r, kShirts);
  l.trousers = pickLook(r, kTrousers);
  l.shoes = {0.14f, 0.12f, 0.11f, 1};
  switch (kind) {
    case PersonKind::Passenger:
    case PersonKind::Civilian:
      break;
    case PersonKind::Worker:
      l.shirt = {0.99f, 0.55f, 0.08f, 1};  // high-visibility orange
      l.trousers = {0.20f, 0.30f, 0.52f, 1};
      l.hair = HairStyle::Cap;
      l.hairColor = {0.99f, 0.84f, 0.10f, 1};  // hard hat
      break;
    case PersonKind::Prisoner:
      l.shirt = {0.98f, 0.48f, 0.10f, 1};
      // Copies the shirt set just above, so the two lines must stay in this order.
      l.trousers = l.shirt;
      l.hair = HairStyle::Bald;
      break;
    case PersonKind::Policeman:
      l.shirt = {0.16f, 0.24f, 0.48f, 1};
      l.trousers = {0.10f, 0.13f, 0.24f, 1};
      l.hair = HairStyle::Cap;
      l.hairColor = {0.08f, 0.10f, 0.20f, 1};
      l.hatOfTheKind = true;
      break;
    case PersonKind::Soldier:
      l.shirt = {0.36f, 0.42f, 0.24f, 1};
      l.trousers = {0.30f, 0.34f, 0.20f, 1};
      l.shoes = {0.22f, 0.18f, 0.12f, 1};
      l.hair = HairStyle::Cap;
      l.hairColor = {0.28f, 0.33f, 0.18f, 1};  // helmet
      l.hatOfTheKind = true;
      break;
    case PersonKind::Gangster:
      l.shirt = {0.12f, 0.12f, 0.14f, 1};
      l.trousers = {0.10f, 0.10f, 0.11f, 1};
      l.hair = HairStyle::Short;
      break;
  }
  return l;
}

}  // namespace busline
