/*
 * Names the colours the city's meshes are painted with, as compile-time constants of red, green,
 * blue and alpha. Mesh code sets one on a builder before adding shapes, so surfaces of different
 * colours can share one material and one mesh. Being inline, each constant is a single object
 * however many sources include it.
 */
#pragma once
// The town's colours: a bright daytime toy-town palette, drawn through vertex colours.
// Lit flat ground takes ambient plus sun at about 1.5 times its colour, so the pale
// surfaces (paving, lots, kerbs) stay near 0.6 to keep their texture on screen.
#include "platform/math/color.h"

namespace busline::palette {

inline constexpr bl::Color kAsphalt{0.28f, 0.29f, 0.32f, 1};
inline constexpr bl::Color kCobbles{0.56f, 0.47f, 0.40f, 1};
// With the factor of 1.5 given above, 0.60 comes out at about 0.90, still below full brightness; a
// value of 0.80 would reach 1.2 and lose its detail.
inline constexpr bl::Color kSidewalk{0.60f, 0.59f, 0.56f, 1};
inline constexpr bl::Color kKerb{0.50f, 0.50f, 0.49f, 1};
inline constexpr bl::Color kGrass{0.47f, 0.72f, 0.36f, 1};
inline constexpr bl::Color kParkGrass{0.40f, 0.74f, 0.38f, 1};
inline constexpr bl::Color kPath{0.70f, 0.63f, 0.49f, 1};
inline constexpr bl::Color kLot{0.58f, 0.56f, 0.53f, 1};
inline constexpr bl::Color kLawn{0.56f, 0.76f, 0.42f, 1};
inline constexpr bl::Color kYard{0.52f, 0.50f, 0.48f, 1};
inline constexpr bl::Color kFarmYard{0.74f, 0.64f, 0.46f, 1};
inline constexpr bl::Color kMarkingWhite{0.95f, 0.95f, 0.92f, 1};
inline constexpr bl::Color kMarkingYellow{0.98f, 0.80f, 0.22f, 1};
inline constexpr bl::Color kVerge{0.66f, 0.62f, 0.50f, 1};
inline constexpr bl::Color kMedian{0.50f, 0.68f, 0.40f, 1};
inline constexpr bl::Color kRiverWall{0.62f, 0.60f, 0.56f, 1};
inline constexpr bl::Color kRiverBed{0.14f, 0.30f, 0.36f, 1};
// The one colour here with an alpha below 1.
inline constexpr bl::Color kWater{0.20f, 0.50f, 0.85f, 0.88f};
// The bomb bridge's piers, loose pieces and broken twin all use this, so they change together and
// keep matching.
inline constexpr bl::Color kBridge{0.62f, 0.59f, 0.54f, 1};
inline constexpr bl::Color kRailing{0.85f, 0.85f, 0.88f, 1};
inline constexpr bl::Color kWindow{0.36f, 0.52f, 0.68f, 1};
inline constexpr bl::Color kDoor{0.35f, 0.25f, 0.20f, 1};
inline constexpr bl::Color kTrunk{0.45f, 0.32f, 0.22f, 1};
inline constexpr bl::Color kLeaves{0.30f, 0.62f, 0.28f, 1};
inline constexpr bl::Color kPine{0.18f, 0.46f, 0.30f, 1};
inline constexpr bl::Color kHedge{0.22f, 0.42f, 0.22f, 1};
inline constexpr bl::Color kMetal{0.45f, 0.47f, 0.50f, 1};
inline constexpr bl::Color kDarkMetal{0.22f, 0.23f, 0.25f, 1};
inline constexpr bl::Color kWood{0.62f, 0.44f, 0.28f, 1};
inline constexpr bl::Color kConcrete{0.70f, 0.69f, 0.66f, 1};
inline constexpr bl::Color kFence{0.90f, 0.88f, 0.82f, 1};
inline constexpr bl::Color kHay{0.90f, 0.76f, 0.38f, 1};
inline constexpr bl::Color kArmy{0.42f, 0.46f, 0.30f, 1};
inline constexpr bl::Color kSand{0.76f, 0.68f, 0.50f, 1};
inline constexpr bl::Color kBrightRed{0.88f, 0.22f, 0.18f, 1};
inline constexpr bl::Color kShelterGlass{0.65f, 0.82f, 0.90f, 1};

}  // namespace busline::palette
