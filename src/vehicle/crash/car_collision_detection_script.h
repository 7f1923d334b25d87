#pragma once
// On the player's bus: decides which contacts end the level and why, awards the
// checkpoint stars, and runs the failure: crash sound, an optional replay of
// the hit point from "CarHitCamera", then after 2 s the rewind offer (reasons
// with "crashed") or the level-failed screen. ContinueFromCrash puts the bus
// back with 5 s of grace. The contact rules live in crash_rules.h.
#include <memory>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"

namespace bl {
struct Collision;
}

namespace busline {

class AdsManager;
class RecordingScript;
class RewindScript;

class CarCollisionDetectionScript : public bl::Component {
 public:
  float speed = 0;  // km/h at the last collision
  bl::Ref<bl::Object> gamePlayUI;
  bl::Ref<bl::Object> progressbar;
  bool canShowHitPoint = false;
  bl::Ref<RecordingScript> recordingScript;  // kept for the scene's wiring; the rewind has its own
  bl::Ref<RewindScript> rewindScript;
  bl::Ref<bl::AudioSource> carHit;    // the bump
  bl::Ref<bl::AudioSource> carCrash;  // the crash
  std::string starParticles;          // template of the star effect; a "stars" burst when empty
  std::shared_ptr<bl::Material> windScreen;
  bl::Ref<bl::Object> mainCamera;
  bl::Ref<bl::Object> rewindDialog;
  bl::Ref<bl::Object> watchAdDialog;
  bl::Ref<bl::Object> levelFailDialog;
  bl::Ref<bl::Object> carRecoverTimer;  // found under "Canvas" by name when it is needed
  bl::Ref<bl::Object> driveControls;    // the on-screen pedals and wheel, hidden with the HUD

  void GameOver(const bl::Collision* collision);
  void ContinueFromCrash();

  bool isDrowned() const { return isDrown; }
  bool lookingAtHitPoint() const { return canLook; }

  void onCreate() override;
  void onFirstFrame() override;
  void everyFrame() override;
  void everyPhysicsStep() override;
  void onCollisionEnter(const bl::Collision& collision) override;
  void onTriggerEnter(bl::Collider& other) override;

  static void describe(bl::TypeBuilder<CarCollisionDetectionScript>& t);

 private:
  void resolveSceneParts();
  void showPlayUI(bool shown);
  void fail(std::string reason, const bl::Collision* collision);
  void awardStar(bl::Object& checkpoint);
  bl::Sequence hitPointReplay();
  bl::Sequence failDialogSequence();
  bl::Sequence graceSequence();

  bl::Ref<bl::Object> hitCamera;
  bool canLook = false;
  bl::Vec3 targetPos;
  bl::Vec3 targetRot;
  bool isHitToBuilding = false;
  bl::Ref<bl::Object> prevCheckpoint;
  bl::Ref<bl::RigidBody> _rigidBody;
  bool isDrown = false;
  bl::Ref<AdsManager> adsManager;
  bool sawRewind_ = false;  // a rewind was open: its end clears isDrown
  bl::SequenceId grace_ = 0;
  float speedBeforeStep_ = 0;  // m/s
  bool failedHere_ = false;    // this bus ended the level; a rewind then ends in a continue
};

}  // namespace busline
