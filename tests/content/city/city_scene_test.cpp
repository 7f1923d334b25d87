// The city as scene objects: the names, tags and layouts the rest of the game
// looks for, and what the bus may touch without failing a level.
#include "content/city/city_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "city_test_support.h"
#include "content/city/city_detail_switch.h"
#include "content/city/city_generator.h"
#include "content/city/city_info.h"
#include "content/city/city_names.h"
#include "content/city/knock_over.h"
#include "platform/core/data_loader.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_module.h"
#include "vehicle/cameras/camera_occluders.h"

namespace busline {
namespace {

// The city is built once for the suite and shared by its tests, so whatever a test changes in the
// scene stays changed for the ones after it. root_ is made by the engine and must not be used once
// that is deleted; model_ is the data the scene was built from, and the tests compare the two.
class CityScene : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine_ = new bl::Engine();
    // The modules are registered before the city is built, since its objects carry colliders,
    // rigid bodies and renderers.
    bl::registerPhysicsModule(*engine_);
    bl::registerRenderModule(*engine_, {});
    registerCityContent(*engine_);
    root_ = engine_->createObject("City");
    model_ = std::make_shared<const CityModel>(testing::cityFor(testing::cityCases().front()));
    buildCityScene(*engine_, *root_, model_);
  }
  static void TearDownTestSuite() {
    delete engine_;
    engine_ = nullptr;
  }

  // Looks a path up below the city's root. A miss is recorded as a failure and the root is
  // returned in its place, so the caller still has a valid object and the test can go on; its
  // later checks then look at the root.
  static bl::Transform& find(const std::string& path) {
    bl::Transform* t = root_->transform().find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? *t : root_->transform();
  }
  template <class F>
  static void forEach(F&& f) {
    root_->visit(true, [&](const bl::Object& o) {
      f(o);
      return true;
    });
  }

  static bl::Engine* engine_;
  static bl::Object* root_;
  static std::shared_ptr<const CityModel> model_;
};
bl::Engine* CityScene::engine_ = nullptr;
bl::Object* CityScene::root_ = nullptr;
std::shared_ptr<const CityModel> CityScene::model_;

// Every solid the bus can bump must be harmless by tag, and every volume it can
// enter must be one of the kinds the game reacts to.
TEST_F(CityScene, NothingTheBusTouchesFailsALevelByAccident) {
  const std::set<std::string> harmless = {kCityTag, kHarmlessTag, kTrafficLightTag, kAnimalTag,
                                          kRoughRoadTag};
  testing::Failures f;
  forEach([&](const bl::Object& o) {
    for (bl::Collider* c : o.getComponents<bl::Collider>()) {
      if (!c->isTrigger()) {
        if (!harmless.count(o.tag())) f.add("solid '" + o.path() + "' tagged " + o.tag());
        continue;
      }
      // One match is enough: the stop lines go by tag, the water by name and the traffic nodes by
      // layer.
      const bool known =
          o.tag() == kTrafficLightTag || o.name() == kWaterName || o.layer() == kTrafficNodeLayer;
      if (!known) f.add("trigger '" + o.path() + "'");
    }
    // An exact match, so holders such as "AI Traffic" and "AI Paths" pass.
    if (o.name() == "AI") f.add("an object named AI at " + o.path());
  });
  EXPECT_TRUE(f.empty()) << f.report();
}

TEST_F(CityScene, NamesAndTagsTheGameLooksFor) {
  struct Case {
    const char* path;
    const char* tag;  // nullptr: any
  };
  // Paths start below the city's root. find() reports a missing one, so a null tag still checks
  // that the object is there.
  const Case cases[] = {
      {"Water", "Untagged"},
      {"Bomb Bridge", kCityTag},
      {"Bomb Bridge/Bridge", kCityTag},
      {"Bomb Bridge/Blocks", kCityTag},
      {"Bomb Bridge/Broken Bridge", kCityTag},
      {"Destinations/Gas Station/Fuel Bay", nullptr},
      {"Destinations/Grill & Steak/Bay", nullptr},
      {"Landmarks/Prison/Gate", nullptr},
      {"Landmarks/Military Checkpoint/Soldier Spot 1", nullptr},
      {"Landmarks/Gangster Alley/Gangster Spot 1", nullptr},
      {"Landmarks/Farm/Pasture/Cow 1/Body", kAnimalTag},
      {"Node Path Traffic/Traffic Spawner", nullptr},
      {"AI Traffic/AI Paths/Path 0/Nodes/Node0", kAiNodeTag},
      {"Camera Paths/Flyover/Marker 0", nullptr},
      {"Camera Targets/Flyover", nullptr},
      {"Start", nullptr},
  };
  for (const Case& c : cases) {
    bl::Transform& t = find(c.path);
    if (c.tag) {
      EXPECT_EQ(t.object().tag(), c.tag) << c.path;
    }
  }
  EXPECT_EQ(root_->tag(), kCityTag);
  // The broken bridge is built with the rest but starts inactive; its path must resolve all the
  // same.
  EXPECT_FALSE(find("Bomb Bridge/Broken Bridge").object().activeSelf());
  for (std::string_view name : destinationNames()) find("Destinations/" + std::string(name) + "/Bay");
  int rough = 0, buildings = 0;
  forEach([&](const bl::Object& o) {
    if (o.tag() == kRoughRoadTag && o.getComponent<bl::MeshCollider>()) ++rough;
    if (o.name().find("building") != std::string::npos) {
      ++buildings;
      EXPECT_EQ(o.tag(), kCityTag) << o.path();
    }
    if (o.tag() == kAnimalTag) {
      EXPECT_NE(o.getComponent<bl::BoxCollider>(), nullptr) << o.path();
      // rfind at position 0 tests for a prefix. The tag is on the body, so the animal's name is
      // read from its parent, as in "Cow 1/Body".
      EXPECT_TRUE(o.parent()->name().rfind("Cow", 0) == 0 || o.parent()->name().rfind("Sheep", 0) == 0);
    }
  });
  EXPECT_GT(rough, 0);
  EXPECT_GT(buildings, 0);
}

// A spline path takes every child of its root as a marker.
TEST_F(CityScene, CameraPathsHoldOnlyTheirMarkers) {
  bl::Transform& paths = find("Camera Paths");
  // Path k of the scene is read against path k of the model, so the children must keep the model's
  // order as well as its count.
  ASSERT_EQ(paths.childCount(), static_cast<int>(model_->cameraPaths.size()));
  for (int k = 0; k < paths.childCount(); ++k) {
    const CameraPath& data = model_->cameraPaths[k];
    bl::Transform& path = *paths.child(k);
    ASSERT_EQ(path.childCount(), static_cast<int>(data.markers.size())) << data.name;
    EXPECT_GE(path.childCount(), 3) << data.name;
    for (int m = 0; m < path.childCount(); ++m) {
      const bl::Vec3 toFocus = data.focus - path.child(m)->position();
      EXPECT_LT(bl::angle(path.child(m)->forward(), toFocus), 0.5f) << data.name << " marker " << m;
    }
  }
  // Building the scene also has to leave the mini-map's texture in the engine's assets under this
  // name.
  EXPECT_NE(engine_->assets().get<bl::Texture>("cityMap"), nullptr);
}

TEST_F(CityScene, BombBridgeDeckIsLooseKinematicPiecesOverTheWater) {
  bl::Transform& blocks = find("Bomb Bridge/Blocks");
  ASSERT_EQ(blocks.childCount(), kBombBridgePieces);
  const River& river = model_->landmarks.river;
  float south = 1e9f, north = -1e9f;
  for (int k = 0; k < blocks.childCount(); ++k) {
    bl::Object& piece = blocks.child(k)->object();
    auto* body = piece.getComponent<bl::RigidBody>();
    ASSERT_NE(body, nullptr) << piece.name();
    // A kinematic body is not moved by gravity, so the pieces stay up as a deck until something
    // sets them free.
    EXPECT_TRUE(body->isKinematic());
    EXPECT_NE(piece.getComponent<bl::BoxCollider>(), nullptr);
    south = std::min(south, piece.transform().position().z);
    north = std::max(north, piece.transform().position().z);
  }
  // World z is the plan's y. The centres of the outermost pieces must lie past both banks, so the
  // deck reaches over the whole width of the water.
  EXPECT_LT(south, river.south);
  EXPECT_GT(north, river.north);
}

TEST_F(CityScene, TrafficLightsCarryTheirLampsAndStopLineTrigger) {
  bl::Transform& lights = find("Traffic Lights");
  int count = 0;
  for (int j = 0; j < lights.childCount(); ++j) {
    bl::Transform& junction = *lights.child(j);
    EXPECT_GE(junction.childCount(), 3) << junction.object().name();
    for (int k = 0; k < junction.childCount(); ++k) {
      bl::Object& light = junction.child(k)->object();
      ++count;
      EXPECT_EQ(light.tag(), kTrafficLightTag);
      auto* trigger = light.getComponent<bl::BoxCollider>();
      ASSERT_NE(trigger, nullptr) << light.path();
      EXPECT_TRUE(trigger->isTrigger());
      for (const char* lamp : {"Red", "RedAmber", "Green", "Amber"})
        EXPECT_NE(light.transform().find(lamp), nullptr) << lamp;
      // As built, red is on and green is off, so a light shows stop before anything has switched
      // it.
      EXPECT_TRUE(light.transform().find("Red")->object().activeSelf());
      EXPECT_FALSE(light.transform().find("Green")->object().activeSelf());
    }
  }
  // Each approach of a signalled junction has one light: junctions with four and three approaches
  // need seven in all.
  int signalled = 0;
  for (const Junction& j : model_->junctions)
    signalled += j.signalled ? static_cast<int>(j.approaches.size()) : 0;
  EXPECT_EQ(count, signalled);
}

// The node-path spawner reads child 0 (single lane: its first child is the first
// node) and child 1 (lanes / groups / nodes) of every object tagged "Path Nodes".
TEST_F(CityScene, NodePathsHaveBothLaneLayouts) {
  const std::vector<bl::Object*> paths = engine_->findAllWithTag(kPathNodesTag);
  ASSERT_EQ(paths.size(), model_->traffic.nodePaths().size());
  const std::set<std::string> nodeTags = {kTrafficNodeTag, kStraightPathNodeTag};
  testing::Failures f;
  size_t nodes = 0;
  int deciders = 0;
  for (bl::Object* path : paths) {
    bl::Transform* single = path->transform().child(0);
    bl::Transform* lanes = path->transform().child(1);
    // A path without both layouts is reported and skipped, as the loops below need its lanes.
    if (!single || single->childCount() < 1 || !lanes || lanes->childCount() < 1) {
      f.add(path->name() + " lacks a layout");
      continue;
    }
    for (bl::Transform* lane : lanes->children()) {
      for (bl::Transform* group : lane->children()) {
        if (group->childCount() < 2) f.add(path->name() + ": a group of fewer than two nodes");
        for (bl::Transform* node : group->children()) {
          ++nodes;
          const bl::Object& o = node->object();
          if (!nodeTags.count(o.tag())) f.add(o.path() + " tagged " + o.tag());
          if (o.layer() != kTrafficNodeLayer) f.add(o.path() + " on the wrong layer");
          deciders += o.name() == kDeciderNodeName;
        }
      }
    }
  }
  // Only the nodes of the lanes layout are counted, and their number must match the whole network.
  // The AI test below asks the same of its own objects, so the network's nodes are laid out once
  // for each system.
  EXPECT_EQ(nodes, model_->traffic.nodes().size());
  EXPECT_GT(deciders, 0);
  EXPECT_TRUE(f.empty()) << f.report();
}

TEST_F(CityScene, AiNodesAreNumberedInOrderAndFaceTheirSuccessor) {
  const TrafficNetwork& t = model_->traffic;
  auto* info = root_->getComponent<CityInfo>();
  ASSERT_NE(info, nullptr);
  testing::Failures f;
  size_t placed = 0;
  for (const char* holder : {"AI Traffic/AI Paths", "AI Traffic/AI Links"}) {
    for (bl::Transform* path : find(holder).children()) {
      bl::Transform* nodes = path->child(0);
      if (nodes->childCount() < kMinAiPathNodes)
        f.add(path->object().path() + " is shorter than three nodes");
      for (int k = 0; k < nodes->childCount(); ++k) {
        const bl::Object& node = nodes->child(k)->object();
        ++placed;
        if (node.name() != "Node" + std::to_string(k)) f.add(node.path() + " out of order");
        if (node.tag() != kAiNodeTag) f.add(node.path() + " tagged " + node.tag());
      }
    }
  }
  EXPECT_EQ(placed, t.nodes().size());
  // aiNodes is indexed like the network's nodes. next is an index into that same list and is used
  // without a check, so each node needs a successor, the last one of a path included.
  for (size_t k = 0; k < t.nodes().size(); ++k) {
    const bl::Object* o = info->aiNodes[k].get();
    ASSERT_NE(o, nullptr);
    const bl::Vec3 toNext = t.nodes()[t.nodes()[k].next].position - o->transform().position();
    if (bl::angle(o->transform().forward(), toNext) > 0.5f) f.add(o->path() + " does not face its next node");
  }
  // Only the children of "AI Paths" are held to the number in the parameters; the links are left
  // out.
  int spawning = find("AI Traffic/AI Paths").childCount();
  EXPECT_EQ(spawning, model_->params.aiSpawnPaths);
  EXPECT_TRUE(f.empty()) << f.report();
}

TEST_F(CityScene, NearChunksDrawDetailAndFarOnesBoxes) {
  auto* sw = root_->getComponent<CityDetailSwitch>();
  ASSERT_NE(sw, nullptr);
  // The viewpoint goes to the centre, far out and back, and the count from the first step is the
  // yardstick for the last. Ending at the centre also leaves the shared city with its detail on.
  sw->update({0, 2, 0});
  const int centre = sw->detailedChunks();
  EXPECT_GT(centre, 0);
  sw->update({100000, 2, 100000});
  EXPECT_EQ(sw->detailedChunks(), 0);
  int drawn = 0;
  forEach([&](const bl::Object& o) {
    // Picks out enabled renderers two levels below "Chunks", so renderers elsewhere in the city do
    // not count here.
    if (auto* r = o.getComponent<bl::MeshRenderer>();
        r && r->enabled() && o.parent() && o.parent()->parent() && o.parent()->parent()->name() == "Chunks") {
      ++drawn;
    }
  });
  EXPECT_EQ(drawn, 0) << "nothing drawn beyond the draw distance";
  EXPECT_TRUE(engine_->findObjectsOfType<KnockOver>().empty()) << "no street furniture in the physics far away";
  sw->update({0, 2, 0});
  EXPECT_EQ(sw->detailedChunks(), centre);
  EXPECT_FALSE(engine_->findObjectsOfType<KnockOver>().empty()) << "near by it is back";
}

// What a ray straight down meets, as the driving camera's shake test and the
// wheels see the city: the right surface at the right height with the right tag.
TEST_F(CityScene, RaysDownMeetTheRightSurfaces) {
  auto* physics = engine_->system<bl::PhysicsWorld>();
  ASSERT_NE(physics, nullptr);
  // Passes the objects' current places to the physics world before the rays are cast, as this test
  // runs no simulation step that would do so.
  physics->syncTransforms();
  const CityModel& m = *model_;
  const StreetGraph& g = m.graph();
  // Gives the first edge that fits, or -1. The samples below index the graph with the result, so
  // the reference city must have a plain street, a cobbled one and a bridge besides the bomb
  // bridge.
  auto edgeWhere = [&](auto pred) {
    for (size_t e = 0; e < g.edges().size(); ++e) {
      if (pred(g.edge(static_cast<int>(e)))) return static_cast<int>(e);
    }
    return -1;
  };
  const int street =
      edgeWhere([](const StreetEdge& e) { return e.kind == RoadKind::Street && !e.bridge && !e.cobbled; });
  const int cobbled = edgeWhere([](const StreetEdge& e) { return e.cobbled; });
  const int bridge = edgeWhere([](const StreetEdge& e) { return e.bridge && !e.bombBridge; });
  auto middle = [&](int e) { return (g.start(e) + g.end(e)) * 0.5f; };
  // Two metres beyond the edge of the carriageway, which puts the second sample on the sidewalk.
  const bl::Vec2 side = rightOf(g.direction(street)) * (g.profile(street).carriageHalfWidth() + 2);
  const Building& tall =
      *std::max_element(m.buildings.begin(), m.buildings.end(),
                        [](const Building& a, const Building& b) { return a.height < b.height; });
  const River& river = m.landmarks.river;
  const BridgeDeck* bomb = nullptr;
  for (const BridgeDeck& d : m.landmarks.bridges) bomb = d.bomb ? &d : bomb;
  ASSERT_NE(bomb, nullptr);
  struct Case {
    const char* what;
    bl::Vec2 at;
    bool triggers;
    float height;      // m, where the ray should stop
    const char* tag;   // of the object hit
    const char* name;  // part of its name, or nullptr
  };
  // The two river cases share one spot: with triggers the ray stops at the water's surface at -0.6
  // m, without them it goes through to the bed. The plain bridge is sampled on the centre line of
  // lane 0. A building stands at sidewalk level, so its top is that level plus walls and roof:
  // 0.2, 20 and 3 would make 23.2 m.
  const Case cases[] = {
      {"street", middle(street), false, kRoadHeight, kCityTag, "Ground"},
      {"sidewalk", middle(street) + side, false, kSidewalkHeight, kCityTag, "Ground"},
      {"cobbles", middle(cobbled), false, kRoadHeight, kRoughRoadTag, nullptr},
      {"bridge deck", middle(bridge) + rightOf(g.direction(bridge)) * g.profile(bridge).laneOffset(0), false,
       kRoadHeight, kCityTag, nullptr},
      {"bomb bridge piece", bomb->deck.center, false, kRoadHeight, kCityTag, "Block"},
      {"tallest building", tall.footprint.center, false, kSidewalkHeight + tall.height + tall.roofHeight,
       kCityTag, "building"},
      {"river, beside the bridges",
       {(m.layout.grid.xs[1] + m.layout.grid.xs[2]) * 0.5f, (river.south + river.north) * 0.5f},
       true,
       -0.6f,
       "Untagged",
       kWaterName},
      {"river bed",
       {(m.layout.grid.xs[1] + m.layout.grid.xs[2]) * 0.5f, (river.south + river.north) * 0.5f},
       false,
       river.bedLevel,
       kCityTag,
       "Ground"},
  };
  for (const Case& c : cases) {
    bl::RayQuery query;
    query.hitTriggers = c.triggers;
    // The traffic node layer is left out, or a node's trigger could stop a ray that is meant for
    // the water.
    query.layerMask = ~bl::layerBit(kTrafficNodeLayer);
    bl::RaycastHit hit;
    // Plan (x, y) becomes world (x, z), and the ray starts 200 m up so that it comes down on the
    // roofs from above.
    ASSERT_TRUE(physics->raycast({c.at.x, 200, c.at.y}, {0, -1, 0}, hit, query)) << c.what;
    EXPECT_NEAR(hit.point.y, c.height, 0.05f) << c.what;
    EXPECT_EQ(hit.object->tag(), c.tag) << c.what << " hit " << hit.object->path();
    if (c.name) {
      EXPECT_NE(hit.object->name().find(c.name), std::string::npos)
          << c.what << " hit " << hit.object->path();
    }
  }
}

// Rays across the ground at wheel height: a kerb is a step of its height, a river
// bank a wall from the bed up, and the map ends at a hedge.
TEST_F(CityScene, RaysAcrossMeetKerbsBanksAndTheWorldEdge) {
  auto* physics = engine_->system<bl::PhysicsWorld>();
  ASSERT_NE(physics, nullptr);
  physics->syncTransforms();
  const CityModel& m = *model_;
  const StreetGraph& g = m.graph();
  int street = -1;
  for (size_t e = 0; e < g.edges().size() && street < 0; ++e) {
    const StreetEdge& se = g.edge(static_cast<int>(e));
    if (se.kind == RoadKind::Street && !se.bridge && !se.cobbled) street = static_cast<int>(e);
  }
  ASSERT_GE(street, 0);
  const bl::Vec2 mid = (g.start(street) + g.end(street)) * 0.5f, across = rightOf(g.direction(street));
  const float ch = g.profile(street).carriageHalfWidth();
  const River& river = m.landmarks.river;
  const float riverX = (m.layout.grid.xs[1] + m.layout.grid.xs[2]) * 0.5f;
  struct Case {
    const char* what;
    bl::Vec3 from, direction;
    float distance;  // m to the hit
  };
  // One metre inside the kerb, so the first ray must travel 1 m.
  const bl::Vec2 road = mid + across * (ch - 1);
  // Each ray starts a known distance from what it should meet. The banks are 5 m off, at 1 m above
  // the bed. The last ray starts 20 m inside the map's edge, on which the hedge is centred, so
  // half its thickness comes off: a 1 m hedge would be met at 19.5 m.
  const Case cases[] = {
      {"kerb, half way up", {road.x, kSidewalkHeight * 0.5f, road.y}, {across.x, 0, across.y}, 1},
      {"river bank, below the water", {riverX, river.bedLevel + 1, river.north - 5}, {0, 0, 1}, 5},
      {"far river bank", {riverX, river.bedLevel + 1, river.south + 5}, {0, 0, -1}, 5},
      {"world edge", {m.extentMin.x + 20, kGrassHeight + 1, 200}, {-1, 0, 0}, 20 - kHedgeThickness * 0.5f},
  };
  for (const Case& c : cases) {
    bl::RayQuery query;
    query.hitTriggers = false;
    query.layerMask = ~bl::layerBit(kTrafficNodeLayer);
    bl::RaycastHit hit;
    // The direction is 60 times unit length here, while the expected distances are plain metres
    // from the start.
    ASSERT_TRUE(physics->raycast(c.from, c.direction * 60.0f, hit, query)) << c.what;
    EXPECT_NEAR(hit.distance, c.distance, 0.05f) << c.what << " hit " << hit.object->path();
    EXPECT_EQ(hit.object->tag(), kCityTag) << c.what;
  }
}

// Crowns have no colliders, so the trailing camera learns of them from the occluders on the city's root.
TEST_F(CityScene, EveryTreeCrownIsACameraOccluderAtItsTree) {
  const auto* occluders = root_->getComponent<CameraOccluders>();
  ASSERT_NE(occluders, nullptr);
  size_t expected = 0;
  const Prop* firstTree = nullptr;
  for (const Prop& p : model_->props) {
    if (p.kind == PropKind::Tree && !firstTree) firstTree = &p;
    // A tree has one crown sphere, a pine two and other props none: three trees and two pines make
    // seven.
    expected += p.kind == PropKind::Tree ? 1 : p.kind == PropKind::Pine ? 2 : 0;
  }
  ASSERT_NE(firstTree, nullptr);
  EXPECT_EQ(occluders->spheres().size(), expected);
  for (const OccluderSphere& s : occluders->spheres()) {
    // Above the trunk's top and the bus's roof line at the bottom, no higher than a tall tree.
    EXPECT_GT(s.center.y - s.radius, 0.5f) << "at " << s.center.x << ", " << s.center.z;
    EXPECT_LT(s.center.y + s.radius, 12) << "at " << s.center.x << ", " << s.center.z;
  }
  // A camera line at crown height straight through the tree meets its crown.
  const bl::Vec3 crown{firstTree->position.x, 4.3f * firstTree->scale, firstTree->position.y};
  // The sweep runs level through the crown, starting 10 m to one side of its centre. For a tree of
  // scale 1 the hit must come before 10 - 2.4 + 0.5 = 8.1 m, so near the crown's outer surface and
  // not at the trunk.
  float distance = 0;
  ASSERT_TRUE(
      occluders->sweep(crown + bl::Vec3{-10, 0.5f, 0}, crown + bl::Vec3{10, 0.5f, 0}, 0.4f, distance));
  EXPECT_LT(distance, 10 - 2.4f * firstTree->scale + 0.5f);
}

TEST(CityGenerator, BadParametersAreReportedWithTheirPlaceAndBuildNothing) {
  // Uses an engine of its own, so the failed build leaves the shared city alone.
  bl::Engine engine;
  bl::registerPhysicsModule(engine);
  bl::registerRenderModule(engine, {});
  registerCityContent(engine);
  bl::LoadContext ctx(engine, "assets/scenes/CityTest.json");
  const auto node = nlohmann::json::parse(
      R"({"name": "City", "generator": "city", "params": {"seed": "seven", "size": 90}})");
  bool wantActive = true;
  // The node itself is still made and returned; it is the city below it that is missing when its
  // parameters are bad.
  bl::Object* city = bl::data::buildNode(node, nullptr, ctx, "/objects/0", true, &wantActive);
  ASSERT_NE(city, nullptr);
  EXPECT_EQ(city->transform().childCount(), 0);
  // Both bad keys are reported in one go, in this order. The pointer names the params object, and
  // the key stands in the message.
  ASSERT_EQ(ctx.errors().size(), 2u);
  EXPECT_EQ(ctx.errors()[0].pointer, "/objects/0/params");
  EXPECT_NE(ctx.errors()[0].message.find("city: 'seed' must be a whole number"), std::string::npos);
  EXPECT_NE(ctx.errors()[1].message.find("'size' must be from 1600 to 4000 m, got 90"), std::string::npos);
}

}  // namespace
}  // namespace busline
