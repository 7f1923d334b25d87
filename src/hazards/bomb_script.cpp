/*
 * Runs a countdown that ends in a single scripted blast. everyFrame takes the time down and starts
 * the sequence; onTriggerEnter only notes that the bus got across. blast() reads that note once,
 * then goes through the fuse, the explosion with the swap of bridge models, and the aftermath, so
 * the next objective or the failure dialog comes about 3.5 s after it starts.
 */
#include "hazards/bomb_script.h"

#include <algorithm>
#include <cmath>

#include "hazards/countdown_clock.h"
#include "level/scene_lookup.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "state/constants.h"
#include "vehicle/child_lookup.h"

namespace busline {

namespace {

constexpr int kBombTickSecond = 15;          // the tick starts in this whole second left
constexpr double kBombFuseSeconds = 0.5;     // s from the cut to the explosion
constexpr double kBombAftermathSeconds = 3;  // s on the ruin before the level goes on or fails
constexpr const char* kBombBusBodyName = "Busbody";

}  // namespace

void BombScript::describe(bl::TypeBuilder<BombScript>& t) {
  t.field("timerText", &BombScript::timerText)
      .field("defaultTime", &BombScript::defaultTime)
      .field("gameplayUI", &BombScript::gameplayUI)
      .field("levelFailedDialog", &BombScript::levelFailedDialog)
      .field("explosionParticles", &BombScript::explosionParticles)
      .field("bridge", &BombScript::bridge)
      .field("brokenBridge", &BombScript::brokenBridge)
      .field("cam", &BombScript::cam)
      .field("objDialog", &BombScript::objDialog)
      .field("blocks", &BombScript::blocks)
      .message("PlayTick", &BombScript::PlayTick);
}

void BombScript::onFirstFrame() {
  gameTime_ = static_cast<float>(defaultTime);
  if (timerText) timerText->setText(countdownText(gameTime_));
  showCountdownPanel(timerText.get());
}

void BombScript::everyFrame() {
  if (!isTimerActive_ || countdownPaused()) return;
  if (gameTime_ > 0) {
    // Stops at exactly 0, so the text reads 00:00 this frame and the blast is reached on the next
    // unpaused one.
    gameTime_ = std::clamp(gameTime_ - engine().time().deltaTime(), 0.0f, static_cast<float>(defaultTime));
    if (timerText) timerText->setText(countdownText(gameTime_));
    // Holds for the whole second from 15.99 down to 15, so PlayTick is queued on each of its
    // frames; a call that finds the tick playing does nothing.
    if (static_cast<int>(std::floor(gameTime_)) == kBombTickSecond) invoke("PlayTick", kCountdownTickDelay);
    return;
  }
  // While the level counts as complete, the time stays at zero and no blast starts.
  if (Constants::isLevelComplete) return;
  if (timerText) timerText->setText("00:00");
  // The sequence spans many frames; without this each of them could start another.
  isTimerActive_ = false;
  startSequence(blast());
}

void BombScript::onTriggerEnter(bl::Collider& other) {
  // The collider that enters may belong to a child of the bus, so the tag is read from the root.
  if (other.object().transform().root().object().compareTag("Car")) vehiclePassed_ = true;
}

void BombScript::PlayTick() {
  playCountdownTick(engine(), timerText.get());
}

bl::Sequence BombScript::blast() {
  if (gameplayUI) gameplayUI->setActive(false);
  if (cam) cam->setActive(true);
  if (blocks) {
    for (bl::Transform* piece : blocks->transform().children()) {
      if (auto* body = piece->object().getComponent<bl::RigidBody>()) body->setKinematic(false);
    }
  }
  bl::Ref<bl::Object> bus =
      findPlayerBus(engine(), "BombScript on '" + object().path() + "'", reportedNoBus_);
  // Fixed before the waits: a bus that reaches the trigger during the fuse has already failed and
  // must not get the parking objective as well.
  const bool passed = vehiclePassed_;
  if (passed) {
    if (bus) {
      if (auto* body = bus->getComponent<bl::RigidBody>()) body->setKinematic(true);
    }
  } else {
    // Set before the fuse, so countdownPaused() holds the countdowns from this moment.
    Constants::isLevelFail = true;
    Constants::levelFailedText = kReasonBridgeCollapsed;
  }
  co_await bl::waitSeconds(kBombFuseSeconds);

  if (explosionParticles) {
    bl::Object* copy = engine().clone(*explosionParticles);
    copy->transform().setPose(explosionParticles->transform().position(),
                              explosionParticles->transform().rotation());
    copy->setActive(true);
  }
  if (cam) cam->sendMessage("ShakeCamera");
  if (bridge) bridge->setActive(false);
  if (brokenBridge) brokenBridge->setActive(true);
  if (!passed && bus) {
    bus->sendMessage("BlastCar");
    if (bl::Object* body = findChildDeep(*bus, kBombBusBodyName)) {
      // The renderer's own copy: the shared paint would burn every bus of the run.
      if (auto* renderer = body->getComponent<bl::MeshRenderer>()) renderer->material()->color = {0, 0, 0, 1};
    }
  }
  co_await bl::waitSeconds(kBombAftermathSeconds);

  if (passed) {
    if (objDialog) objDialog->ShowObjective(kBombParkingObjective, cam, 0);
  } else if (levelFailedDialog) {
    levelFailedDialog->setActive(true);
  }
}

}  // namespace busline
