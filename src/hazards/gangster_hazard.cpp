/*
 * Builds the gangster alley into a level: one armed shooter per alley spot, a red ring on the
 * ground under each, and a script on their group that counts who is left. The group, the rings and
 * the health gauge switch hang under one hazard object. The health bar and the objective dialog
 * belong to the scene, so they are wired through deferred references that resolve later. The
 * level's own parking spot is looked up at once, so the level's spots have to be built before this
 * runs.
 */
#include <string>

#include "content/city/city_model.h"
#include "content/city/city_names.h"
#include "content/city/landmarks.h"
#include "content/levels/level_file.h"
#include "hazards/gangsters_script.h"
#include "hazards/hazard_parts.h"
#include "hazards/health_gauge_switch.h"
#include "hazards/shootig_script.h"
#include "missions/parking/parking_spot_collider_script.h"
#include "platform/anim/anim_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"

namespace busline {

namespace {

constexpr bl::Vec3 kGangsterGunAt{0.3f, 1.3f, 0.55f};  // m, in the gangster's axes: held forward at the chest
// The 0.2 m aim box centred here spans z 0.6 to 0.8, and its far face is level with the gun's
// front end (0.55 + 0.25).
constexpr bl::Vec3 kGangsterAimFrom{0, 1.2f, 0.7f};    // m, where the line of fire starts
constexpr bl::Vec3 kGangsterHitBox{0.9f, 1.9f, 0.9f};  // m, what the bus runs over
constexpr float kGangsterGunMass = 3;                  // kg

// The body is kinematic and the box a trigger, so the gun keeps its place in the gangster's
// hierarchy instead of falling or pushing the bus away.
bl::Object* gangsterGun(bl::Engine& engine, bl::Object& gangster) {
  bl::MeshBuilder mesh;
  mesh.setColor({0.08f, 0.08f, 0.09f, 1});
  mesh.addBox({0, 0, 0}, {0.08f, 0.14f, 0.5f});
  mesh.addBox({0, -0.1f, -0.12f}, {0.06f, 0.16f, 0.08f});
  bl::Object* gun = hazardPaintedPart(engine, "Gun", gangster, mesh);
  gun->setTag(kHarmlessTag);
  gun->transform().setLocalPosition(kGangsterGunAt);
  auto* box = gun->addComponent<bl::BoxCollider>();
  box->setSize({0.1f, 0.2f, 0.5f});
  box->setTrigger(true);
  auto* body = gun->addComponent<bl::RigidBody>();
  body->setMass(kGangsterGunMass);
  body->setKinematic(true);

  bl::MeshBuilder flashMesh;
  flashMesh.setColor({1, 0.85f, 0.3f, 1});
  flashMesh.addBox({0, 0, 0}, {0.22f, 0.22f, 0.3f});
  bl::Object* flash = hazardPaintedPart(engine, "MuzzleFlash", *gun, flashMesh);
  // The gun's body ends at z 0.25 and the flash is 0.3 deep, so centred at 0.4 it begins exactly
  // at the muzzle.
  flash->transform().setLocalPosition({0, 0, 0.4f});
  // Zero scale hides the flash while its object stays active; scaling it up is what makes it
  // visible.
  flash->transform().setLocalScale(bl::Vec3::zero());
  return gun;
}

// Expects a gangster already placed by hazardShooter, because the ring copies its world position.
// The gun, the aim box and the ring are made first, since the shooting script at the end takes
// references to them.
void gangsterSetUp(bl::Engine& engine, bl::Object& gangster, bl::Object& spots) {
  // The person's own volume stays out of the crash rules; the hit box below is what kills it.
  gangster.setTag(kHarmlessTag);
  // Unlike the gangster, the gun and the aim box, this child is not given the harmless tag; adding
  // it would take the gangster out of the crash rules altogether.
  bl::Object* hit = engine.createObject("HitBox", &gangster.transform());
  auto* hitBox = hit->addComponent<bl::BoxCollider>();
  // Half the height as centre makes the box stand on the gangster's origin, from 0 to 1.9 m,
  // rather than sink halfway into the road.
  hitBox->setCenter({0, kGangsterHitBox.y * 0.5f, 0});
  hitBox->setSize(kGangsterHitBox);
  hitBox->setTrigger(true);

  bl::Object* aim = engine.createObject("LineOfFire", &gangster.transform());
  aim->setTag(kHarmlessTag);
  aim->transform().setLocalPosition(kGangsterAimFrom);
  auto* aimBox = aim->addComponent<bl::BoxCollider>();
  aimBox->setSize({0.2f, 0.2f, 0.2f});
  aimBox->setTrigger(true);

  bl::Object* gun = gangsterGun(engine, gangster);
  auto* gunAnimator = gun->addComponent<bl::Animator>();
  // Where no animator controllers are registered as an asset kind, the gun keeps an animator
  // without a controller, and the script still gets a valid reference.
  if (engine.assets().hasKind(bl::AnimatorController::kAssetKind)) {
    std::string error;
    if (auto controller = engine.assets().get<bl::AnimatorController>("gun", &error))
      gunAnimator->setController(std::move(controller));
  }

  bl::MeshBuilder ring;
  ring.setColor({0.85f, 0.1f, 0.1f, 1});
  ring.addCylinder({0, 0.02f, 0}, 1.2f, 0.03f, 16);
  // The ring goes under the separate spots object: as a child of the gangster it would move with
  // it, and in the group it would count as a gangster still alive.
  bl::Object* spot = hazardPaintedPart(engine, gangster.name() + " Spot", spots, ring);
  spot->transform().setPosition(gangster.transform().position());

  auto* sound = gangster.addComponent<bl::AudioSource>();
  // Keeps the source silent when the level starts; the clip is handed to the script, not to the
  // source.
  sound->playOnAwake = false;
  auto* script = gangster.addComponent<ShootigScript>();
  script->gunAnimator = gunAnimator;
  script->gunSound = sound;
  script->gunSoundClip = engine.assets().get<bl::AudioClip>("gunshot");
  script->spot = spot;
  script->colliderObj = aim;
}

}  // namespace

void buildGangsterHazard(bl::Engine& engine, bl::Object& level, const LevelFile& file, const CityModel& city,
                         bl::LoadContext& ctx) {
  const GangsterAlley& alley = city.landmarks.alley;
  // Stops before anything is created: a group without children would look cleared on its first
  // frame and reveal the parking straight away.
  if (alley.gangsterSpots.empty()) {
    ctx.error("hazards: level " + std::to_string(file.level) + ": the city's alley has no gangster spots");
    return;
  }
  bl::Object* hazard = engine.createObject("Gangster Alley", &level.transform());
  // The deferred wiring keeps a reference to this field, so the component must stay alive until
  // the scene's references are resolved.
  hazardWireObject(ctx, "/Canvas/VehicleHealth", hazard->addComponent<HealthGaugeSwitch>()->gauge);
  bl::Object* spots = engine.createObject("Spots", &hazard->transform());
  // The group holds nothing but gangsters: it is done once it has no children left.
  bl::Object* group = engine.createObject("Gangsters", &hazard->transform());
  const float roadY = city.start.position.y;
  for (size_t k = 0; k < alley.gangsterSpots.size(); ++k) {
    // Seeds run from 1 in spot order, so the first spot gets seed 1, the second seed 2. All stand
    // at the height of the city's start.
    bl::Object* gangster = hazardShooter(engine, PersonKind::Gangster, static_cast<uint32_t>(k + 1), *group,
                                         bl::fromXZ(alley.gangsterSpots[k], roadY), 0);
    gangsterSetUp(engine, *gangster, *spots);
  }

  // Must sit on the group itself, because it counts the children of its own object.
  auto* script = group->addComponent<GangstersScript>();
  hazardWireComponent(ctx, kHazardObjectivePath, script->objDialog);
  // The parking waits for the gangsters, not for the route or an earlier spot.
  if (!file.spots.empty() && file.spots.back().kind == SpotKind::Parking) {
    // The path has to match the name the parking spot's object was given. If it is not found, the
    // script has no parking to hide or show and only announces the objective.
    const std::string parking = "Spots/parking " + file.spots.back().destination;
    if (bl::Transform* parkingGroup = level.transform().find(parking)) {
      script->parkingSpot = &parkingGroup->object();
      // With one spot nothing comes before the parking, so this is false; with two or more, an
      // earlier spot has to switch it on first.
      script->waitForEarlierSpot = file.spots.size() > 1;
      if (auto* collider = parkingGroup->object().getComponentInChildren<ParkingSpotColliderScript>(true))
        collider->enableCheckPoints = false;
    }
  }
}

}  // namespace busline
