/*
 * Connects a bay's trigger volume to BayCheck and completes the level when the bar is full.
 * Trigger events feed the wheel set, everyFrame advances the bar, and completeLevel freezes and
 * places the bus, then starts a delayed sequence that switches on the level-complete camera.
 * Constants::isLevelComplete is the shared latch that stops the filling and keeps completion from
 * running again. If the camera is absent or takes no message, the level-complete screen is opened
 * directly.
 */
#include "missions/parking/parking_spot_collider_script.h"

#include "level/scene_lookup.h"
#include "levelend/level_complete_lookup.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/sprite_renderer.h"
#include "state/constants.h"

namespace busline {

namespace {

constexpr float kParkingCameraDelay = 0.6f;  // s from completion to the level-complete camera
constexpr float kProModeMarkerScale = 225.5421f;

}  // namespace

void ParkingSpotColliderScript::describe(bl::TypeBuilder<ParkingSpotColliderScript>& t) {
  t.field("repositionPoint", &ParkingSpotColliderScript::repositionPoint)
      .field("isDirectionEnabled", &ParkingSpotColliderScript::isDirectionEnabled)
      .field("enableCheckPoints", &ParkingSpotColliderScript::enableCheckPoints)
      .field("gamePlayName", &ParkingSpotColliderScript::gamePlayName)
      .field("progressbarName", &ParkingSpotColliderScript::progressbarName)
      .field("levelCompleteCameraName", &ParkingSpotColliderScript::levelCompleteCameraName)
      .readout("isEnabled", [](const ParkingSpotColliderScript& s) { return s.isEnabled_; })
      .readout("wheelColliderCount", [](const ParkingSpotColliderScript& s) { return s.bay_.wheelCount(); })
      .readout("fillSprite", [](const ParkingSpotColliderScript& s) { return s.bay_.filling(); })
      .readout("fillAmount", [](const ParkingSpotColliderScript& s) { return s.bay_.fillAmount(); })
      .message("EnableParkingSpot", &ParkingSpotColliderScript::EnableParkingSpot);
}

void ParkingSpotColliderScript::onCreate() {
  findSigns();
  // A spot that does not wait for the route counts wheels from the start. One that waits shows the
  // caution sign until EnableParkingSpot arrives.
  isEnabled_ = !enableCheckPoints;
  // The marker is a map icon: drawn inside the map's masks in easy mode, large and unmasked in pro mode.
  bl::Object* marker = spotPart(transform(), "UI Spot");
  if (!marker) return;
  if (!Constants::easyModeSelected) {
    marker->transform().setLocalScale(bl::Vec3::one() * kProModeMarkerScale);
  }
  for (auto* sprite : marker->getComponentsInChildren<bl::SpriteRenderer>(true)) {
    sprite->maskInteraction = Constants::easyModeSelected ? bl::SpriteMaskInteraction::VisibleInsideMask
                                                          : bl::SpriteMaskInteraction::None;
  }
}

void ParkingSpotColliderScript::onEnable() {
  // The camera is switched off here and its reference kept, so the completion sequence can switch
  // it on later.
  if (bl::Object* cam = findNamedAnywhere(engine(), levelCompleteCameraName)) {
    levelCompletCam = cam;
    cam->setActive(false);
  }
}

void ParkingSpotColliderScript::onFirstFrame() {
  // The canvas may come later in the scene than the levels: what was not there at creation is looked for
  // again.
  if (!signs_.filler || !signs_.caution || !signs_.turnAround) findSigns();
}

// Looks up only the signs that are still unset, so it can run again on the first frame without
// touching those already found. Each sign is hidden when it is found. For the filler it is the
// parent, its background, that is hidden.
void ParkingSpotColliderScript::findSigns() {
  if (!signs_.filler) {
    if (bl::Object* filler = findNamedAnywhere(engine(), "ParkingFiller")) {
      signs_.filler = filler->getComponent<bl::Image>();
      if (bl::Object* bg = filler->parent()) {
        signs_.fillerBg = bg;
        bg->setActive(false);
      }
    }
  }
  if (!signs_.caution) {
    signs_.caution = findNamedAnywhere(engine(), "CautionTextImage");
    showSign(signs_.caution, false);
  }
  if (!signs_.turnAround) {
    signs_.turnAround = findNamedAnywhere(engine(), "TurnAroundTextImage");
    showSign(signs_.turnAround, false);
  }
}

void ParkingSpotColliderScript::EnableParkingSpot() {
  isEnabled_ = true;
}

void ParkingSpotColliderScript::onTriggerEnter(bl::Collider& other) {
  // Colliders that are not wheels of the bus are ignored on entering and on leaving, so other
  // objects neither fill the bay nor empty it.
  if (!busOfWheel(other)) return;
  bay_.wheelEntered(other, transform(), isEnabled_, isDirectionEnabled, signs_);
}

void ParkingSpotColliderScript::onTriggerStay(bl::Collider&) {
  // Whatever stays inside may trigger this. The count of bus wheels in BayCheck decides whether
  // filling starts.
  bay_.somethingStays(Constants::isLevelComplete, signs_);
}

void ParkingSpotColliderScript::onTriggerExit(bl::Collider& other) {
  if (!busOfWheel(other)) return;
  bay_.wheelLeft(other, isEnabled_, signs_);
}

void ParkingSpotColliderScript::everyFrame() {
  if (bay_.fill(engine().time().deltaTime(), Constants::isLevelComplete, signs_)) completeLevel();
}

void ParkingSpotColliderScript::completeLevel() {
  // Set before anything else: fill and somethingStays both test this flag, so the bar cannot start
  // again and completeLevel is not called on the next frame.
  Constants::isLevelComplete = true;
  bay_.resetFill(signs_);
  bay_.stopFilling();
  // Crashes no longer count from here, so moving the bus onto the bay cannot be taken for one.
  Constants::ignoreCollision = true;
  if (bl::Object* bus = engine().findWithTag("Car")) {
    // The body is made kinematic before the move, so that forces and leftover speed do not push
    // the bus off its final pose.
    if (auto* body = bus->getComponent<bl::RigidBody>()) body->setKinematic(true);
    if (repositionPoint) {
      const bl::Vec3 at = repositionPoint->transform().position();
      // Only x and z come from the point, and the bus keeps its own height. With the point at (12,
      // 0, 30) and the bus at height 0.8, it ends at (12, 0.8, 30).
      bus->transform().setPosition({at.x, bus->transform().position().y, at.z});
      bus->transform().setEulerAngles(repositionPoint->transform().eulerAngles());
      // Hands the new pose to the physics world at once, as the transform was set directly and not
      // by the simulation.
      if (auto* world = engine().system<bl::PhysicsWorld>()) world->syncTransforms();
    } else {
      engine().log().warning("ParkingSpotColliderScript on '" + object().path() +
                             "': no 'repositionPoint'; the bus stays where it stopped");
    }
  } else {
    engine().log().warning("ParkingSpotColliderScript on '" + object().path() + "': no bus tagged \"Car\"");
  }
  if (bl::Object* arrow = spotPart(transform(), "Arrow")) arrow->setActive(false);
  switchOffNamed(gamePlayName);
  switchOffNamed(progressbarName);
  startSequence(levelCompleteCameraSequence());
}

bl::Sequence ParkingSpotColliderScript::levelCompleteCameraSequence() {
  // The signs' background and the bus's sounds stay on during this pause and go off just before
  // the camera takes over.
  co_await bl::waitSeconds(kParkingCameraDelay);
  if (bl::Object* bus = engine().findWithTag("Car")) {
    if (bl::Transform* sounds = bus->transform().find("Sounds")) sounds->object().setActive(false);
  }
  showSign(signs_.fillerBg, false);
  // Looked up again in case the camera was not in the scene when this component was enabled.
  if (!levelCompletCam) levelCompletCam = findNamedAnywhere(engine(), levelCompleteCameraName);
  if (!levelCompletCam) {
    openLevelCompleteWithoutCamera();
    co_return;
  }
  levelCompletCam->setActive(true);
  // A result of 0 means that nothing took the message. The screen is then opened directly, as no
  // camera flight will lead to it.
  if (levelCompletCam->sendMessage("AnimateCamera") == 0) openLevelCompleteWithoutCamera();
}

void ParkingSpotColliderScript::openLevelCompleteWithoutCamera() {
  openLevelCompleteScreen(engine(),
                          "no camera '" + levelCompleteCameraName + "' takes the message AnimateCamera");
}

void ParkingSpotColliderScript::switchOffNamed(const std::string& name) {
  // An empty name means there is nothing to switch off, and a name that is not found is skipped
  // silently.
  if (name.empty()) return;
  if (bl::Object* o = engine().find(name)) o->setActive(false);
}

}  // namespace busline
