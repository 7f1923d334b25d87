// The ready-made looks: smoke, fire, explosion, sparks and stars.
#include <string>

#include "platform/core/engine.h"
#include "platform/core/load_context.h"
#include "platform/core/type_registry.h"
#include "platform/render/particle_system.h"

namespace bl {

namespace {

// Gives each preset the same starting point, whatever the system held before. Lifetime, speed and
// size ranges are not reset, so each preset must set them. The rate goes to 0, not the class
// default of 10: the burst presets rely on that to emit nothing between bursts.
void resetSettings(ParticleSystem& p) {
  p.duration = 5;
  p.looping = true;
  p.startColorAlt = p.startColor = Color::white();
  p.gravity = 0;
  p.drag = 0;
  p.emissionRate = 0;
  p.bursts.clear();
  p.shape = ParticleShape::Cone;
  p.shapeAngle = 25;
  p.shapeRadius = 0.1f;
  p.worldSpace = true;
  p.maxParticles = 500;
  p.sizeOverLifetime.clear();
  p.colorOverLifetime.clear();
}

}  // namespace

// Smoke and explosion reach the last return, and so would an unknown name, so callers check the
// name with presetSettings() first.
const char* ParticleSystem::presetMaterial(std::string_view name) {
  if (name == "fire" || name == "sparks") return "ParticleAdditive";
  if (name == "stars") return "ParticleStars";
  return "ParticleAlpha";
}

bool ParticleSystem::applyPreset(std::string_view name) {
  // Living particles are kept: they hold their start size and colour but follow the new curves
  // from the next step.
  if (!presetSettings(name, *this)) return false;
  preset = std::string(name);
  material = engine().assets().get<Material>(presetMaterial(name));
  return true;
}

// The reset sits inside each branch, so an unknown name returns false with p untouched.
bool ParticleSystem::presetSettings(std::string_view name, ParticleSystem& p) {
  if (name == "smoke") {
    // Puffs that rise, grow and thin out (wheel smoke emits them one by one).
    resetSettings(p);
    p.emissionRate = 6;
    p.startLifetime = {1.6f, 2.4f};
    p.startSpeed = {0.4f, 1.0f};
    p.startSize = {0.5f, 0.8f};
    p.startColor = {0.78f, 0.78f, 0.8f, 0.55f};
    p.startColorAlt = {0.62f, 0.62f, 0.65f, 0.45f};
    // Works out to about 0.29 m/s^2 upwards (0.03 * 9.81).
    p.gravity = -0.03f;
    p.drag = 0.8f;
    p.shapeAngle = 20;
    p.shapeRadius = 0.2f;
    p.sizeOverLifetime = {1, 2.2f, 3.2f};
    // Four keys sit at thirds of the life. Halfway through, alpha is midway between 1 and 0.4, so
    // 0.7, times a start alpha of 0.55 gives about 0.39.
    p.colorOverLifetime = {{1, 1, 1, 0.2f}, {1, 1, 1, 1}, {1, 1, 1, 0.4f}, {1, 1, 1, 0}};
  } else if (name == "fire") {
    resetSettings(p);
    p.emissionRate = 35;
    p.startLifetime = {0.5f, 0.9f};
    p.startSpeed = {1.0f, 2.2f};
    p.startSize = {0.5f, 0.9f};
    p.startColor = {1, 0.75f, 0.25f, 1};
    p.startColorAlt = {1, 0.45f, 0.1f, 1};
    p.gravity = -0.1f;
    p.shapeAngle = 12;
    p.shapeRadius = 0.35f;
    p.sizeOverLifetime = {0.8f, 1, 0.3f};
    p.colorOverLifetime = {{1, 1, 1, 0.9f}, {1, 0.6f, 0.35f, 0.7f}, {0.5f, 0.2f, 0.1f, 0}};
  } else if (name == "explosion") {
    // One burst of hot smoke thrown outwards, braking quickly.
    resetSettings(p);
    p.duration = 1;
    p.looping = false;
    // Time 0 is due on the first step after play(), and without looping it fires once.
    p.bursts = {{0, 70}};
    p.startLifetime = {0.7f, 1.4f};
    p.startSpeed = {4, 10};
    p.startSize = {1.0f, 2.0f};
    p.startColor = {1, 0.8f, 0.35f, 1};
    p.startColorAlt = {1, 0.45f, 0.15f, 1};
    p.gravity = -0.15f;
    p.drag = 3;
    p.shape = ParticleShape::Sphere;
    p.shapeRadius = 0.5f;
    p.sizeOverLifetime = {0.6f, 1.4f, 2};
    p.colorOverLifetime = {{1, 1, 1, 1}, {0.6f, 0.35f, 0.25f, 0.8f}, {0.2f, 0.2f, 0.2f, 0}};
  } else if (name == "sparks") {
    resetSettings(p);
    p.duration = 0.5f;
    p.looping = false;
    p.bursts = {{0, 40}};
    p.startLifetime = {0.3f, 0.7f};
    p.startSpeed = {5, 11};
    p.startSize = {0.06f, 0.12f};
    p.startColor = {1, 0.95f, 0.7f, 1};
    p.startColorAlt = {1, 0.7f, 0.25f, 1};
    p.gravity = 1;
    p.shapeAngle = 60;
    p.colorOverLifetime = {{1, 1, 1, 1}, {1, 0.6f, 0.2f, 0}};
  } else if (name == "stars") {
    // A twinkle of little stars for a reward.
    resetSettings(p);
    p.duration = 1;
    p.looping = false;
    p.bursts = {{0, 24}};
    p.startLifetime = {0.9f, 1.5f};
    p.startSpeed = {2, 4.5f};
    p.startSize = {0.3f, 0.55f};
    p.startColor = {1, 0.9f, 0.2f, 1};
    p.startColorAlt = {1, 1, 0.6f, 1};
    p.gravity = 0.35f;
    p.drag = 1;
    p.shape = ParticleShape::Sphere;
    p.shapeRadius = 0.3f;
    p.sizeOverLifetime = {0.6f, 1, 0};
  } else {
    return false;
  }
  return true;
}

void ParticleSystem::mergePreset() {
  ParticleSystem defaults, look;
  if (!presetSettings(preset, look)) {
    engine().log().error("unknown particle preset '" + preset + "' on '" + object().path() +
                         "' (known: smoke, fire, explosion, sparks, stars)");
    return;
  }
  const TypeInfo* info = typeInfo();
  // With no field list there is nothing to compare, so the whole preset is written over the
  // current settings.
  if (!info) {
    presetSettings(preset, *this);
  } else {
    const CloneMap sameObjects;
    for (const FieldInfo& f : info->fields) {
      if (f.name == "preset" || f.name == "material") continue;
      // A setting counts as untouched when it writes out the same as a fresh system's. A value
      // given in data that equals the default can't be told apart: an emissionRate of 10 with
      // "smoke" becomes 6.
      if (f.write(*this) == f.write(defaults)) f.copy(look, *this, sameObjects);
    }
  }
  if (!material) material = engine().assets().get<Material>(presetMaterial(preset));
}

}  // namespace bl
