/*
 * Makes a bus body clear checkpoints. The setup function puts a silent source and the trigger
 * script on the body; a trigger hit then destroys the checkpoint, messages its parent and plays
 * the sound.
 */
#include "missions/car_body_collision_script.h"

#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "state/saved_progress.h"

namespace busline {

void CarBodyCollisionScript::describe(bl::TypeBuilder<CarBodyCollisionScript>& t) {
  t.field("checkpointSound", &CarBodyCollisionScript::checkpointSound);
}

void CarBodyCollisionScript::onTriggerEnter(bl::Collider& other) {
  bl::Object& checkpoint = other.object();
  if (checkpoint.name().find("CheckPoint") == std::string::npos) return;
  // The parent is read before the checkpoint is destroyed, because it is the one that gets the
  // message.
  bl::Object* route = checkpoint.parent();
  engine().destroy(&checkpoint);
  if (route) route->sendMessage("CheckPointReached");
  // A stored sfx value of 0 means that effects are on.
  if (checkpointSound && SavedProgress(engine()).sfx() == 0) checkpointSound->play();
}

void addCarBodyCollision(bl::Object& body) {
  auto* sound = body.addComponent<bl::AudioSource>();
  sound->playOnAwake = false;
  bl::Engine& engine = body.engine();
  // Content tests build buses without sounds; the clip is then left out.
  if (engine.assets().hasKind(bl::AudioClip::kAssetKind)) {
    std::string error;
    sound->clip = engine.assets().get<bl::AudioClip>("checkpoint", &error);
    if (!sound->clip) engine.log().error("bus body '" + body.path() + "': " + error);
  }
  // The script is added even when no clip was found, so checkpoints still work without their
  // sound.
  body.addComponent<CarBodyCollisionScript>()->checkpointSound = sound;
}

}  // namespace busline
