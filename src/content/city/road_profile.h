#pragma once
// Cross-sections of the city's kinds of road. Traffic keeps to the right;
// lane 0 is the kerb lane, the highest lane the one next to the centre line.

namespace busline {

enum class RoadKind { Street, Avenue, Ring, Alley, Country };

struct RoadProfile {
  int lanesPerDirection = 1;
  float laneWidth = 3.5f;  // m
  float median = 0;        // m, strip between the two directions
  float sidewalk = 0;      // m, raised walk on each side, behind a kerb
  float verge = 0;         // m, flat shoulder on each side where there is no sidewalk

  float carriageHalfWidth() const { return median * 0.5f + lanesPerDirection * laneWidth; }
  float corridorHalfWidth() const { return carriageHalfWidth() + sidewalk + verge; }
  // Distance of a lane's centre line to the right of the road's centre line.
  float laneOffset(int lane) const { return median * 0.5f + (lanesPerDirection - lane - 0.5f) * laneWidth; }
};

const RoadProfile& roadProfile(RoadKind kind);
const char* roadKindName(RoadKind kind);

inline constexpr float kRoadHeight = 0.0f;       // m, top of the carriageway
inline constexpr float kSidewalkHeight = 0.15f;  // m, top of kerbs, sidewalks and lots
// Open ground lies well below the road, so the two never fight for depth far away;
// verges slope down to it.
inline constexpr float kGrassHeight = -0.15f;  // m

}  // namespace busline
