#pragma once
// One gangster: turns to the bus and, while the bus stands in its line of fire,
// shoots in bursts; every shot lowers the bus's health. Running it over
// ("Dead", from the crash detection) drops its gun and clears it away.
#include <memory>

#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"

namespace busline {

class VehicleHealthScript;

class ShootigScript : public bl::Component {
 public:
  bl::Ref<bl::Animator>
      gunAnimator;  // its object: box collider (trigger), kinematic body, child "MuzzleFlash"
  bl::Ref<bl::AudioSource> gunSound;
  std::shared_ptr<bl::AudioClip> gunSoundClip;  // one shot
  bl::Ref<bl::Object> spot;                     // the marker, hidden at death
  bl::Ref<bl::Object> colliderObj;  // optional: the line of fire starts here, along its forward axis
  bool alwaysFire = false;          // bursts from the start, no aim, no damage

  // Run over by the bus.
  void Dead();
  // One more burst loop; the scene may call it.
  void StartShooting();

  bool isActive() const { return isActive_; }
  bool isDead() const { return isDead_; }
  // Every shot fired, for tests and the report.
  int shotsFired() const { return shotsFired_; }

  void onFirstFrame() override;
  void everyFrame() override;
  void onDisable() override;

  static void describe(bl::TypeBuilder<ShootigScript>& t);

 private:
  bl::Sequence burstLoop(float delay);
  bl::Sequence shotLoop();
  void startShotLoop();
  bool firing() const;
  void setFire(bool fire);
  void aimAtBus();
  void watchLineOfFire();
  void hitBus();

  bool isActive_ = false;
  bool isDead_ = false;
  bool shotLoopRunning_ = false;
  bool warnedNoHealth_ = false;
  bool reportedNoBus_ = false;
  int shotsFired_ = 0;
  bl::Ref<bl::Animator> animator_;
  bl::Ref<bl::Object> target_;
  bl::Ref<VehicleHealthScript> vehicleHealthScript_;
};

}  // namespace busline
