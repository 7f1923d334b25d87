/*
 * Turns one set of parameters into a complete town held as plain data, and reduces such a town to
 * a single number for comparison. Generation runs as a chain: streets, lanes, junctions and blocks
 * come first, then destinations, landmarks, buildings and scenery fill them, and traffic, camera
 * paths, labels and extents are derived last. Later steps read what earlier ones stored in the
 * model, so the order of the calls is part of the result. Random stages each take their own
 * generator from the seed. The fingerprint walks the finished model in a fixed order, so equal
 * towns give equal values.
 */
#include "content/city/city_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "content/city/city_random.h"

namespace busline {

using bl::Vec2;
using bl::Vec3;

namespace {

// Each value is mixed into the seed for its stage's generator, so renumbering a stage or inserting
// one before others changes the content those stages produce for every seed.
enum Stage : uint64_t { kStreets = 1, kJunctions, kBlocks, kDestinations, kLandmarks, kBuildings, kScenery };

// Map positions are flat: their y becomes the world's z, and height takes the world's y.
Vec3 onGround(Vec2 p, float height) {
  return {p.x, height, p.y};
}

// Reads destinations, buildings and landmarks, so it can run only once those lists are filled.
std::vector<CameraPath> cameraPathsFor(const CityModel& m) {
  std::vector<CameraPath> paths;
  const float g = m.layout.grid.gridHalf;
  std::vector<Vec3> ring;
  constexpr int kFlyoverMarkers = 12;
  for (int k = 0; k < kFlyoverMarkers; ++k) {
    const float a = static_cast<float>(k) * 360.0f / kFlyoverMarkers;
    const Vec2 p = headingVector(a) * (0.75f * g);
    // The height makes three waves round the ring: markers at 0, 30, 60 and 90 degrees stand at
    // 110, 140, 110 and 80 m.
    ring.push_back(onGround(p, 110.0f + 30.0f * std::sin(3 * a * bl::kDeg2Rad)));
  }
  paths.push_back(lookingPath("Flyover", ring, {0, 0, 0}, 40, true));

  for (const BridgeDeck& b : m.landmarks.bridges) {
    if (!b.bomb) continue;
    const Vec3 c = onGround(b.deck.center, 0);
    // The offsets are along the world's axes, so the four camera positions do not turn with the
    // deck's heading.
    paths.push_back(lookingPath(
        "Bomb Bridge",
        {c + Vec3{-140, 55, -70}, c + Vec3{-80, 30, -40}, c + Vec3{-40, 14, -14}, c + Vec3{-22, 7, 18}}, c, 8,
        false));
  }
  // Builds a descending run-in to a bay: the markers lie 80, 40 and 18 m back along the bay's
  // heading, shifted sideways by 20, 12 and 8 m, at heights of 45, 20 and 8 m.
  auto approach = [&](const std::string& name, const Bay& bay, Vec2 look, float lookHeight) {
    const Vec2 d = headingVector(bay.area.heading), r = rightOf(d);
    const Vec2 b = bay.area.center;
    paths.push_back(
        lookingPath(name,
                    {onGround(b - d * 80.0f - r * 20.0f, 45), onGround(b - d * 40.0f - r * 12.0f, 20),
                     onGround(b - d * 18.0f - r * 8.0f, 8)},
                    onGround(look, lookHeight), 6, false));
  };
  for (const Destination& d : m.destinations) {
    const Building& b = m.buildings[d.building];
    approach(d.name, d.bay, b.footprint.center, b.height * 0.5f);
  }
  approach("Prison", m.landmarks.prison.bay, m.landmarks.prison.gate, 3);
  approach("Farm", m.landmarks.farm.bay, m.landmarks.farm.yard.center, 3);
  return paths;
}

std::vector<MapLabel> labelsFor(const CityModel& m) {
  std::vector<MapLabel> labels;
  const StreetGraph& g = m.graph();
  std::vector<std::string> seen;
  for (const Street& s : g.streets()) {
    // Several streets may share a name; only the first one that has edges is labelled, which keeps
    // repeated names off the map.
    if (s.edges.empty() || std::find(seen.begin(), seen.end(), s.name) != seen.end()) continue;
    seen.push_back(s.name);
    // The label sits on the middle edge of the street: index 2 of five edges, and also index 2 of
    // four.
    const int e = s.edges[s.edges.size() / 2];
    float heading = headingOf(g.direction(e));
    if (heading >= 180) heading -= 180;  // text reads left to right or bottom to top
    labels.push_back({s.name, (g.start(e) + g.end(e)) * 0.5f, heading, MapLabelKind::Street});
  }
  for (const Destination& d : m.destinations) {
    labels.push_back({d.name, m.buildings[d.building].footprint.center, 0, MapLabelKind::Destination});
  }
  for (const Park& p : m.parks)
    labels.push_back({p.name, m.blocks[p.block].rect().center, 0, MapLabelKind::Park});
  const Landmarks& lm = m.landmarks;
  labels.push_back({"Prison", lm.prison.compound.center, 0, MapLabelKind::Landmark});
  labels.push_back({"Checkpoint", lm.checkpoint.center, 0, MapLabelKind::Landmark});
  labels.push_back({"Farm", lm.farm.yard.center, 0, MapLabelKind::Landmark});
  labels.push_back({"River", {0, (lm.river.south + lm.river.north) * 0.5f}, 90, MapLabelKind::Landmark});
  return labels;
}

// Nothing leaves the map: a hedge bank runs round the ground the city stands on
// (in pieces no longer than a chunk, so each is drawn with the ground under it),
// the river ends at it, and the park ponds are railed off.
void closeTheWorld(CityModel& m) {
  constexpr float kPieceLength = 200;  // m
  // This is a reference into the model, so the clamping changes the river that the scene later
  // draws and fills with water.
  River& river = m.landmarks.river;
  river.west = std::max(river.west, m.extentMin.x);
  river.east = std::min(river.east, m.extentMax.x);
  const Vec2 lo = m.extentMin, hi = m.extentMax;
  // The corners go round the rectangle in order, and the modulo below joins the last one back to
  // the first.
  const Vec2 corners[] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  for (int k = 0; k < 4; ++k) {
    const Vec2 a = corners[k], b = corners[(k + 1) % 4];
    // A side of 2300 m gives 11.5, rounded up to 12 pieces of about 192 m. The minimum of one
    // keeps a side of no length from dividing by zero below.
    const int pieces = std::max(1, static_cast<int>(std::ceil(bl::length(b - a) / kPieceLength)));
    for (int p = 0; p < pieces; ++p) {
      // One piece's t1 is computed by the same division as the next piece's t0, so neighbouring
      // pieces meet exactly.
      const float t0 = static_cast<float>(p) / static_cast<float>(pieces),
                  t1 = static_cast<float>(p + 1) / static_cast<float>(pieces);
      m.fences.push_back({a + (b - a) * t0, a + (b - a) * t1, kHedgeHeight, FenceKind::Hedge});
    }
  }
  constexpr float kPondRailGap = 0.6f;     // m between the water's edge and its railing
  constexpr float kPondRailHeight = 1.0f;  // m
  for (const Park& park : m.parks) {
    if (!park.hasPond) continue;
    const auto c = park.pond.grown(kPondRailGap).corners();
    for (int k = 0; k < 4; ++k)
      m.fences.push_back({c[k], c[(k + 1) % 4], kPondRailHeight, FenceKind::Railing});
  }
}

}  // namespace

// Every random stage gets a generator of its own, so changing how one stage draws leaves the
// random numbers of the others alone, though their results can still shift through the data they
// read.
CityModel generateCity(const CityParams& params) {
  CityModel m;
  m.params = params;
  bl::Random streets = stageRandom(params.seed, kStreets);
  m.layout = buildStreetLayout(params, streets);
  // A reference into the model's layout, used to the end of the function, so the layout must not
  // be replaced after this.
  const StreetGraph& g = m.layout.graph;
  m.lanes = LaneNetwork::build(g);
  bl::Random junctions = stageRandom(params.seed, kJunctions);
  m.junctions = buildJunctions(g, m.lanes, junctions);
  bl::Random blocks = stageRandom(params.seed, kBlocks);
  m.blocks = buildBlocks(m.layout, blocks);

  bl::Random destinations = stageRandom(params.seed, kDestinations);
  // Destinations refer to their building by index in m.buildings, so later stages may append to
  // that list but must not reorder it or remove from it.
  DestinationPlan plan = placeDestinations(m.layout, m.lanes, m.blocks, destinations, m.buildings);
  m.destinations = std::move(plan.destinations);
  m.layBys = std::move(plan.layBys);
  // These assignments replace whole lists, so they have to come before any stage that adds props,
  // fences or lay-bys.
  m.props = std::move(plan.props);
  m.fences = std::move(plan.fences);
  std::vector<OrientedRect> keepClear = std::move(plan.keepClear);

  bl::Random landmarks = stageRandom(params.seed, kLandmarks);
  m.landmarks = buildLandmarks(m.layout, m.lanes, m.blocks, landmarks,
                               {m.buildings, m.props, m.fences, m.layBys, keepClear});
  // Signal poles are reserved here so that the scenery stage, which receives keepClear, knows
  // about them; unsignalled junctions have no poles to reserve.
  for (const Junction& j : m.junctions) {
    if (!j.signalled) continue;
    for (const JunctionApproach& a : j.approaches) keepClear.push_back({a.pole, {1.5f, 1.5f}, 0});
  }

  // One generator runs through all the blocks in index order, so a block that draws more numbers
  // shifts the outcome of the blocks after it.
  bl::Random buildings = stageRandom(params.seed, kBuildings);
  std::vector<OrientedRect> openLots;
  for (size_t k = 0; k < m.blocks.size(); ++k) {
    if (m.blocks[k].kind != BlockKind::Buildings) continue;
    fillBlock(m.blocks[k], static_cast<int>(k), plan.lots, params.buildingFill, buildings, m.buildings,
              openLots);
  }

  // The paths a bus sweeps when leaving these bays, together with those round the corners, form
  // the area handed to the scenery stage, so every bay must be known by now.
  std::vector<Bay> bays{m.landmarks.prison.bay, m.landmarks.farm.bay};
  for (const Destination& d : m.destinations) bays.push_back(d.bay);
  std::vector<SweptPath> busPaths = bayExitPaths(m.lanes, bays);
  for (SweptPath& p : cornerPaths(m.lanes)) busPaths.push_back(std::move(p));
  const SweptArea busArea(std::move(busPaths));
  bl::Random scenery = stageRandom(params.seed, kScenery);
  placeScenery(
      {m.layout, m.lanes, m.blocks, openLots, m.layBys, keepClear, m.landmarks, params.treeDensity, busArea},
      scenery, m.props, m.parks);

  m.traffic = TrafficNetwork::build(
      g, m.lanes, {params.nodeSpacing, params.aiPathLength, params.trafficGroupLength, params.aiSpawnPaths});
  m.cameraPaths = cameraPathsFor(m);
  m.mapLabels = labelsFor(m);

  // If the name matches no destination, the start pose keeps its defaults: an empty name and a
  // heading of 0.
  if (const Destination* d = findDestination(m, params.start)) {
    m.start = {d->name, onGround(d->bay.area.center, kRoadHeight), d->bay.area.heading};
  }
  // The bounds begin inside out, so the first node sets both corners whatever its position.
  m.extentMin = {1e9f, 1e9f};
  m.extentMax = {-1e9f, -1e9f};
  for (const StreetNode& n : g.nodes()) {
    m.extentMin = bl::min(m.extentMin, n.position);
    m.extentMax = bl::max(m.extentMax, n.position);
  }
  m.extentMin = bl::min(m.extentMin, m.landmarks.farm.pasture.center - m.landmarks.farm.pasture.halfSize);
  // A margin of open ground on every side: a lowest x of -940 becomes -1090.
  m.extentMin -= Vec2{150, 150};
  m.extentMax += Vec2{150, 150};
  // Has to come last, because it needs the final extents for the hedge and the finished parks for
  // the pond railings.
  closeTheWorld(m);
  return m;
}

// Compares names exactly and returns the first match. The pointer leads into the city's own list,
// so it lasts only as long as that list is neither changed nor destroyed.
const Destination* findDestination(const CityModel& city, std::string_view name) {
  for (const Destination& d : city.destinations) {
    if (d.name == name) return &d;
  }
  return nullptr;
}

namespace {

// A 64-bit FNV-1a hash: each byte is XORed in before the multiplication, so the order of the bytes
// matters as well as their values.
class Hasher {
 public:
  void bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t k = 0; k < n; ++k) {
      h_ ^= p[k];
      h_ *= 0x100000001b3ull;
    }
  }
  // Every number is widened to eight bytes and hashed as it lies in memory, so the result depends
  // on the machine's byte order.
  void integer(int64_t v) { bytes(&v, sizeof v); }
  // Rounding to thousandths hides tiny floating-point differences: 12.3456 is hashed as 12346.
  void real(float v) { integer(std::llround(static_cast<double>(v) * 1000.0)); }
  void vec(Vec2 v) { real(v.x), real(v.y); }
  void vec(Vec3 v) { real(v.x), real(v.y), real(v.z); }
  // The length goes in first, so that "ab" followed by "c" does not hash like "a" followed by
  // "bc".
  void text(const std::string& s) {
    integer(static_cast<int64_t>(s.size()));
    bytes(s.data(), s.size());
  }
  void rect(const OrientedRect& r) { vec(r.center), vec(r.halfSize), real(r.heading); }
  void color(bl::Color c) { real(c.r), real(c.g), real(c.b), real(c.a); }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace

// Adding, dropping or reordering a field here changes the value for every city, so stored values
// would need renewing. Lanes and extents are not hashed themselves; changes in them show only
// through what is derived from them, such as traffic nodes or the hedge.
uint64_t contentHash(const CityModel& m) {
  Hasher h;
  const StreetGraph& g = m.graph();
  for (const StreetNode& n : g.nodes()) h.vec(n.position);
  for (const StreetEdge& e : g.edges()) {
    h.integer(e.a), h.integer(e.b), h.integer(static_cast<int>(e.kind)), h.integer(e.street);
    // Packs three flags into one number without overlap: a cobbled bridge gives 1 + 4 = 5.
    h.integer(e.bridge + 2 * e.bombBridge + 4 * e.cobbled);
  }
  for (const Street& s : g.streets()) h.text(s.name);
  for (const Junction& j : m.junctions) {
    h.integer(j.node), h.integer(j.signalled);
    for (const JunctionApproach& a : j.approaches)
      h.vec(a.stopLineCenter), h.vec(a.pole), h.vec(a.trigger.center);
  }
  for (const Block& b : m.blocks)
    h.vec(b.min), h.vec(b.max), h.integer(static_cast<int>(b.kind)), h.text(b.name);
  for (const Building& b : m.buildings) {
    h.text(b.name), h.rect(b.footprint), h.real(b.height), h.real(b.roofHeight),
        h.integer(static_cast<int>(b.style));
    h.color(b.wall), h.color(b.roof);
  }
  for (const Destination& d : m.destinations) {
    h.text(d.name), h.rect(d.lot), h.rect(d.bay.area), h.integer(d.bay.accessLane), h.vec(d.stop.shelter);
    h.vec(d.stop.waitPoint), h.rect(d.fuelBay.area);
  }
  for (const LayBy& l : m.layBys)
    h.integer(l.edge), h.integer(l.side), h.real(l.from), h.real(l.to), h.real(l.depth);
  for (const Prop& p : m.props)
    h.integer(static_cast<int>(p.kind)), h.vec(p.position), h.real(p.heading), h.real(p.scale);
  for (const Fence& f : m.fences)
    h.vec(f.a), h.vec(f.b), h.real(f.height), h.integer(static_cast<int>(f.kind));
  for (const Park& p : m.parks) {
    h.integer(p.block), h.integer(p.hasPond), h.rect(p.pond);
    for (const auto& s : p.paths) h.vec(s[0]), h.vec(s[1]);
  }
  const Landmarks& lm = m.landmarks;
  h.real(lm.river.south), h.real(lm.river.north);
  for (const BridgeDeck& b : lm.bridges) {
    h.text(b.name), h.rect(b.deck);
    for (const OrientedRect& p : b.pieces) h.rect(p);
  }
  h.rect(lm.prison.compound), h.rect(lm.prison.bay.area), h.vec(lm.checkpoint.center),
      h.rect(lm.farm.bay.area);
  for (const Animal& a : lm.farm.animals) h.vec(a.position), h.real(a.heading);
  for (Vec2 p : lm.alley.gangsterSpots) h.vec(p);
  for (const TrafficNode& n : m.traffic.nodes()) {
    h.vec(n.position), h.real(n.heading), h.integer(n.next);
    for (int b : n.branches) h.integer(b);
  }
  for (const AiNodePath& p : m.traffic.aiPaths()) {
    h.text(p.name);
    for (int n : p.nodes) h.integer(n);
  }
  for (const NodePath& p : m.traffic.nodePaths()) {
    h.text(p.name), h.integer(p.entryNext);
    for (const NodePathLane& l : p.lanes) {
      // A group counts by its size and first entry alone, and front() requires that no group is
      // empty.
      for (const auto& group : l.groups)
        h.integer(static_cast<int64_t>(group.size())), h.integer(group.front());
    }
  }
  for (const CameraPath& c : m.cameraPaths) {
    h.text(c.name);
    for (const CameraMarker& k : c.markers) h.vec(k.position);
  }
  for (const MapLabel& l : m.mapLabels) h.text(l.text), h.vec(l.position);
  h.vec(m.start.position), h.real(m.start.heading);
  return h.value();
}

}  // namespace busline
