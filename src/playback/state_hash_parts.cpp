/*
 * Feeds the game's state to the engine's state hash as five named parts, each a function that adds
 * its values in a fixed order. The recorder stores the resulting hash as a run's end state, so
 * adding, dropping or reordering a value here makes earlier recordings end in a different hash.
 */
#include "playback/state_hash_parts.h"

#include "platform/app/state_hash.h"
#include "platform/core/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/storage/store_system.h"
#include "state/constants.h"
#include "traffic/traffic_names.h"
#include "vehicle/car_control.h"

namespace busline {

namespace {

// An object without a rigid body adds no velocities, rather than zeros.
void hashBody(const bl::Object& object, bl::StateHasher& h) {
  h.addString(object.name());
  h.addVec3(object.transform().position());
  h.addQuat(object.transform().rotation());
  if (const bl::RigidBody* body = object.getComponent<bl::RigidBody>()) {
    h.addVec3(body->velocity());
    h.addVec3(body->angularVelocity());
  }
}

void hashBuses(bl::Engine& engine, bl::StateHasher& h) {
  // Only where the bus is and how it moves: its input fields are rewritten by whoever drives it
  // (the controls, the autopilot or a replay), each in its own moment of the frame.
  for (const CarControl* car : engine.findObjectsOfType<CarControl>()) hashBody(car->object(), h);
}

void hashTraffic(bl::Engine& engine, bl::StateHasher& h) {
  for (const char* tag : {kNodePathCarTag, kAiCarTag}) {
    const std::vector<bl::Object*> cars = engine.findAllWithTag(tag);
    // The count marks where one tag's cars end, so a car that changes tag changes the hash. The
    // cars go in as the engine lists them, so that order counts too.
    h.addInt(static_cast<int64_t>(cars.size()));
    for (const bl::Object* car : cars) hashBody(*car, h);
  }
}

// These are globals, so the engine argument is not needed. Text and numbers count exactly: even a
// different levelFailedText gives another hash.
void hashFlags(bl::Engine&, bl::StateHasher& h) {
  h.addInt(Constants::levelNum);
  h.addString(Constants::levelObj);
  h.addBool(Constants::isLevelComplete);
  h.addBool(Constants::isLevelFail);
  h.addBool(Constants::ignoreCollision);
  h.addString(Constants::SceneToLoad);
  h.addBool(Constants::isFromGamePlay);
  h.addBool(Constants::shownOnStart);
  h.addInt(Constants::adCount);
  h.addInt(Constants::gamePlayAdCount);
  h.addBool(Constants::isNeutral);
  h.addString(Constants::levelFailedText);
  h.addInt(Constants::starCount);
  h.addBool(Constants::isRewinding);
  h.addBool(Constants::isGameOver);
  h.addBool(Constants::isSlowMotion);
  h.addBool(Constants::easyModeSelected);
}

void hashSavedKeys(bl::Engine& engine, bl::StateHasher& h) {
  const bl::KeyValueStore* store = bl::savedProgress(engine);
  // No store adds nothing, while an empty one still adds its two zero counts.
  if (!store) return;
  // Ordered maps: the same keys always go in in the same order.
  for (const auto* values : {&store->values(), &store->runOverrides()}) {
    h.addInt(static_cast<int64_t>(values->size()));
    for (const auto& [key, value] : *values) {
      h.addString(key);
      h.addInt(value);
    }
  }
}

}  // namespace

void registerStateHashParts(bl::Engine& engine) {
  bl::StateHashContributors& parts = bl::StateHashContributors::of(engine);
  parts.add("bus", hashBuses);
  parts.add("traffic", hashTraffic);
  parts.add("flags", hashFlags);
  parts.add("savedKeys", hashSavedKeys);
  // Catches runs that look alike but have drawn a different number of random values, and so would
  // part later.
  parts.add("random",
            [](bl::Engine& e, bl::StateHasher& h) { h.addInt(static_cast<int64_t>(e.random().state())); });
}

}  // namespace busline
