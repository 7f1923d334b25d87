/*
 * Answers fixed questions about a kind of prop: what it is called, how large its base is and
 * whether it counts as solid scenery. The answers are stateless switches that depend on the kind
 * alone, so a new kind has to be considered in each of them.
 */
#include "content/city/city_content.h"

namespace busline {

const char* propKindName(PropKind kind) {
  switch (kind) {
    case PropKind::Tree:
      return "Tree";
    case PropKind::Pine:
      return "Pine";
    case PropKind::Bush:
      return "Bush";
    case PropKind::Lamp:
      return "Street Lamp";
    case PropKind::Bench:
      return "Bench";
    case PropKind::Bin:
      return "Bin";
    case PropKind::Hydrant:
      return "Hydrant";
    case PropKind::BusShelter:
      return "Bus Shelter";
    case PropKind::FuelPump:
      return "Fuel Pump";
    case PropKind::Dumpster:
      return "Dumpster";
    case PropKind::Crate:
      return "Crate";
    case PropKind::Barrel:
      return "Barrel";
    case PropKind::Sandbags:
      return "Sandbags";
    case PropKind::GuardBooth:
      return "Guard Booth";
    case PropKind::Barrier:
      return "Barrier";
    case PropKind::Watchtower:
      return "Watchtower";
    case PropKind::Crane:
      return "Crane";
    case PropKind::HayBale:
      return "Hay Bale";
    case PropKind::Cone:
      return "Cone";
    case PropKind::Flagpole:
      return "Flagpole";
    case PropKind::Silo:
      return "Silo";
  }
  // Reached only by a value outside the enum, since every kind has a case above; leaving out a
  // default lets compilers warn about a forgotten one.
  return "Prop";
}

// These are half sizes before Prop::scale, which the function never sees: a bench is 1.8 m across
// its heading and 0.6 m along it.
bl::Vec2 propHalfSize(PropKind kind) {
  switch (kind) {
    case PropKind::Tree:
    case PropKind::Pine:
      return {0.4f, 0.4f};
    case PropKind::Bush:
      return {0.8f, 0.8f};
    case PropKind::Lamp:
      return {0.15f, 0.15f};
    case PropKind::Bench:
      return {0.9f, 0.3f};
    case PropKind::Bin:
      return {0.3f, 0.3f};
    case PropKind::Hydrant:
      return {0.2f, 0.2f};
    case PropKind::BusShelter:
      return {1.8f, 0.8f};
    case PropKind::FuelPump:
      return {0.5f, 0.3f};
    case PropKind::Dumpster:
      return {0.9f, 0.6f};
    case PropKind::Crate:
      return {0.5f, 0.5f};
    case PropKind::Barrel:
      return {0.35f, 0.35f};
    case PropKind::Sandbags:
      return {1.5f, 0.4f};
    case PropKind::GuardBooth:
      return {1.2f, 1.2f};
    case PropKind::Barrier:
      return {0.15f, 0.15f};
    case PropKind::Watchtower:
      return {1.5f, 1.5f};
    case PropKind::Crane:
      return {1.5f, 1.5f};
    case PropKind::HayBale:
      return {0.6f, 0.6f};
    case PropKind::Cone:
      return {0.2f, 0.2f};
    case PropKind::Flagpole:
      return {0.1f, 0.1f};
    case PropKind::Silo:
      return {3.0f, 3.0f};
  }
  return {0.5f, 0.5f};
}

// Unlike the switches above this one has a default, so a new kind counts as harmless furniture
// until it is listed here.
bool propIsSolidScenery(PropKind kind) {
  switch (kind) {
    case PropKind::Tree:
    case PropKind::Pine:
    case PropKind::GuardBooth:
    case PropKind::Watchtower:
    case PropKind::Crane:
    case PropKind::Silo:
      return true;
    default:
      return false;
  }
}

}  // namespace busline
