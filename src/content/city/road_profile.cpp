/*
 * Fixed lookup tables from a kind of road to its cross-section and its display name.
 */
#include "content/city/road_profile.h"

namespace busline {

// Values are in field order: lanes, lane width, median, sidewalk, verge. An avenue's carriage
// half-width is thus 1 + 2 * 3.5 = 8 m, and its corridor 13 m. The tables are static, so the
// returned reference stays valid.
const RoadProfile& roadProfile(RoadKind kind) {
  static constexpr RoadProfile kStreet{1, 3.5f, 0.0f, 4.0f, 0.0f};
  static constexpr RoadProfile kAvenue{2, 3.5f, 2.0f, 5.0f, 0.0f};
  static constexpr RoadProfile kRing{2, 3.75f, 2.0f, 0.0f, 3.0f};
  static constexpr RoadProfile kAlley{1, 3.0f, 0.0f, 0.0f, 1.5f};
  static constexpr RoadProfile kCountry{1, 3.25f, 0.0f, 0.0f, 2.0f};
  switch (kind) {
    case RoadKind::Avenue:
      return kAvenue;
    case RoadKind::Ring:
      return kRing;
    case RoadKind::Alley:
      return kAlley;
    case RoadKind::Country:
      return kCountry;
    case RoadKind::Street:
      break;
  }
  // Street lands here, as would a value outside the enum.
  return kStreet;
}

const char* roadKindName(RoadKind kind) {
  switch (kind) {
    case RoadKind::Avenue:
      return "avenue";
    case RoadKind::Ring:
      return "ring road";
    case RoadKind::Alley:
      return "alley";
    case RoadKind::Country:
      return "country road";
    case RoadKind::Street:
      break;
  }
  return "street";
}

}  // namespace busline
