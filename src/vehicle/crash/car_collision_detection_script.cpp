/*
 * Watches what the bus touches and turns a bad touch into a failed level. The collision and
 * trigger handlers sort out contacts that do not count, pick a reason and go through fail() to
 * GameOver(), which starts either the hit replay or the plain wait for a dialog.
 * ContinueFromCrash() lifts the failure and opens a grace period; it runs as a message, or from
 * everyFrame() when a rewind ends. Flags in Constants tie these together: isLevelFail lets only
 * the first failure through, and isNeutral holds off most new ones.
 */
#include "vehicle/crash/car_collision_detection_script.h"

#include <cmath>

#include "ads/ads_lookup.h"
#include "ads/ads_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tween_system.h"
#include "replay/recording_script.h"
#include "replay/rewind_script.h"
#include "state/constants.h"
#include "vehicle/child_lookup.h"
#include "vehicle/crash/crash_rules.h"
#include "level/scene_lookup.h"

namespace busline {

namespace {

constexpr float kCrashBumpSpeed = 5;             // km/h: slower touches make no sound
constexpr float kCrashHitCameraSide = 9.7f;      // m beside the hit point
constexpr float kCrashHitCameraHeight = 3.6f;    // m above it
constexpr double kCrashReplayStartDelay = 0.01;  // s
constexpr double kCrashReplayHoldSeconds = 0.7;  // s on the shaking first view, then on the swing
constexpr float kCrashReplaySwingSeconds = 1;    // s
constexpr double kCrashFailDialogDelay = 2;      // s before the offer or the failed screen
constexpr double kCrashGraceSeconds = 5;         // s of no failing after a continue
constexpr float kCrashStarEffectSeconds = 2;     // s the star burst lives
// These names are looked up at run time and must match the objects in the scene or on the bus. One
// that is not found just leaves its part out.
constexpr const char* kCrashHitCameraName = "CarHitCamera";
constexpr const char* kCrashTextName = "CrashTextImage";
constexpr const char* kCrashRecoverTimerName = "CarRecoverTimer";
constexpr const char* kCrashWindscreenName = "Windscreen";

void crashSetAnimatorDead(bl::Object* o) {
  // Null is accepted because a caller may pass on a parent() that does not exist.
  if (!o) return;
  if (auto* animator = o->getComponent<bl::Animator>()) animator->setBool("Dead", true);
}

}  // namespace

void CarCollisionDetectionScript::describe(bl::TypeBuilder<CarCollisionDetectionScript>& t) {
  t.field("speed", &CarCollisionDetectionScript::speed)
      .field("gamePlayUI", &CarCollisionDetectionScript::gamePlayUI)
      .field("progressbar", &CarCollisionDetectionScript::progressbar)
      .field("canShowHitPoint", &CarCollisionDetectionScript::canShowHitPoint)
      .field("recordingScript", &CarCollisionDetectionScript::recordingScript)
      .field("rewindScript", &CarCollisionDetectionScript::rewindScript)
      .field("carHit", &CarCollisionDetectionScript::carHit)
      .field("carCrash", &CarCollisionDetectionScript::carCrash)
      .field("starParticles", &CarCollisionDetectionScript::starParticles)
      .field("windScreen", &CarCollisionDetectionScript::windScreen)
      .field("mainCamera", &CarCollisionDetectionScript::mainCamera)
      .field("rewindDialog", &CarCollisionDetectionScript::rewindDialog)
      .field("watchAdDialog", &CarCollisionDetectionScript::watchAdDialog)
      .field("levelFailDialog", &CarCollisionDetectionScript::levelFailDialog)
      .field("carRecoverTimer", &CarCollisionDetectionScript::carRecoverTimer)
      .field("driveControls", &CarCollisionDetectionScript::driveControls)
      .message("ContinueFromCrash", &CarCollisionDetectionScript::ContinueFromCrash);
}

void CarCollisionDetectionScript::onCreate() {
  // The camera stays off until a crash; the reference is kept because the replay switches it on
  // again.
  if (bl::Object* cam = findNamedAnywhere(engine(), kCrashHitCameraName)) {
    hitCamera = cam;
    cam->setActive(false);
  }
  if (!windScreen) {
    // The windscreen all buses share: driving, every bus shows the same dark glass.
    bl::Object* glass = findChildDeep(object(), kCrashWindscreenName);
    if (auto* renderer = glass ? glass->getComponent<bl::MeshRenderer>() : nullptr)
      windScreen = renderer->sharedMaterial();
  }
  if (windScreen) windScreen->color = bl::Color{0, 0, 0, 1};
  _rigidBody = object().getComponent<bl::RigidBody>();
  // The star count starts again from zero whenever a bus is created.
  Constants::starCount = 0;
  resolveSceneParts();
}

// The bus is made by a generator, so what the scene does not wire is taken from the level scene's layout.
void CarCollisionDetectionScript::resolveSceneParts() {
  bl::Engine& e = engine();
  // Only empty references are filled, so whatever the scene wired wins, and the second call from
  // onFirstFrame() does not undo the first.
  if (!gamePlayUI) gamePlayUI = findScenePath(e, "Canvas/HUD");
  if (!watchAdDialog) watchAdDialog = findScenePath(e, "Canvas/WatchVideo");
  if (!levelFailDialog) levelFailDialog = findScenePath(e, "Canvas/LevelFailed");
  if (!rewindDialog) rewindDialog = findScenePath(e, "Canvas/Rewind");
  if (!driveControls) driveControls = findScenePath(e, "InputManager/Controls");
  if (!mainCamera) {
    if (bl::Camera* main = bl::Camera::main(e)) mainCamera = &main->object();
  }
}

void CarCollisionDetectionScript::showPlayUI(bool shown) {
  if (gamePlayUI) gamePlayUI->setActive(shown);
  if (driveControls) driveControls->setActive(shown);
}

void CarCollisionDetectionScript::onFirstFrame() {
  adsManager = findAdsManager(engine());
  // There may have been no main camera yet at creation; the retry also fills any other part still
  // empty.
  if (!mainCamera) resolveSceneParts();
}

void CarCollisionDetectionScript::everyFrame() {
  if (canLook && hitCamera) {
    hitCamera->transform().lookAt(targetPos);
    targetRot = hitCamera->transform().eulerAngles();
  }
  // The end of a rewind: a drowned bus is on dry land again, and a crashed one gets its grace.
  if (Constants::isRewinding) {
    // Remembers the rewind, so that the branch below runs once, on the first frame after it ends.
    sawRewind_ = true;
  } else if (sawRewind_) {
    sawRewind_ = false;
    isDrown = false;
    // failedHere_ limits this to a failure raised by this script; a level failed elsewhere is not
    // continued.
    if (failedHere_) ContinueFromCrash();
  }
}

void CarCollisionDetectionScript::everyPhysicsStep() {
  // Kept in m/s; onCollisionEnter() converts it, so 10 m/s becomes 36 km/h.
  speedBeforeStep_ = _rigidBody ? bl::length(_rigidBody->velocity()) : 0;
}

void CarCollisionDetectionScript::onCollisionEnter(const bl::Collision& collision) {
  if (!collision.object) return;
  bl::Object& other = *collision.object;
  // The speed it hit with: by now the step has already stopped the bus against the wall.
  speed = std::abs(speedBeforeStep_ * 3.6f);
  // Comes before the harmless check, so a bump into an object that cannot fail the level is heard
  // too.
  if (speed > kCrashBumpSpeed && !Constants::isLevelFail && carHit) carHit->play();

  std::string reason;
  // This branch goes around the checks below, so neither ignoreCollision nor the grace period
  // holds it back. An already failed or completed level still stops it in fail() and GameOver().
  if (other.compareTag(kCityTag) && isTippedOver(transform().rotation())) {
    // A bus on its side against a building fails even during a scripted sequence.
    reason = kReasonCrashed;
  } else {
    if (isHarmlessObject(other)) return;
    if (Constants::ignoreCollision || Constants::isLevelFail || Constants::isNeutral) return;
    if (other.compareTag(kAnimalTag)) {
      bl::Object* animal = other.parent();
      // Without its box the animal can no longer block the bus or report another hit through it.
      if (auto* box = other.getComponent<bl::BoxCollider>()) engine().destroy(box);
      if (animal) {
        animal->setTag(kHarmlessTag);
        animal->sendMessage("AnimalDead");
      }
      reason = kReasonAnimal;
    } else {
      reason = kReasonCrashed;
    }
  }
  // Replaces whatever reason was chosen above, the tipped-over one included. Here the name
  // decides, not the tag.
  if (nameHas(other, "Soldier")) {
    crashSetAnimatorDead(other.parent());
    reason = kReasonSoldier;
  }
  if (!Constants::isLevelFail && !Constants::isLevelComplete) {
    engine().log().info("the bus hit '" + other.path() + "' (tag " + other.tag() + ") at " +
                        std::to_string(static_cast<int>(speed)) + " km/h: " + reason);
  }
  // Passing the collision on is what makes the replay possible; the trigger handler has no contact
  // point and passes null.
  fail(std::move(reason), &collision);
}

void CarCollisionDetectionScript::onTriggerEnter(bl::Collider& collider) {
  const TriggerEffect effect = triggerEffectOf(collider);
  if (effect == TriggerEffect::None) return;
  // Stars and gangsters are skipped along with failures, so passing a checkpoint during a rewind
  // earns nothing.
  if (Constants::ignoreCollision || Constants::isNeutral || Constants::isRewinding) return;
  bl::Object& other = collider.object();
  switch (effect) {
    case TriggerEffect::KillGangster: {
      bl::Object* gangster = other.parent();
      engine().destroy(&other);
      gangster->setTag(kHarmlessTag);
      gangster->sendMessage("Dead");
      return;
    }
    case TriggerEffect::Star:
      awardStar(other);
      return;
    case TriggerEffect::Fail:
    case TriggerEffect::None:
      break;
  }
  if (nameHas(other, "Civilian") || nameHas(other, "Prisoner")) {
    engine().destroy(&collider);
    crashSetAnimatorDead(&other);
    canShowHitPoint = false;
  }
  // Makes GameOver() leave out the crash sound.
  if (nameHas(other, "Water")) isDrown = true;
  if (!Constants::isLevelFail && !Constants::isLevelComplete)
    engine().log().info("the bus entered '" + other.path() + "': " + triggerReasonOf(other));
  fail(triggerReasonOf(other), nullptr);
}

void CarCollisionDetectionScript::awardStar(bl::Object& checkpoint) {
  // The checkpoint goes at the end of the frame: its other entries in this frame find it still remembered.
  if (!prevCheckpoint) {
    ++Constants::starCount;
    if (bl::Object* route = checkpoint.parent()) {
      if (auto* sound = route->getComponent<bl::AudioSource>()) sound->play();
    }
    bl::Object* effect = nullptr;
    if (!starParticles.empty()) {
      effect = engine().instantiate(starParticles);
    } else {
      effect = engine().createObject("Star Particles", nullptr, false);
      // The preset is set before setActive(true), so the effect is switched on with it already in
      // place.
      effect->addComponent<bl::ParticleSystem>()->preset = "stars";
      effect->setActive(true);
    }
    if (effect) {
      effect->transform().setPose(checkpoint.transform().position(), checkpoint.transform().rotation());
      engine().destroy(effect, kCrashStarEffectSeconds);
    }
  }
  prevCheckpoint = &checkpoint;
  engine().destroy(&checkpoint);
}

void CarCollisionDetectionScript::fail(std::string reason, const bl::Collision* collision) {
  // While the level is already failed the reason that ended it stays on the screen.
  if (!Constants::isLevelFail && !Constants::isLevelComplete) Constants::levelFailedText = std::move(reason);
  GameOver(collision);
}

void CarCollisionDetectionScript::GameOver(const bl::Collision* collision) {
  if (Constants::isLevelFail || Constants::isLevelComplete) return;
  if (!isDrown && carCrash) carCrash->play();
  Constants::isLevelFail = true;
  failedHere_ = true;
  showPlayUI(false);
  // The replay needs the setting, a contact point and the hit camera. A failure from a trigger has
  // no collision, so it goes straight to the 2 s wait for the dialog.
  if (!canShowHitPoint || !collision || collision->contacts.empty() || !hitCamera) {
    startSequence(failDialogSequence());
    return;
  }
  targetPos = collision->contacts.front().point;
  // Puts the camera past the hit point, away from the bus along world x: a hit at x = 12 with the
  // bus at 10 gives 21.7, a hit at 8 gives -1.7.
  const float side = targetPos.x > transform().position().x ? kCrashHitCameraSide : -kCrashHitCameraSide;
  bl::Transform& cam = hitCamera->transform();
  cam.setPosition({targetPos.x + side, targetPos.y + kCrashHitCameraHeight, targetPos.z});
  // Where the swing ends: looking at the hit point from beside it.
  cam.lookAt(targetPos);
  // The camera was posed only to work out this rotation; hitPointReplay() moves it to the main
  // camera's view, if there is one, before showing it.
  targetRot = cam.eulerAngles();
  if (collision->object && nameHas(*collision->object, "building")) isHitToBuilding = true;
  startSequence(hitPointReplay());
}

bl::Sequence CarCollisionDetectionScript::hitPointReplay() {
  co_await bl::waitSeconds(kCrashReplayStartDelay);
  // Otherwise everyFrame() would keep turning the camera to the hit point and work against the
  // shake and the swing.
  canLook = false;
  if (hitCamera) {
    // The replay starts from the view the player had, read before mainCamera is switched off
    // below.
    if (bl::Camera* main = bl::Camera::main(engine())) {
      hitCamera->transform().setPose(main->transform().position(), main->transform().rotation());
    }
    if (mainCamera) mainCamera->setActive(false);
    hitCamera->setActive(true);
    hitCamera->sendMessage("ShakeCamera");
  }
  // Holds the bus where it hit; ContinueFromCrash() releases it.
  if (_rigidBody) _rigidBody->setKinematic(true);
  showPlayUI(false);
  if (progressbar) progressbar->setActive(false);
  co_await bl::waitSeconds(kCrashReplayHoldSeconds);
  auto* tweens = engine().system<bl::TweenSystem>();
  // A hit on a building keeps the first view: the swing is left out, but both waits stay the same.
  if (!isHitToBuilding && hitCamera && tweens) {
    const float side = targetPos.x > transform().position().x ? kCrashHitCameraSide : -kCrashHitCameraSide;
    tweens->rotate(hitCamera, targetRot, kCrashReplaySwingSeconds);
    tweens->move(hitCamera, {targetPos.x + side, targetPos.y + kCrashHitCameraHeight, targetPos.z},
                 kCrashReplaySwingSeconds);
  }
  // Shorter than the 1 s swing, whose last 0.3 s run into the dialog wait. From hit to dialog it
  // takes about 0.01 + 0.7 + 0.7 + 2 = 3.41 s.
  co_await bl::waitSeconds(kCrashReplayHoldSeconds);
  if (bl::Object* text = engine().find(kCrashTextName)) text->setActive(false);
  co_await failDialogSequence();
}

bl::Sequence CarCollisionDetectionScript::failDialogSequence() {
  // The wording picks the dialog: a reason containing "crashed" opens watchAdDialog, any other
  // levelFailDialog, so rewording a reason can change the screen. It is read before the wait, so a
  // later change of the text has no effect.
  const bool crashed = Constants::levelFailedText.find("crashed") != std::string::npos;
  co_await bl::waitSeconds(kCrashFailDialogDelay);
  bl::Ref<bl::Object> dialog = crashed ? watchAdDialog : levelFailDialog;
  if (dialog) dialog->setActive(true);
}

void CarCollisionDetectionScript::ContinueFromCrash() {
  Constants::isLevelFail = false;
  // Set in the same call that lifts the failure, so a bus still touching what it hit does not fail
  // again at once.
  Constants::isNeutral = true;
  failedHere_ = false;
  isDrown = false;  // else every later crash would be silent
  object().sendMessage("RecoverCar");
  // Hands the aim of the hit camera back to everyFrame().
  canLook = true;
  isHitToBuilding = false;
  if (mainCamera) mainCamera->setActive(true);
  if (hitCamera) hitCamera->setActive(false);
  if (_rigidBody) _rigidBody->setKinematic(false);
  showPlayUI(true);
  if (!carRecoverTimer)
    carRecoverTimer = findScenePath(engine(), std::string("Canvas/") + kCrashRecoverTimerName);
  if (carRecoverTimer) carRecoverTimer->setActive(true);
  // A second continue restarts the grace rather than letting the first one end it early.
  if (grace_) stopSequence(grace_);
  grace_ = startSequence(graceSequence());
}

bl::Sequence CarCollisionDetectionScript::graceSequence() {
  co_await bl::waitSeconds(kCrashGraceSeconds);
  if (carRecoverTimer) carRecoverTimer->setActive(false);
  Constants::isNeutral = false;
  // Marks that no grace is running, so the next continue does not try to stop a finished sequence.
  grace_ = 0;
}

}  // namespace busline
