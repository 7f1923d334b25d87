#include "vehicle/health/vehicle_health_script.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "state/constants.h"
#include "vehicle/child_lookup.h"
#include "level/scene_lookup.h"

namespace busline {

namespace {

constexpr float kHealthHitDamage = 0.005f;   // of the bar per hit: the 201st hit empties it
constexpr double kHealthFireSeconds = 0.4;   // s of fire before the cut
constexpr double kHealthViewSeconds = 1.85;  // s on the blast view before the blast
constexpr double kHealthBlastSeconds = 0.2;  // s from the blast to the burnt body
constexpr double kHealthWreckSeconds = 2;    // s on the wreck before the failed screen
constexpr const char* kHealthFailedViewName = "LevelFailedCameraPos";
constexpr const char* kHealthBodyName = "Busbody";

}  // namespace

void VehicleHealthScript::describe(bl::TypeBuilder<VehicleHealthScript>& t) {
  t.field("healthImage", &VehicleHealthScript::healthImage)
      .field("cam", &VehicleHealthScript::cam)
      .field("fireParticles", &VehicleHealthScript::fireParticles)
      .field("blastSound", &VehicleHealthScript::blastSound)
      .field("thingsToHodeOnBlast", &VehicleHealthScript::thingsToHodeOnBlast)
      .field("levelFailedDialog", &VehicleHealthScript::levelFailedDialog)
      .message("DecreaseHealth", &VehicleHealthScript::DecreaseHealth);
}

void VehicleHealthScript::onFirstFrame() {
  if (healthImage) {
    if (bl::Object* panel = healthImage->object().parent()) panel->setActive(true);
  }
}

void VehicleHealthScript::DecreaseHealth() {
  if (!healthImage) return;
  healthImage->setFillAmount(healthImage->fillAmount() - kHealthHitDamage);
  if (healthImage->fillAmount() == 0 && !Constants::isLevelFail) {
    Constants::isLevelFail = true;
    startSequence(stagedFailure());
  }
}

bl::Sequence VehicleHealthScript::stagedFailure() {
  const std::string who = "VehicleHealthScript on '" + object().path() + "'";
  bl::Ref<bl::Object> bus = findPlayerBus(engine(), who, reportedNoBus_);
  if (bus) {
    if (auto* body = bus->getComponent<bl::RigidBody>()) {
      // Kinematic and back at once: the bus stops dead where the bullets left it.
      body->setKinematic(true);
      body->setKinematic(false);
    }
    bus->setTag("Untagged");
    if (fireParticles) {
      fireParticles->transform().setPose(bus->transform().position(), bus->transform().rotation());
      fireParticles->transform().setParent(&bus->transform());
      fireParticles->transform().setLocalPose({}, bl::Quat::identity());
      fireParticles->setActive(true);
    }
  }
  co_await bl::waitSeconds(kHealthFireSeconds);

  if (bl::Camera* main = bl::Camera::main(engine())) main->object().setActive(false);
  bl::Object* view = bus ? findChildDeep(*bus, kHealthFailedViewName) : nullptr;
  if (cam && view) {
    cam->transform().setParent(&view->transform());
    cam->transform().setLocalPose({}, bl::Quat::identity());
  }
  if (cam) cam->setActive(true);
  co_await bl::waitSeconds(kHealthViewSeconds);

  if (cam) cam->transform().setParent(nullptr, true);
  if (bus) bus->sendMessage("BlastCar");
  if (cam) cam->sendMessage("ShakeCamera");
  co_await bl::waitSeconds(kHealthBlastSeconds);

  if (bl::Object* body = bus ? findChildDeep(*bus, kHealthBodyName) : nullptr) {
    // The renderer's own copy: the shared paint would burn every bus of the run.
    if (auto* renderer = body->getComponent<bl::MeshRenderer>())
      renderer->material()->color = bl::Color{0, 0, 0, 1};
  }
  for (const auto& thing : thingsToHodeOnBlast) {
    if (thing) thing->setActive(false);
  }
  if (blastSound) blastSound->play();
  co_await bl::waitSeconds(kHealthWreckSeconds);

  Constants::levelFailedText = kReasonGangsters;
  if (!levelFailedDialog) levelFailedDialog = findScenePath(engine(), "Canvas/LevelFailed");
  if (levelFailedDialog) levelFailedDialog->setActive(true);
}

}  // namespace busline
