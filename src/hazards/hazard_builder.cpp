/*
 * Picks the hazard builders a level file asks for and supplies the pieces they share: cut-away
 * cameras, the bus's start pose, armed people and painted meshes. The builders call these helpers
 * while the level is being put together, and their scripts take over once it runs.
 */
#include "hazards/hazard_builder.h"

#include <algorithm>

#include "content/bus/bus_materials.h"
#include "content/city/city_model.h"
#include "content/city/destinations.h"
#include "content/levels/level_file.h"
#include "content/people/person_builder.h"
#include "content/people/person_look.h"
#include "hazards/hazard_parts.h"
#include "platform/anim/anim_controller.h"
#include "platform/anim/animator.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "vehicle/cameras/camera_shake_script.h"

namespace busline {

namespace {

constexpr float kHazardViewDepth = 5;        // drawn after the driving camera
constexpr float kHazardShakeSeconds = 1.2f;  // s
constexpr float kHazardShakeAmount = 0.8f;   // m

// Exact, case-sensitive match; a name that is listed twice still counts once.
bool levelHas(const LevelFile& file, const char* hazard) {
  return std::find(file.hazards.begin(), file.hazards.end(), hazard) != file.hazards.end();
}

}  // namespace

// The camera is created inactive so that it doesn't cover the driving view until a script switches
// it on. It is positioned before lookAt, since the direction depends on where it stands.
bl::Object* hazardViewCamera(bl::Engine& engine, const std::string& name, bl::Object& parent, bl::Vec3 at,
                             bl::Vec3 target) {
  bl::Object* o = engine.createObject(name, &parent.transform(), false);
  o->transform().setPosition(at);
  o->transform().lookAt(target);
  auto* camera = o->addComponent<bl::Camera>();
  camera->fieldOfView = 55;
  camera->nearClipPlane = 0.3f;
  camera->depth = kHazardViewDepth;
  auto* shake = o->addComponent<CameraShakeScript>();
  shake->shakeDuration = kHazardShakeSeconds;
  shake->shakeAmount = kHazardShakeAmount;
  return o;
}

// An explicit position wins, then the centre of the named destination's bay at the city's start
// height, then the city's start.
bl::Vec3 hazardStartPosition(const LevelFile& file, const CityModel& city) {
  if (file.start.position) return *file.start.position;
  const Destination* d = findDestination(city, file.start.destination);
  return d ? bl::fromXZ(d->bay.area.center, city.start.position.y) : city.start.position;
}

// Tests the same sources in the same order as hazardStartPosition, so that position and heading
// belong together; keep the two in step. An unknown destination gives 0.
float hazardStartHeading(const LevelFile& file, const CityModel& city) {
  if (file.start.position) return file.start.heading;
  const Destination* d = findDestination(city, file.start.destination);
  return d ? d->bay.area.heading : 0;
}

// The seed goes to makePerson along with the kind. A person without an animator is still placed
// and returned.
bl::Object* hazardShooter(bl::Engine& engine, PersonKind kind, uint32_t seed, bl::Object& parent, bl::Vec3 at,
                          float heading) {
  bl::Object* person = makePerson(engine, kind, seed, &parent);
  person->transform().setPosition(at);
  person->transform().setEulerAngles({0, heading, 0});
  if (auto* animator = person->getComponent<bl::Animator>()) {
    std::string error;
    if (engine.assets().hasKind(bl::AnimatorController::kAssetKind)) {
      // A controller that fails to load is logged and the person stays in the level without the
      // shooter's animations.
      if (auto shooter = engine.assets().get<bl::AnimatorController>("shooter", &error))
        animator->setController(std::move(shooter));
      else
        engine.log().error("hazards: '" + person->name() + "': " + error);
    }
  }
  // Comes last, after the pose and the controller are set.
  person->setActive(true);
  return person;
}

// All parts share one material, so their colours must come from the mesh: set the colour in the
// builder before adding shapes.
bl::Object* hazardPaintedPart(bl::Engine& engine, const std::string& name, bl::Object& parent,
                              const bl::MeshBuilder& mesh) {
  bl::Object* o = engine.createObject(name, &parent.transform());
  auto* r = o->addComponent<bl::MeshRenderer>();
  r->setMesh(mesh.build());
  r->setSharedMaterial(busMaterials(engine).body);
  return o;
}

// Hazards are built in this fixed order whatever order the file lists them in, each at most once.
// A name not tested here is ignored without a message.
void buildLevelHazards(bl::Engine& engine, bl::Object& level, const LevelFile& file, const CityModel& city,
                       bl::LoadContext& ctx) {
  if (levelHas(file, "bomb")) buildBombHazard(engine, level, file, city, ctx);
  if (levelHas(file, "police")) buildPoliceHazard(engine, level, file, city, ctx);
  if (levelHas(file, "gangsters")) buildGangsterHazard(engine, level, file, city, ctx);
  if (levelHas(file, "pedestrians")) buildPedestrianHazard(engine, level, file, city, ctx);
  if (levelHas(file, "prisoners")) buildPrisonerHazard(engine, level, file, city, ctx);
  if (levelHas(file, "soldiers")) buildSoldierHazard(engine, level, file, city, ctx);
  if (levelHas(file, "animals")) buildAnimalHazard(engine, level, file, city, ctx);
}

}  // namespace busline
