/*
 * Runs a gangster's aim, bursts and death. While the line of fire starts at colliderObj, a ray
 * each frame sets isActive_, and its change to true starts a burst loop. That loop switches the
 * animators' "Fire" on and off at random intervals, and the on phase starts a shot loop that plays
 * the sound and takes health from the bus. The animator's "Fire" is thus the state shared by both
 * loops, while isDead_ ends them.
 */
#include "hazards/shootig_script.h"

#include <string>

#include "level/scene_lookup.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "vehicle/child_lookup.h"
#include "vehicle/health/vehicle_health_script.h"

namespace busline {

namespace {

constexpr float kLineOfFireLength = 20;    // m
constexpr float kBurstMinSeconds = 1.5f;   // s between burst changes, at least
constexpr float kBurstMaxSeconds = 2.5f;   // s, at most
constexpr double kShotSeconds = 0.1;       // s between shots: ten a second
constexpr float kDeadGangsterSeconds = 2;  // s from the death to the object's removal
constexpr const char* kHealthObjectName = "VehicleHealthScript";
constexpr const char* kMuzzleFlashName = "MuzzleFlash";

}  // namespace

void ShootigScript::describe(bl::TypeBuilder<ShootigScript>& t) {
  t.field("gunAnimator", &ShootigScript::gunAnimator)
      .field("gunSound", &ShootigScript::gunSound)
      .field("gunSoundClip", &ShootigScript::gunSoundClip)
      .field("spot", &ShootigScript::spot)
      .field("colliderObj", &ShootigScript::colliderObj)
      .field("alwaysFire", &ShootigScript::alwaysFire)
      .message("Dead", &ShootigScript::Dead)
      .message("StartShooting", &ShootigScript::StartShooting);
}

void ShootigScript::onFirstFrame() {
  // An always-firing gangster returns before the health lookup below, because it never calls
  // hitBus.
  target_ = findPlayerBus(engine(), "ShootigScript on '" + object().path() + "'", reportedNoBus_);
  animator_ = object().getComponent<bl::Animator>();
  if (alwaysFire) {
    isActive_ = true;
    StartShooting();
    return;
  }
  if (bl::Object* holder = findNamedAnywhere(engine(), kHealthObjectName))
    vehicleHealthScript_ = holder->getComponent<VehicleHealthScript>();
  if (!vehicleHealthScript_) {
    // Falls back to a search by type when the named object is missing or does not carry the
    // script.
    if (auto* anywhere = engine().findObjectOfType<VehicleHealthScript>(true))
      vehicleHealthScript_ = anywhere;
  }
}

void ShootigScript::everyFrame() {
  if (alwaysFire) return;
  if (!isDead_) aimAtBus();
  if (colliderObj) watchLineOfFire();
}

void ShootigScript::onDisable() {
  // Sequences end with the object; the next activation may start a shot loop again.
  shotLoopRunning_ = false;
}

void ShootigScript::aimAtBus() {
  if (!target_) return;
  bl::Transform& self = object().transform();
  self.lookAt(target_->transform().position());
  bl::Vec3 euler = self.eulerAngles();
  // Dropping the pitch keeps the gangster upright when the bus's origin is higher or lower than
  // its own.
  euler.x = 0;
  self.setEulerAngles(euler);
}

void ShootigScript::watchLineOfFire() {
  auto* world = engine().system<bl::PhysicsWorld>();
  if (!world) return;
  bl::RaycastHit hit;
  bl::RayQuery query;
  query.maxDistance = kLineOfFireLength;
  query.hitTriggers = false;  // spots, gates and people's volumes do not block the line
  const bl::Transform& origin = colliderObj->transform();
  const bool any = world->raycast(origin.position(), origin.forward(), hit, query);
  // The tag is read from the root of whatever was hit, so a collider on a child part of the bus
  // counts as the bus.
  const bool onBus = any && hit.object && hit.object->transform().root().object().compareTag("Car");
  if (onBus) {
    // Only the step from inactive to active starts a loop. Without this test each frame with the
    // bus in line would add one.
    if (!isActive_) {
      isActive_ = true;
      StartShooting();
    }
    return;
  }
  // This does not cut a burst short. The burst loop reads the flag at its next wake-up, up to 2.5
  // s later.
  isActive_ = false;
}

void ShootigScript::StartShooting() {
  startSequence(burstLoop(0));
}

bool ShootigScript::firing() const {
  return animator_ && animator_->getBool("Fire");
}

void ShootigScript::setFire(bool fire) {
  if (gunAnimator) gunAnimator->setBool("Fire", fire);
  if (animator_) animator_->setBool("Fire", fire);
}

bl::Sequence ShootigScript::burstLoop(float delay) {
  while (true) {
    co_await bl::waitSeconds(delay);
    if (isDead_) co_return;
    // Each wake-up flips the state while active: "Fire" goes on, 1.8 s later firing() is true so
    // it goes off, and after the next wait it goes on again. While inactive the result is false,
    // so the loop idles but does not end.
    const bool fire = isActive_ && !firing();
    setFire(fire);
    delay = engine().random().range(kBurstMinSeconds, kBurstMaxSeconds);
    if (fire) startShotLoop();
  }
}

// Each re-entry into the line of fire starts a burst loop of its own; one shot
// loop per gangster keeps the hits at ten a second however many there are.
void ShootigScript::startShotLoop() {
  if (shotLoopRunning_) return;
  shotLoopRunning_ = true;
  startSequence(shotLoop());
}

bl::Sequence ShootigScript::shotLoop() {
  while (true) {
    if (gunSound && gunSoundClip) gunSound->playOneShot(gunSoundClip);
    ++shotsFired_;
    if (!firing() || isDead_) break;
    if (!alwaysFire) hitBus();
    // The "Fire" flag is tested between shots, so a 2 s burst makes at most about 20 hits.
    co_await bl::waitSeconds(kShotSeconds);
  }
  shotLoopRunning_ = false;
}

void ShootigScript::hitBus() {
  if (vehicleHealthScript_) {
    vehicleHealthScript_->DecreaseHealth();
    return;
  }
  if (!warnedNoHealth_) {
    warnedNoHealth_ = true;
    engine().log().warning("ShootigScript on '" + object().path() +
                           "': no VehicleHealthScript in the scene, the shots do no damage");
  }
}

void ShootigScript::Dead() {
  if (isDead_) return;
  // Set before anything else, so that a second "Dead" message does nothing and a waiting burst
  // loop ends at its next wake-up without switching "Fire" back on.
  isDead_ = true;
  setFire(false);
  if (spot) spot->setActive(false);
  if (animator_) {
    animator_->setBool("Dead", true);
    animator_->play("death");
  }
  if (gunAnimator) {
    bl::Object& gun = gunAnimator->object();
    gunAnimator->setEnabled(false);
    // Taken off the gangster so that the gun is not removed along with it. The solid box and the
    // non-kinematic body then let it drop and lie on the ground.
    gun.transform().setParent(nullptr, true);
    if (auto* box = gun.getComponent<bl::BoxCollider>()) {
      box->setEnabled(true);
      box->setTrigger(false);
    }
    if (auto* body = gun.getComponent<bl::RigidBody>()) body->setKinematic(false);
    if (bl::Object* flash = findChildDeep(gun, kMuzzleFlashName)) engine().destroy(flash);
  }
  if (colliderObj) {
    if (auto* box = colliderObj->getComponent<bl::BoxCollider>()) {
      box->setEnabled(true);
      box->setTrigger(false);
    }
  }
  // The delay leaves the death animation time to be seen.
  engine().destroy(&object(), kDeadGangsterSeconds);
}

}  // namespace busline
