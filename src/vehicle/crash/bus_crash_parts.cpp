/*
 * Adds the crash detection and the blast component to a bus, and gives the detection two sound
 * sources, each on a new child object.
 */
#include "vehicle/crash/bus_crash_parts.h"

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "vehicle/crash/car_collision_detection_script.h"
#include "vehicle/health/car_blast_script.h"

namespace busline {

namespace {

// The holder is a child of the bus, so the sound moves with it. A clip that cannot be loaded is
// logged, and the source is still returned without one.
bl::AudioSource* addCrashPartSound(bl::Engine& engine, bl::Object& bus, const std::string& name,
                                   const std::string& clip) {
  bl::Object* holder = engine.createObject(name, &bus.transform());
  auto* s = holder->addComponent<bl::AudioSource>();
  s->playOnAwake = false;
  s->loop = false;
  // A content test's engine has no audio: the source stays silent.
  if (engine.assets().hasKind(bl::AudioClip::kAssetKind)) {
    std::string error;
    s->clip = engine.assets().get<bl::AudioClip>(clip, &error);
    if (!s->clip) engine.log().error("bus '" + bus.name() + "': " + error);
  }
  return s;
}

}  // namespace

void addBusCrashParts(bl::Engine& engine, bl::Object& bus) {
  auto* detection = bus.addComponent<CarCollisionDetectionScript>();
  detection->carHit = addCrashPartSound(engine, bus, "HitSound", "bump");
  detection->carCrash = addCrashPartSound(engine, bus, "CrashSound", "crash");
  // Lets GameOver() replay a hit from the side camera; when false, it goes straight to the wait
  // for the dialog.
  detection->canShowHitPoint = true;
  bus.addComponent<CarBlastScript>();
}

}  // namespace busline
