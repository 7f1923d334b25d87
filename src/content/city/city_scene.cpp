/*
 * Turns the finished city data into engine objects: chunked meshes, static colliders, signals,
 * water, the bomb bridge and named markers. Buildings, props, fences and poles queue drawing jobs
 * by chunk while their colliders are made at once; the jobs then run chunk by chunk, and each
 * chunk's renderers go to a switch that chooses detail by distance. Landmarks, destinations and
 * camera paths become mostly empty objects that mark a place. Everything is built under an
 * inactive root, and the model is handed over to a component on that root at the end.
 */
#include "content/city/city_scene.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "content/city/city_chunks.h"
#include "content/city/city_detail_switch.h"
#include "content/city/city_info.h"
#include "content/city/city_materials.h"
#include "content/city/city_mesh_parts.h"
#include "content/city/city_names.h"
#include "content/city/city_palette.h"
#include "content/city/city_surface.h"
#include "content/city/city_traffic_scene.h"
#include "content/city/cobble_texture.h"
#include "content/city/crown_occluders.h"
#include "content/city/fall_catcher.h"
#include "content/city/knock_over.h"
#include "content/city/street_index.h"
#include "content/city/water_drag.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"

namespace busline {

using bl::Quat;
using bl::Vec2;
using bl::Vec3;

namespace {

constexpr float kPieceMass = 12000;  // kg, one loose piece of the bomb bridge's deck

// Lifts a flat map position into the world: the map's y becomes z, and the height defaults to the
// road surface.
Vec3 onRoad(Vec2 p, float y = kRoadHeight) {
  return {p.x, y, p.y};
}

Quat facing(float heading) {
  return bl::fromEuler(0, heading, 0);
}

// Creates objects through one place so that the object count stays right; an object made directly
// through the engine would be missing from it.
class SceneMaker {
 public:
  SceneMaker(bl::Engine& engine, CitySceneCounts& counts) : engine_(engine), counts_(counts) {}

  bl::Object* make(const std::string& name, bl::Object& parent, const char* tag = nullptr) {
    bl::Object* o = engine_.createObject(name, &parent.transform());
    if (tag) o->setTag(tag);
    ++counts_.objects;
    return o;
  }
  // An object placed in world space under `parent`.
  bl::Object* marker(const std::string& name, bl::Object& parent, Vec3 position, float heading) {
    bl::Object* o = make(name, parent);
    o->transform().setPose(position, facing(heading));
    return o;
  }
  // Shadow casting is on unless the caller turns it off, as is done for ground, paint, water and
  // signal lamps.
  bl::MeshRenderer* render(bl::Object& o, std::shared_ptr<bl::Mesh> mesh,
                           std::shared_ptr<bl::Material> material, bool castShadows = true) {
    auto* r = o.addComponent<bl::MeshRenderer>();
    r->setMesh(std::move(mesh));
    r->setSharedMaterial(std::move(material));
    r->castShadows = castShadows;
    return r;
  }
  bl::Engine& engine() { return engine_; }

 private:
  bl::Engine& engine_;
  CitySceneCounts& counts_;
};

// Static boxes grouped into one object per parent, tag and heading, so that a
// chunk's hundreds of trunks and walls cost a handful of objects.
class StaticBoxes {
 public:
  explicit StaticBoxes(SceneMaker& maker) : maker_(maker) {}

  // A box looks the same after half a turn, so headings fold into 0 to 180, and a right angle
  // becomes 0 with width and depth swapped. A box of 4 by 10 m at 270 degrees is stored as 10 by 4
  // m at 0, sharing an object with the unturned boxes.
  void add(bl::Object& parent, const char* tag, const char* name, Vec3 center, Vec3 size, float heading) {
    float h = std::fmod(heading, 180.0f);
    if (h < 0) h += 180;
    if (std::fabs(h - 90) < 0.01f) {
      std::swap(size.x, size.z);
      h = 0;
    }
    if (h < 0.01f || h > 179.99f) h = 0;
    // Groups by hundredths of a degree, so 37.5 gives 3750; boxes that round to the same key take
    // the heading of the first one.
    const int key = static_cast<int>(std::lround(h * 100));
    bl::Object*& group = groups_[{&parent, tag, key}];
    if (!group) {
      // The name is not part of the key: a group keeps the name of the first box put in it, even
      // when later boxes come with another.
      group = maker_.make(name, parent, tag);
      group->transform().setPose({0, 0, 0}, facing(h));
    }
    auto* box = group->addComponent<bl::BoxCollider>();
    // The group stands at the world's origin, turned by its heading, so each world centre has to
    // be brought into that turned frame.
    box->setCenter(group->transform().inverseTransformPoint(center));
    box->setSize(size);
  }

 private:
  SceneMaker& maker_;
  // The tag is kept as a string so that it is compared by its text, which also means a null tag
  // must never be passed to add().
  std::map<std::tuple<bl::Object*, std::string, int>, bl::Object*> groups_;
};

// An empty builder gives a null pointer instead of an empty mesh, and callers test for that before
// making an object.
std::shared_ptr<bl::Mesh> built(const bl::MeshBuilder& b) {
  return b.vertexCount() > 0 ? b.build() : nullptr;
}

// The mesh of a builder that is done with, freeing the builder.
std::shared_ptr<bl::Mesh> takeMesh(bl::MeshBuilder& b) {
  auto mesh = built(b);
  b = bl::MeshBuilder();
  return mesh;
}

// The ground's collision surface: everything but what faces down. Kerb faces and
// river walls stay in, so a kerb is a real step and the river banks hold.
bl::PhysicsMeshData collisionOf(const bl::Mesh& mesh) {
  // Vertical faces have a normal y of 0 and stay; a face is dropped once it leans downward by more
  // than about 17 degrees from vertical.
  constexpr float kMaxDown = -0.3f;  // of a face's unit normal
  bl::PhysicsMeshData d;
  d.vertices = mesh.vertices();
  const auto& t = mesh.triangles();
  // All vertices are copied and only triangles are left out, so the original indices remain valid.
  for (size_t k = 0; k + 2 < t.size(); k += 3) {
    const Vec3 a = d.vertices[t[k]], b = d.vertices[t[k + 1]], c = d.vertices[t[k + 2]];
    const Vec3 n = bl::normalized(bl::cross(b - a, c - a));
    if (n.y < kMaxDown) continue;
    d.indices.insert(d.indices.end(), {t[k], t[k + 1], t[k + 2]});
  }
  return d;
}

// Boxes the bus and the traffic bump into, by prop kind: size and tag (nullptr: none).
// Light props are bodies of their own (see knock_over.h).
struct PropSolid {
  Vec3 size;
  const char* tag;
};
// Sizes are full widths and heights, and the caller raises the centre by half the height so that
// the box stands on the ground. Only trees follow the prop's scale: at 1.5 a trunk is 0.9 m wide
// and 4.5 m tall.
PropSolid solidOf(const Prop& p) {
  const float s = p.scale;
  switch (p.kind) {
    case PropKind::Tree:
    case PropKind::Pine:
      return {{0.6f * s, 3.0f * s, 0.6f * s}, kCityTag};
    case PropKind::BusShelter:
      return {{3.6f, 2.6f, 1.6f}, kHarmlessTag};
    case PropKind::FuelPump:
      return {{0.9f, 1.7f, 0.5f}, kHarmlessTag};
    case PropKind::Sandbags:
      return {{3.0f, 0.9f, 0.8f}, kHarmlessTag};
    case PropKind::GuardBooth:
      return {{2.4f, 2.6f, 2.4f}, kCityTag};
    case PropKind::Watchtower:
      return {{3.0f, 9.0f, 3.0f}, kCityTag};
    case PropKind::Crane:
      return {{1.4f, 32.0f, 1.4f}, kCityTag};
    case PropKind::Silo:
      return {{6.0f, 14.0f, 6.0f}, kCityTag};
    default:
      // A null tag tells the caller to make no box at all.
      return {{}, nullptr};
  }
}

// Collects what a chunk has gained until finishChunks hands it to the detail switch. Renderers are
// sorted by when they show: always, near by or far off.
struct ChunkObjects {
  bl::Object* root = nullptr;
  std::vector<FurnitureSpot> furnitureSpots;  // the light props that fall over
  std::vector<bl::MeshRenderer*> always, detail, far;
};

// Works through the city once and is then thrown away. Queued jobs hold references into the model,
// so the model must stay alive and unchanged until finishChunks has run them.
class CityBuilder {
 public:
  CityBuilder(bl::Engine& engine, bl::Object& root, const CityModel& city, CitySceneCounts& counts)
      : maker_(engine, counts),
        boxes_(maker_),
        root_(root),
        m_(city),
        counts_(counts),
        streets_(city.graph()),
        materials_(cityMaterials(engine)),
        chunks_(kChunkSize) {}

  // Whatever queues drawing jobs or adds lamps to a chunk has to run before finishChunks; a job
  // queued after it would never be drawn. The steps that follow it make objects of their own and
  // use no chunk meshes.
  void build() {
    // Comes first because every chunk object is created under this one.
    chunksRoot_ = maker_.make("Chunks", root_, kCityTag);
    sleeper_ = root_.addComponent<FurnitureSleeper>();
    buildCitySurface(m_, chunks_);
    for (const Building& b : m_.buildings) {
      const float base = groundHeightAt(m_, streets_, b.footprint.center);
      CityChunk& c = chunks_.at(b.footprint.center);
      draw(c, [&b, base](CityChunk& k) {
        addBuildingNear(k.detail, b, base);
        addBuildingFar(k.far, b, base);
      });
      // One box covers walls and roof together: walls of 12 m and a roof of 3 m give a box 15 m
      // tall, centred 7.5 m above the ground.
      const float h = b.height + b.roofHeight;
      boxes_.add(chunkObject(c), kCityTag, "buildings", onRoad(b.footprint.center, base + h * 0.5f),
                 {2 * b.footprint.halfSize.x, h, 2 * b.footprint.halfSize.y}, b.footprint.heading);
    }
    std::vector<OccluderSphere> crowns;
    for (const Prop& p : m_.props) {
      const float base = groundHeightAt(m_, streets_, p.position);
      // Remembers where this prop's spheres begin in the shared list; if the list has not grown,
      // the spot stores -1 for having no crown.
      const int crown = static_cast<int>(crowns.size());
      addCrownSpheres(p, base, crowns);
      CityChunk& c = chunks_.at(p.position);
      // A light prop is a body of its own, made when its chunk first comes near (see knock_over.h).
      const bool knock = isKnockable(p);
      std::vector<FurnitureSpot>& spots = chunkObjects_[{c.x, c.z}].furnitureSpots;
      if (knock) spots.push_back({p, base, {}, {}, static_cast<int>(crowns.size()) > crown ? crown : -1});
      // With an empty list this wraps round, but the job reads the index only for a knockable
      // prop, whose spot has just been added.
      const size_t spotIndex = spots.size() - 1;  // found again by index: the list grows meanwhile
      draw(c, [this, &p, base, knock, spotIndex](CityChunk& k) {
        // The vertex counts before and after drawing mark the prop's own part of the shared mesh:
        // from 1200 to 1260 means 60 vertices starting at 1200.
        const int detailFirst = k.detail.vertexCount(), farFirst = k.far.vertexCount();
        addPropMesh(k.detail, p, base);
        if (p.kind == PropKind::Tree || p.kind == PropKind::Pine) addTreeFar(k.far, p, base);
        if (!knock) return;
        FurnitureSpot& s = chunkObjects_[{k.x, k.z}].furnitureSpots[spotIndex];
        // The mesh pointer stays null here because the chunk's mesh does not exist yet;
        // finishChunks fills it in.
        s.detail = {nullptr, detailFirst, k.detail.vertexCount() - detailFirst};
        s.far = {nullptr, farFirst, k.far.vertexCount() - farFirst};
      });
      // Light props stop here, without a static box, since they get bodies of their own later.
      if (knock) continue;
      const PropSolid solid = solidOf(p);
      if (!solid.tag) continue;
      // Compares pointers, not text, which works because solidOf returns kCityTag itself.
      const bool scenery = solid.tag == kCityTag;
      // A trunk's box need not turn with the tree: square boxes share one object per chunk.
      const bool round = p.kind == PropKind::Tree || p.kind == PropKind::Pine;
      boxes_.add(chunkObject(c), solid.tag, scenery ? "scenery" : "street furniture",
                 onRoad(p.position, base + solid.size.y * 0.5f), solid.size, round ? 0.0f : p.heading);
    }
    // Spots refer to crowns by index, so the list must be handed over complete and in the order it
    // was filled.
    root_.addComponent<CameraOccluders>()->setSpheres(std::move(crowns));
    for (const Fence& f : m_.fences) {
      // A fence belongs wholly to the chunk its midpoint lies in, even where its ends reach into
      // neighbours.
      const Vec2 mid = (f.a + f.b) * 0.5f, d = f.b - f.a;
      const float base = groundHeightAt(m_, streets_, mid);
      CityChunk& c = chunks_.at(mid);
      if (f.kind == FenceKind::Hedge) {
        // The world's edge is drawn with the open country round it: always, in one go.
        addFenceMesh(chunks_.countryside, f, base);
      } else {
        // Walls are drawn in the far mesh too; railings and other low fences vanish with the near
        // detail.
        draw(c, [&f, base](CityChunk& k) {
          addFenceMesh(k.detail, f, base);
          if (f.kind == FenceKind::Wall) addFenceMesh(k.far, f, base);
        });
      }
      const float thick = f.kind == FenceKind::Hedge  ? kHedgeThickness
                          : f.kind == FenceKind::Wall ? 0.6f
                                                      : 0.2f;
      const char* group = f.kind == FenceKind::Hedge  ? "world edge"
                          : f.kind == FenceKind::Wall ? "building walls"
                                                      : "fences";
      // The fence's length goes on the box's z axis, the direction a heading points along, and its
      // thickness goes on x.
      boxes_.add(chunkObject(c), kCityTag, group, onRoad(mid, base + f.height * 0.5f),
                 {thick, f.height, bl::length(d)}, headingOf(d));
    }
    gasStationCanopy();
    trafficLights();
    finishChunks();
    water();
    bridges();
    destinations();
    landmarks();
    cameraPaths();
    maker_.marker("Start", root_, m_.start.position, m_.start.heading);
  }

 private:
  // Makes the chunk's object on first use, so ground that holds nothing costs no object and is not
  // counted.
  bl::Object& chunkObject(const CityChunk& c) {
    ChunkObjects& o = chunkObjects_[{c.x, c.z}];
    if (!o.root) {
      o.root =
          maker_.make("Chunk " + std::to_string(c.x) + "_" + std::to_string(c.z), *chunksRoot_, kCityTag);
      ++counts_.chunks;
    }
    return *o.root;
  }

  // Chunk meshes are drawn chunk by chunk as each is finished, in the order asked for here,
  // so that only one chunk's mesh builders are full at a time.
  void draw(const CityChunk& c, std::function<void(CityChunk&)> job) {
    // The job may run much later, so anything it captures by reference must outlive this call;
    // loop values such as the ground height are captured by copy.
    meshJobs_[{c.x, c.z}].push_back(std::move(job));
  }

  void gasStationCanopy() {
    for (const Destination& d : m_.destinations) {
      if (!d.hasFuelBay) continue;
      draw(chunks_.at(d.canopy.center), [&d](CityChunk& k) { canopyMesh(k.detail, d); });
    }
  }

  // Other jobs use the same builder afterwards, so the transform has to be back at identity on
  // leaving.
  static void canopyMesh(bl::MeshBuilder& b, const Destination& d) {
    b.setTransform(bl::Mat4::trs(onRoad(d.canopy.center), facing(d.canopy.heading), Vec3::one()));
    b.setColor(palette::kMarkingWhite);
    b.addBox({0, 5.6f, 0}, {2 * d.canopy.halfSize.x, 0.6f, 2 * d.canopy.halfSize.y});
    b.setColor(palette::kBrightRed);
    // The red band is 0.1 m wider than the roof slab and so stands 5 cm proud on each side, which
    // keeps their faces from lying in one plane.
    b.addBox({0, 5.2f, 0}, {2 * d.canopy.halfSize.x + 0.1f, 0.25f, 2 * d.canopy.halfSize.y + 0.1f});
    b.setTransform(bl::Mat4::identity());
    b.setColor(palette::kMetal);
    // Each post is placed in world coordinates and runs from 0.1 to 5.5 m, ending inside the roof
    // slab, whose underside is at 5.3 m.
    for (float k : {-8.0f, 8.0f}) {
      const Vec2 p = d.pumpIsland.point({0, k});
      b.addBox({p.x, 2.8f, p.y}, {0.3f, 5.4f, 0.3f});
    }
    b.setColor(palette::kConcrete);
    b.setTransform(bl::Mat4::trs(onRoad(d.pumpIsland.center), facing(d.pumpIsland.heading), Vec3::one()));
    b.addBox({0, 0.1f, 0}, {2 * d.pumpIsland.halfSize.x, 0.2f, 2 * d.pumpIsland.halfSize.y});
    b.setTransform(bl::Mat4::identity());
  }

  // Runs each chunk's queued jobs, turns the filled builders into meshes and registers the
  // renderers with the detail switch. It takes the furniture spots out of the chunk, so it can run
  // only once.
  void finishChunks() {
    auto* detailSwitch = root_.addComponent<CityDetailSwitch>();
    for (auto& [key, c] : chunks_.all()) {
      if (auto jobs = meshJobs_.find(key); jobs != meshJobs_.end()) {
        for (const auto& job : jobs->second) job(c);
        // Drops the jobs, and whatever they captured, as soon as their chunk is drawn.
        meshJobs_.erase(jobs);
      }
      // A chunk without meshes has nothing to switch, though an object made for its colliders,
      // such as those of the hedge, stays in place.
      if (c.ground.vertexCount() == 0 && c.rough.vertexCount() == 0 && c.detail.vertexCount() == 0 &&
          c.far.vertexCount() == 0 && c.markings.vertexCount() == 0)
        continue;
      bl::Object& root = chunkObject(c);
      const Vec2 center = chunks_.center(c);
      ChunkObjects& o = chunkObjects_[{c.x, c.z}];
      // Each builder goes once its mesh is made, and each mesh sheds what is only drawn (when
      // nothing draws) as it is given its renderer, before the next is made: so the peak
      // memory is the town's meshes and one mesh being made, not a town of builders.
      if (auto ground = takeMesh(c.ground)) {
        bl::Object* g = maker_.make("Ground", root, kCityTag);
        o.always.push_back(maker_.render(*g, ground, materials_.surface, false));
        g->addComponent<bl::MeshCollider>()->setMesh(collisionOf(*ground));
      }
      // Paint only shows near by, where the depth buffer can tell it from the road under it.
      if (auto paint = takeMesh(c.markings))
        o.detail.push_back(
            maker_.render(*maker_.make("Paint", root, kCityTag), paint, materials_.surface, false));
      if (auto rough = takeMesh(c.rough)) {
        bl::Object* r = maker_.make("Rough Road", root, kRoughRoadTag);
        // The setts lie in world space, so they run on unbroken from one strip of road to the next.
        std::vector<bl::Vec2> uv;
        uv.reserve(rough->vertices().size());
        for (const Vec3& v : rough->vertices()) uv.push_back({v.x / kCobbleTile, v.z / kCobbleTile});
        // Set before the mesh goes to its renderer, since that is the point at which data used
        // only for drawing may be shed.
        rough->setUv(std::move(uv));
        o.always.push_back(maker_.render(*r, rough, materials_.cobbles, false));
        r->addComponent<bl::MeshCollider>()->setMesh(collisionOf(*rough));
      }
      auto detail = takeMesh(c.detail);
      if (detail) {
        // The triangle count covers the near detail meshes only, not ground, paint or far meshes.
        counts_.triangles += detail->triangleCount();
        o.detail.push_back(maker_.render(*maker_.make("Detail", root, kCityTag), detail, materials_.surface));
      }
      auto far = takeMesh(c.far);
      if (far) o.far.push_back(maker_.render(*maker_.make("Far", root, kCityTag), far, materials_.surface));
      bl::Object* furniture = nullptr;
      std::function<void()> makeIt;
      if (!o.furnitureSpots.empty()) {
        furniture = maker_.make("Street Furniture", root, kCityTag);
        // All spots of a chunk share its two meshes and differ only in the vertex range noted when
        // they were drawn; the far mesh can be null.
        for (FurnitureSpot& spot : o.furnitureSpots) spot.detail.mesh = detail, spot.far.mesh = far;
        // The spots move into the closure, which may run long after this builder has gone. It
        // therefore holds object references it can test rather than bare pointers, and does
        // nothing if the holder no longer exists.
        makeIt = [engine = &maker_.engine(), holder = bl::Ref<bl::Object>(furniture),
                  spots = std::move(o.furnitureSpots), material = materials_.surface,
                  sleeper = bl::Ref<FurnitureSleeper>(sleeper_)] {
          if (holder) makeFurniture(*engine, *holder, spots, material, sleeper.get());
        };
      }
      // Passes half the chunk's size along with its centre, so the switch knows how far the chunk
      // reaches.
      detailSwitch->addChunk(center, chunks_.size() * 0.5f, o.always, o.detail, o.far, furniture,
                             std::move(makeIt));
    }
    // Sets the detail for the start position straight away, so the scene does not begin with every
    // level showing.
    detailSwitch->update(m_.start.position);
    // The open country and the hedge round it form one mesh that is not given to the detail
    // switch.
    if (auto country = takeMesh(chunks_.countryside)) {
      bl::Object* c = maker_.make("Countryside", *chunksRoot_, kCityTag);
      maker_.render(*c, country, materials_.surface, false);
      c->addComponent<bl::MeshCollider>()->setMesh(collisionOf(*country));
    }
  }

  // The object stands at the middle of the river, so mesh and trigger are written relative to that
  // point.
  void water() {
    const River& r = m_.landmarks.river;
    bl::Object* w = maker_.make(kWaterName, root_);
    const Vec3 center{(r.west + r.east) * 0.5f, 0, (r.south + r.north) * 0.5f};
    w->transform().setPosition(center);
    bl::MeshBuilder b;
    b.setColor(bl::Color::white());
    b.addQuad({r.west - center.x, r.waterLevel, r.south - center.z},
              {r.west - center.x, r.waterLevel, r.north - center.z},
              {r.east - center.x, r.waterLevel, r.north - center.z},
              {r.east - center.x, r.waterLevel, r.south - center.z}, {0, 1, 0});
    maker_.render(*w, b.build(), materials_.water, false);
    // Anything that falls into the channel enters the water.
    constexpr float kTriggerTop = -0.6f;  // m
    auto* trigger = w->addComponent<bl::BoxCollider>();
    trigger->setTrigger(true);
    // The trigger fills the channel from the bed up to its top: a bed at -4 gives a centre of -2.3
    // and a height of 3.4, reaching from -4 to -0.6.
    trigger->setCenter({0, (r.bedLevel + kTriggerTop) * 0.5f, 0});
    trigger->setSize({r.east - r.west, kTriggerTop - r.bedLevel, r.north - r.south});
    w->addComponent<WaterDrag>();
  }

  void bridges() {
    bl::Object* all = maker_.make("Bridges", root_, kCityTag);
    for (const BridgeDeck& d : m_.landmarks.bridges) {
      if (d.bomb) {
        // Goes under the city's root rather than under "Bridges", which holds only the plain
        // markers of the other decks.
        bombBridge(d);
        continue;
      }
      maker_.marker(d.name, *all, onRoad(d.deck.center), d.deck.heading)->setTag(kCityTag);
    }
  }

  // The bomb bridge: its deck is loose pieces, kinematic until the blast, beside
  // the intact railings and piers, with a broken twin hidden for afterwards.
  void bombBridge(const BridgeDeck& d) {
    const RoadProfile& p = m_.graph().profile(d.edge);
    const River& river = m_.landmarks.river;
    bl::Object* bridge = maker_.marker(d.name, root_, onRoad(d.deck.center), d.deck.heading);
    bridge->setTag(kCityTag);
    // Half the deck's width, half its length and half the carriageway's width; everything below is
    // written in the bridge's own frame, with z along the deck.
    const float hw = d.deck.halfSize.x, hl = d.deck.halfSize.y, ch = p.carriageHalfWidth();
    // Without a sidewalk the walking surface is the road itself, and the checks against
    // kRoadHeight below then leave out the raised strips.
    const float walkTop = p.sidewalk > 0 ? kSidewalkHeight : kRoadHeight;

    bl::Object* intact = maker_.make("Bridge", *bridge, kCityTag);
    bl::MeshBuilder rails;
    rails.setColor(palette::kRailing);
    // The rail is 0.3 m thick and centred 0.15 m in from the edge, so its outer face is flush with
    // the deck's side.
    for (float s : {1.0f, -1.0f}) rails.addBox({s * (hw - 0.15f), walkTop + 0.5f, 0}, {0.3f, 1.0f, 2 * hl});
    rails.setColor(palette::kBridge);
    for (Vec2 pier : d.piers) {
      const Vec3 local = bridge->transform().inverseTransformPoint(onRoad(pier));
      // A pier reaches from the river bed to the underside of the deck: a bed at -5 and a deck 1 m
      // thick give a height of 4 centred at -3.
      addOpenBox(rails, {local.x, (river.bedLevel - d.thickness) * 0.5f, local.z},
                 {2 * hw - 2, -d.thickness - river.bedLevel, 2});
    }
    maker_.render(*intact, rails.build(), materials_.surface);
    for (float s : {1.0f, -1.0f}) {
      // These boxes match the drawn railings; the piers are drawn without a collider.
      auto* box = intact->addComponent<bl::BoxCollider>();
      box->setCenter({s * (hw - 0.15f), walkTop + 0.5f, 0});
      box->setSize({0.3f, 1.0f, 2 * hl});
    }

    bl::Object* blocks = maker_.make("Blocks", *bridge, kCityTag);
    for (size_t k = 0; k < d.pieces.size(); ++k) {
      const OrientedRect& piece = d.pieces[k];
      bl::Object* b = maker_.make("Block " + std::to_string(k), *blocks, kCityTag);
      b->transform().setPose(onRoad(piece.center), facing(piece.heading));
      const float half = piece.halfSize.y;
      bl::MeshBuilder mb;
      mb.setColor(palette::kBridge);
      // Drawn 5 cm short so that the joints between pieces show, while the collider below keeps
      // the full length and leaves no gap to drive over.
      mb.addBox({0, -d.thickness * 0.5f, 0}, {2 * hw, d.thickness, 2 * half - 0.05f});
      mb.setColor(palette::kAsphalt);
      mb.addQuad({-ch, 0.005f, -half}, {-ch, 0.005f, half}, {ch, 0.005f, half}, {ch, 0.005f, -half},
                 {0, 1, 0});
      mb.setColor(palette::kMarkingWhite);
      mb.addQuad({-0.08f, 0.015f, -half * 0.6f}, {-0.08f, 0.015f, half * 0.6f}, {0.08f, 0.015f, half * 0.6f},
                 {0.08f, 0.015f, -half * 0.6f}, {0, 1, 0});
      if (walkTop > kRoadHeight) {
        mb.setColor(palette::kSidewalk);
        // The strip fills the space between carriageway and deck edge: half widths of 4 and 6 m
        // give a strip 2 m wide centred at 5 m.
        for (float s : {1.0f, -1.0f})
          mb.addBox({s * (ch + hw) * 0.5f, walkTop * 0.5f, 0}, {hw - ch, walkTop, 2 * half - 0.05f});
      }
      maker_.render(*b, mb.build(), materials_.surface);
      auto* slab = b->addComponent<bl::BoxCollider>();
      slab->setCenter({0, -d.thickness * 0.5f, 0});
      slab->setSize({2 * hw, d.thickness, 2 * half});
      if (walkTop > kRoadHeight) {
        for (float s : {1.0f, -1.0f}) {
          auto* walk = b->addComponent<bl::BoxCollider>();
          walk->setCenter({s * (ch + hw) * 0.5f, walkTop * 0.5f, 0});
          walk->setSize({hw - ch, walkTop, 2 * half});
        }
      }
      auto* body = b->addComponent<bl::RigidBody>();
      body->setMass(kPieceMass);
      // A kinematic body ignores gravity and forces, so the pieces hang in place until something
      // clears this flag.
      body->setKinematic(true);
    }

    bl::Object* broken = maker_.make("Broken Bridge", *bridge, kCityTag);
    broken->setActive(false);
    bl::MeshBuilder ruin;
    ruin.setColor(palette::kBridge);
    // The stubs left standing are 18 percent of the half length each: for a half length of 30 m,
    // 5.4 m at either end.
    const float stub = hl * 0.18f;
    for (float s : {1.0f, -1.0f}) {
      ruin.addBox({0, -d.thickness * 0.5f, s * (hl - stub * 0.5f)}, {2 * hw, d.thickness, stub});
      // The sign mirrors place and tilt, so the two fallen slabs lie on the river bed leaning
      // opposite ways.
      ruin.setTransform(bl::Mat4::trs({s * 1.5f, river.bedLevel + 1.2f, s * hl * 0.35f},
                                      bl::fromEuler(s * 18.0f, s * 8.0f, s * 6.0f), Vec3::one()));
      ruin.addBox({0, 0, 0}, {2 * hw - 2, d.thickness, hl * 0.5f});
      ruin.setTransform(bl::Mat4::identity());
    }
    maker_.render(*broken, ruin.build(), materials_.surface);

    for (float s : {-1.0f, 1.0f}) {
      // These markers stand 12 m beyond the ends of the deck, off the part that falls.
      const Vec2 end = d.deck.center + d.deck.along() * (s * (hl + 12));
      maker_.marker(s < 0 ? "Near End" : "Far End", *bridge, onRoad(end), d.deck.heading);
    }
  }

  void trafficLights() {
    bl::Object* all = maker_.make("Traffic Lights", root_);
    std::shared_ptr<bl::Mesh> lampMeshes[3];
    for (int lamp = 0; lamp < 3; ++lamp) {
      bl::MeshBuilder b;
      b.setColor(bl::Color::white());
      // The lamp meshes are shared by every signal and are plain white, so the colour comes from
      // the material alone.
      b.addBox({0, 0, 0}, {0.3f, 0.3f, 0.04f});
      lampMeshes[lamp] = b.build();
    }
    const std::shared_ptr<bl::Material> lampMaterials[3] = {materials_.red, materials_.amber,
                                                            materials_.green};
    int index = 0;
    for (const Junction& j : m_.junctions) {
      // Counts before the test for signals, so a junction's number is its place in the model and
      // unsignalled ones leave gaps in the names.
      ++index;
      if (!j.signalled) continue;
      bl::Object* junction = maker_.marker("Junction " + std::to_string(index), *all, onRoad(j.center), 0);
      for (size_t k = 0; k < j.approaches.size(); ++k) {
        const JunctionApproach& a = j.approaches[k];
        // The object stands at the stop line and faces along the approach; trigger, pole and lamps
        // are all placed in its frame.
        bl::Object* light = maker_.marker("Traffic Light " + std::to_string(k + 1), *junction,
                                          onRoad(a.stopLineCenter), a.heading);
        light->setTag(kTrafficLightTag);
        auto* trigger = light->addComponent<bl::BoxCollider>();
        trigger->setTrigger(true);
        trigger->setCenter(light->transform().inverseTransformPoint(a.trigger.center));
        trigger->setSize(a.trigger.size);
        // Keeps only the sideways distance: a pole 5 m to the right and 1 m further along gives 5.
        const float poleOffset = bl::dot(a.pole - a.stopLineCenter, rightOf(headingVector(a.heading)));
        // Poles are static: drawn with their chunk. Only the lamps are objects of their own.
        CityChunk& chunk = chunks_.at(a.pole);
        // The matrix is captured by value because the housing is drawn later, when the chunk is
        // finished.
        draw(chunk, [place = light->transform().localToWorld(), poleOffset](CityChunk& k) {
          k.detail.setTransform(place);
          addSignalHousing(k.detail, poleOffset);
          k.detail.setTransform(bl::Mat4::identity());
        });
        bl::Object* pole = maker_.make("Pole", *light, kTrafficLightTag);
        auto* post = pole->addComponent<bl::BoxCollider>();
        post->setCenter({poleOffset, 2.3f, -1.0f});
        post->setSize({0.3f, 4.6f, 0.3f});
        // Lamps join the chunk's detail list, so they are switched with the housing they sit on.
        // The reference stays valid because a std::map does not move its entries when it grows.
        std::vector<bl::MeshRenderer*>& lampList = chunkObjects_[{chunk.x, chunk.z}].detail;
        // The lamp objects the signal switches: red, red with amber before green, green, amber after green.
        auto lamp = [&](const char* name, bl::Object& parent, int which) {
          bl::Object* o = maker_.make(name, parent, kTrafficLightTag);
          o->transform().setLocalPosition(signalLampPosition(poleOffset, which));
          lampList.push_back(maker_.render(*o, lampMeshes[which], lampMaterials[which], false));
          return o;
        };
        // Each signal starts on red: the other three states are built as well but switched off, so
        // changing state means only toggling these four children.
        lamp("Red", *light, 0);
        bl::Object* redAmber = maker_.make("RedAmber", *light, kTrafficLightTag);
        lamp("Red Lamp", *redAmber, 0);
        lamp("Amber Lamp", *redAmber, 1);
        redAmber->setActive(false);
        lamp("Green", *light, 2)->setActive(false);
        lamp("Amber", *light, 1)->setActive(false);
      }
    }
  }

  void destinations() {
    bl::Object* all = maker_.make("Destinations", root_);
    for (const Destination& d : m_.destinations) {
      bl::Object* o = maker_.marker(d.name, *all, onRoad(d.lot.center, kSidewalkHeight), d.lot.heading);
      maker_.marker("Bay", *o, onRoad(d.bay.area.center), d.bay.area.heading);
      maker_.marker("Bus Stop", *o, onRoad(d.stop.shelter, kSidewalkHeight), d.stop.heading);
      maker_.marker("Passenger Point", *o, onRoad(d.stop.waitPoint, kSidewalkHeight), d.stop.heading);
      const Building& b = m_.buildings[d.building];
      // The entrance lies 1 m in front of the building's face on its local +y side and turns with
      // the footprint.
      maker_.marker("Entrance", *o,
                    onRoad(b.footprint.point({0, b.footprint.halfSize.y + 1}), kSidewalkHeight),
                    b.footprint.heading);
      if (!d.hasFuelBay) continue;
      maker_.marker("Fuel Bay", *o, onRoad(d.fuelBay.area.center), d.fuelBay.area.heading);
      for (size_t k = 0; k < d.fuelPumps.size(); ++k) {
        maker_.marker("Fuel Pump " + std::to_string(k + 1), *o, onRoad(d.fuelPumps[k]),
                      d.pumpIsland.heading + 90);
      }
    }
  }

  void landmarks() {
    const Landmarks& lm = m_.landmarks;
    bl::Object* all = maker_.make("Landmarks", root_);
    bl::Object* prison = maker_.marker("Prison", *all, onRoad(lm.prison.compound.center, kSidewalkHeight), 0);
    maker_.marker("Gate", *prison, onRoad(lm.prison.gate, kSidewalkHeight), lm.prison.gateHeading);
    maker_.marker("Bay", *prison, onRoad(lm.prison.bay.area.center), lm.prison.bay.area.heading);
    maker_.marker("Yard", *prison, onRoad(lm.prison.yard.center, kSidewalkHeight), 0);
    bl::Object* check =
        maker_.marker("Military Checkpoint", *all, onRoad(lm.checkpoint.center), lm.checkpoint.heading);
    maker_.marker("Stop Out", *check, onRoad(lm.checkpoint.stopLineOut), lm.checkpoint.heading);
    // The inward stop line faces against the checkpoint's heading, hence the half turn.
    maker_.marker("Stop In", *check, onRoad(lm.checkpoint.stopLineIn), lm.checkpoint.heading + 180);
    for (size_t k = 0; k < lm.checkpoint.soldierSpots.size(); ++k) {
      maker_.marker("Soldier Spot " + std::to_string(k + 1), *check,
                    onRoad(lm.checkpoint.soldierSpots[k], kGrassHeight), lm.checkpoint.heading);
    }
    const StreetGraph& g = m_.graph();
    const Vec2 alleyMid = (g.start(lm.alley.edge) + g.end(lm.alley.edge)) * 0.5f;
    bl::Object* alley =
        maker_.marker("Gangster Alley", *all, onRoad(alleyMid), headingOf(g.direction(lm.alley.edge)));
    for (size_t k = 0; k < lm.alley.gangsterSpots.size(); ++k) {
      maker_.marker("Gangster Spot " + std::to_string(k + 1), *alley, onRoad(lm.alley.gangsterSpots[k]), 0);
    }
    bl::Object* farm = maker_.marker("Farm", *all, onRoad(lm.farm.yard.center, kGrassHeight), 0);
    maker_.marker("Bay", *farm, onRoad(lm.farm.bay.area.center), lm.farm.bay.area.heading);
    bl::Object* pasture = maker_.marker("Pasture", *farm, onRoad(lm.farm.pasture.center, kGrassHeight), 0);
    maker_.marker("Gate", *pasture, onRoad(lm.farm.pastureGate, kGrassHeight), 0);
    // Indexed by the kind's numeric value, so Cow and Sheep must be 0 and 1; a further kind needs
    // a larger array. All animals of a kind share one mesh.
    std::shared_ptr<bl::Mesh> animalMeshes[2];
    for (AnimalKind kind : {AnimalKind::Cow, AnimalKind::Sheep}) {
      bl::MeshBuilder b;
      addAnimalMesh(b, kind);
      animalMeshes[static_cast<int>(kind)] = b.build();
    }
    int cows = 0, sheep = 0;
    for (const Animal& a : lm.farm.animals) {
      const bool cow = a.kind == AnimalKind::Cow;
      const std::string name = cow ? "Cow " + std::to_string(++cows) : "Sheep " + std::to_string(++sheep);
      bl::Object* animal = maker_.marker(name, *pasture, onRoad(a.position, kGrassHeight), a.heading);
      maker_.render(*animal, animalMeshes[static_cast<int>(a.kind)], materials_.surface);
      // The tagged collider sits on a child, so code that hits it has to go up to the parent to
      // reach the animal.
      bl::Object* body = maker_.make("Body", *animal, kAnimalTag);
      auto* box = body->addComponent<bl::BoxCollider>();
      // The box ends just above the grass: a cow's reaches from 0.1 to 1.7 m, a sheep's from 0.05
      // to 1.15 m.
      box->setCenter({0, cow ? 0.9f : 0.6f, 0});
      box->setSize(cow ? Vec3{1.0f, 1.6f, 2.4f} : Vec3{0.8f, 1.1f, 1.3f});
    }
    for (const BridgeDeck& d : lm.bridges) {
      if (d.bomb) maker_.marker("Bomb Bridge View", *all, onRoad(d.deck.center), d.deck.heading);
    }
  }

  // Each path holds nothing but its markers (a spline takes every child as one);
  // what the camera looks at lies under "Camera Targets", by the same name.
  void cameraPaths() {
    bl::Object* all = maker_.make("Camera Paths", root_);
    bl::Object* targets = maker_.make("Camera Targets", root_);
    for (const CameraPath& p : m_.cameraPaths) {
      bl::Object* path = maker_.make(p.name, *all);
      for (size_t k = 0; k < p.markers.size(); ++k) {
        bl::Object* marker = maker_.make("Marker " + std::to_string(k), *path);
        // Position and rotation both come ready made from the path, in world space.
        marker->transform().setPose(p.markers[k].position, p.markers[k].rotation);
      }
      maker_.marker(p.name, *targets, p.focus, 0);
    }
  }

  // Members are initialised in this order, and boxes_ is given maker_, so maker_ has to stay ahead
  // of it.
  SceneMaker maker_;
  StaticBoxes boxes_;
  bl::Object& root_;
  const CityModel& m_;
  CitySceneCounts& counts_;
  StreetIndex streets_;
  CityMaterials materials_;
  CityChunks chunks_;
  bl::Object* chunksRoot_ = nullptr;
  FurnitureSleeper* sleeper_ = nullptr;
  std::map<std::pair<int, int>, std::vector<std::function<void(CityChunk&)>>> meshJobs_;
  // Must remain a container whose entries stay put, because references to entries are held while
  // other chunks are added.
  std::map<std::pair<int, int>, ChunkObjects> chunkObjects_;
};

}  // namespace

// The city must not be null; the component on the root shares ownership of it, so the model lives
// as long as that component does.
CitySceneCounts buildCityScene(bl::Engine& engine, bl::Object& root, std::shared_ptr<const CityModel> city) {
  CitySceneCounts counts;
  root.setTag(kCityTag);
  // Built switched off, so that colliders and renderers join their worlds once, complete.
  const bool wasActive = root.activeSelf();
  root.setActive(false);
  CityBuilder(engine, root, *city, counts).build();
  TrafficObjects traffic = buildTrafficScene(engine, root, *city);
  // The traffic builder counts its own objects, so they are added here by hand.
  counts.objects += traffic.objectCount;
  auto* info = root.addComponent<CityInfo>();
  // The pointer is moved away here, so everything below has to read the city through info->model.
  info->model = std::move(city);
  info->map = drawCityMap(*info->model, kCityMapSize);
  engine.assets().add<bl::Texture>("cityMap", info->map.texture);
  info->pathNodes = std::move(traffic.pathNodes);
  info->pathEntries = std::move(traffic.pathEntries);
  info->aiNodes = std::move(traffic.aiNodes);
  // Well under the river bed, the lowest surface there is.
  constexpr float kFallMargin = 6;  // m
  // Measured from the river bed: with a bed at -5 the limit is -11, so a body resting in the
  // channel is still above it.
  root.addComponent<FallCatcher>()->killHeight = info->model->landmarks.river.bedLevel - kFallMargin;
  // Restores the state the caller had set, so a root that came in switched off stays off.
  root.setActive(wasActive);
  return counts;
}

}  // namespace busline
