#include "missions/pickup/pickup_spot_builder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/levels/level_file.h"
#include "content/people/person_builder.h"
#include "missions/pickup/passenger_check_in_collider_script.h"
#include "missions/pickup/passengers_walk_in_script.h"
#include "missions/pickup/pick_spot_collider_script.h"
#include "missions/pickup/pickup_spot_relay.h"
#include "missions/pickup/walker_motion.h"
#include "platform/core/engine.h"
#include "platform/core/load_context.h"
#include "platform/core/object.h"
#include "platform/math/mathf.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_mask.h"
#include "platform/ui/sprite_renderer.h"

namespace busline {

namespace {

// The middle of the front door's opening of a bus standing in the bay, on its right-hand side (bay axes, m).
// The passengers line up for this; the pick-up squares them to the real bus's door when it stops.
constexpr bl::Vec3 kNominalDoor{1.25f, 0, 3.9f};
constexpr float kFirstInLine = 1.9f;  // m from the end of the walk: boards within the walk-in's 3 s
constexpr float kRowSpacing = 0.7f;   // m between rows of the double file
constexpr float kFileOffset = 0.22f;  // m either side of the door's middle
constexpr float kWalkInDoorOpen = 3;  // s the door stays open for the queue (the walk-in's time)
constexpr float kTriggerHeight = 3;   // m
constexpr float kArrowHeight = 4.5f;  // m above the bay
constexpr bl::Vec3 kCameraAt{6.5f, 3.0f, -5.5f};  // bay axes: out on the pavement, behind the door
constexpr float kCameraDepth = 5;                 // drawn over the driving camera
constexpr bl::Color kBayColour{1.0f, 0.78f, 0.16f, 0.55f};

bl::Object* spotChild(bl::Engine& engine, const char* name, bl::Object& parent, bl::Vec3 at,
                      bool active = true) {
  bl::Object* o = engine.createObject(name, &parent.transform(), active);
  o->transform().setLocalPosition(at);
  return o;
}

// Reads one field from data, so that scene references resolve once the whole scene is built.
template <class C>
void spotSetField(bl::LoadContext& ctx, C& component, const char* field, const nlohmann::json& value) {
  const bl::TypeInfo* type = ctx.engine().types().find<C>();
  const bl::FieldInfo* info = type ? type->field(field) : nullptr;
  if (!info) {
    ctx.error(std::string("pick-up spot: no field '") + field + "'");
    return;
  }
  bl::Object* before = ctx.currentObject();
  ctx.setCurrentObject(&component.object());
  info->read(component, value, ctx);
  ctx.setCurrentObject(before);
}

std::shared_ptr<bl::Mesh> spotArrowMesh() {
  bl::MeshBuilder b;
  b.setColor(kBayColour);
  // Pointing down at the bay: a shaft and a head, extruded across.
  const std::vector<bl::Vec2> outline = {{-0.25f, 1.6f}, {-0.25f, 0.7f}, {-0.7f, 0.7f}, {0, 0},
                                         {0.7f, 0.7f},   {0.25f, 0.7f},  {0.25f, 1.6f}};
  b.addExtrusion(outline, {0, 0, -0.15f}, bl::Vec3::right(), bl::Vec3::up(), {0, 0, 0.3f});
  return b.build();
}

std::shared_ptr<bl::Material> spotArrowPaint(bl::Engine& engine) {
  std::string error;
  if (auto existing = engine.assets().get<bl::Material>("spotArrow", &error)) return existing;
  auto m = std::make_shared<bl::Material>();
  m->vertexColors = true;
  m->shading = bl::Shading::Unlit;
  engine.assets().add<bl::Material>("spotArrow", m);
  return m;
}

void buildSpotMarker(bl::Engine& engine, bl::Object& group, bl::Vec2 halfSize) {
  bl::Object* marker = spotChild(engine, "UI Spot", group, {});
  const float scale = PickSpotColliderScript::kProMarkerScale;
  marker->transform().setLocalScale(bl::Vec3{1, 1, 1} * scale);
  bl::Object* paint = spotChild(engine, "Bay", *marker, {0, 0.03f / scale, 0});
  paint->transform().setLocalEulerAngles({90, 0, 0});
  auto* sprite = paint->addComponent<bl::SpriteRenderer>();
  std::string error;
  sprite->sprite = engine.assets().get<bl::Sprite>("white", &error);
  sprite->color = kBayColour;
  const bl::Rect r = bl::spriteLocalRect(sprite->sprite.get());
  const float w = std::max(r.width, 1e-3f), h = std::max(r.height, 1e-3f);
  paint->transform().setLocalScale({2 * halfSize.x / (w * scale), 2 * halfSize.y / (h * scale), 1});
  // The bay paint is seen through this mask in easy mode.
  auto* mask = paint->addComponent<bl::SpriteMask>();
  mask->sprite = sprite->sprite;

  bl::Object* arrow = spotChild(engine, "Arrow", group, {0, kArrowHeight, 0});
  auto* r2 = arrow->addComponent<bl::MeshRenderer>();
  r2->setMesh(spotArrowMesh());
  r2->setSharedMaterial(spotArrowPaint(engine));
  r2->castShadows = false;
}

PassengersWalkInScript* buildSpotQueue(bl::Engine& engine, bl::Object& spot, const PickupSpotPlan& plan) {
  bl::Object* queue = spotChild(engine, "Passengers", spot, {});
  // The walk runs along the queue's +z and ends just inside the door (lineUpAtDoor does the same for the
  // real bus once it stands in the bay).
  const float endZ = PassengersWalkInScript::kBoardedZ;
  const float lean = kApproachDegrees * bl::kDeg2Rad;
  const bl::Vec3 forward{-std::cos(lean), 0, std::sin(lean)};
  const bl::Vec3 end = kNominalDoor + forward * kBoardDepth;
  queue->transform().setLocalEulerAngles({0, kApproachDegrees - 90, 0});
  queue->transform().setLocalPosition(end - forward * endZ);
  auto* walkIn = queue->addComponent<PassengersWalkInScript>();
  walkIn->doorCloseDelay = kWalkInDoorOpen;
  for (int i = 0; i < plan.passengers; ++i) {
    const auto seed = static_cast<uint32_t>(plan.seed * 64 + static_cast<uint32_t>(i) + 1);
    bl::Object* p = makePerson(engine, plan.kind, seed, queue);
    p->setName(std::string(personKindName(plan.kind)) + std::to_string(i + 1));
    const float side = i % 2 == 0 ? -kFileOffset : kFileOffset;
    const float back = kBoardDepth + kFirstInLine + static_cast<float>(i / 2) * kRowSpacing;
    p->transform().setLocalPosition({side, 0, endZ - back});
    p->setActive(true);
  }
  return walkIn;
}

}  // namespace

PickupSpotPlan pickupPlanFor(const LevelFile& file, size_t spotIndex, bl::Vec2 bayHalfSize) {
  const LevelSpot& s = file.spots.at(spotIndex);
  PickupSpotPlan plan;
  plan.objText = s.objText;
  plan.passengers = s.passengers;
  plan.directionTest = s.directionTest;
  plan.waitsForRoute = spotIndex == 0;  // a later one is switched on by the spot before it
  if (s.destination == "Construction site") plan.kind = PersonKind::Worker;
  if (spotIndex + 1 < file.spots.size()) {
    const LevelSpot& next = file.spots[spotIndex + 1];
    plan.nextSpot = std::string(spotKindName(next.kind)) + " " + next.destination;
  }
  plan.bayHalfSize = bayHalfSize;
  plan.seed = static_cast<uint32_t>(file.level * 16) + static_cast<uint32_t>(spotIndex);
  return plan;
}

void buildPickupSpot(bl::Engine& engine, bl::Object& spot, const PickupSpotPlan& plan, bl::LoadContext& ctx) {
  bl::Object* group = spotChild(engine, "SpotGroup", spot, {});
  bl::Object* trigger = spotChild(engine, "PickSpot", *group, {});
  // The bay is entered the right way when the bus faces away from this volume's yaw.
  trigger->transform().setLocalEulerAngles({0, 180, 0});
  auto* box = trigger->addComponent<bl::BoxCollider>();
  box->setTrigger(true);
  box->setSize({2 * plan.bayHalfSize.x, kTriggerHeight, 2 * plan.bayHalfSize.y});
  box->setCenter({0, kTriggerHeight * 0.5f, 0});
  buildSpotMarker(engine, *group, plan.bayHalfSize);
  bl::Object* reposition = spotChild(engine, "RepositionPoint", *group, {});

  // Not in the spot: its group goes off at the end while the dialog still shows this view. Nor among
  // the level's spots, where it would be taken for the next stop: on the level itself.
  bl::Object* spots = spot.parent();
  bl::Object* cameraParent = spots && spots->parent() ? spots->parent() : spots ? spots : &spot;
  bl::Object* camera = engine.createObject(spot.name() + " Camera", &cameraParent->transform(), false);
  const bl::Vec3 lookAt = kNominalDoor + bl::Vec3{0, 1.3f, 0};
  camera->transform().setPosition(spot.transform().transformPoint(kCameraAt));
  camera->transform().setRotation(spot.transform().rotation() * bl::lookRotation(lookAt - kCameraAt));
  camera->addComponent<bl::Camera>()->depth = kCameraDepth;

  bl::Object* checkIn = spotChild(engine, "CheckIn", spot, kNominalDoor + bl::Vec3{0, 1, 0});
  auto* checkInBox = checkIn->addComponent<bl::BoxCollider>();
  checkInBox->setTrigger(true);
  checkInBox->setSize({0.6f, 2, 1.2f});
  checkIn->addComponent<PassengerCheckInColliderScript>();

  auto* script = trigger->addComponent<PickSpotColliderScript>();
  script->objText = plan.objText;
  script->isDirectionEnabled = plan.directionTest;
  script->enableCheckPoints = plan.waitsForRoute;
  spot.addComponent<PickupSpotRelay>();
  script->spotCam = camera;
  script->repositionPoint = reposition;
  if (plan.passengers > 0) script->passengersWalkInScript = buildSpotQueue(engine, spot, plan);
  spotSetField(ctx, *script, "gameplayUI", "@/Canvas/HUD");
  spotSetField(ctx, *script, "parkingFiller", "@/Canvas/SpotSigns/ParkingFillerBg/ParkingFiller:Image");
  spotSetField(ctx, *script, "parkingFillerBg", "@/Canvas/SpotSigns/ParkingFillerBg");
  spotSetField(ctx, *script, "caution", "@/Canvas/SpotSigns/CautionTextImage");
  spotSetField(ctx, *script, "turnAround", "@/Canvas/SpotSigns/TurnAroundTextImage");
  spotSetField(ctx, *script, "sheet", "@/Canvas/SpotSigns/PickupSheet");
  spotSetField(ctx, *script, "objDialog", "@/Canvas/ObjectiveDialog:ObjectiveDialogScript");
  spotSetField(ctx, *script, "busGlass", "material:busGlass");
  if (!plan.nextSpot.empty()) {
    // The next spot is built after this one: a reference among the level's spots, resolved at the end.
    if (spots) {
      bl::Object* before = ctx.currentObject();
      ctx.setCurrentObject(spots);
      const bl::FieldInfo* info = engine.types().find<PickSpotColliderScript>()->field("nextPickSpot");
      info->read(*script, "@./" + plan.nextSpot, ctx);
      ctx.setCurrentObject(before);
    }
  }
}

}  // namespace busline
