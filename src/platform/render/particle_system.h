#pragma once
// Billboard particles: emitted at a rate, in bursts or on demand, moved by
// speed, gravity and drag, and shaped over their lifetime by size and colour
// curves. They are simulated every frame in game time whether or not anything
// is drawn. New particles leave along the object's up axis.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/math/random.h"
#include "platform/render/material.h"

namespace bl {

enum class ParticleShape { Cone, Sphere };

struct Particle {
  Vec3 position;  // world space (object space when the system is not in world space)
  Vec3 velocity;  // m/s
  Color startColor;
  Color color;      // now
  float startSize;  // m
  float size;       // m, now
  float age;        // s
  float lifetime;   // s
};

// Evenly spaced keys from birth (first) to death (last); an empty list reads 1 (white).
float evaluateCurve(const std::vector<float>& keys, float t);
Color evaluateGradient(const std::vector<Color>& keys, float t);

class ParticleSystem : public Component {
 public:
  // "smoke", "fire", "explosion", "sparks" or "stars". On creation, every
  // setting still at its default takes the preset's value; settings given
  // other values (in data, before creation) keep them.
  std::string preset;
  float duration = 5;  // s, one emission cycle
  bool looping = true;
  bool playOnAwake = true;
  Vec2 startLifetime{1, 2};     // s, each particle gets a value between the two
  Vec2 startSpeed{1, 2};        // m/s
  Vec2 startSize{0.3f, 0.5f};   // m
  Color startColor = Color::white();
  Color startColorAlt = Color::white();  // each particle starts between the two colours
  float gravity = 0;                     // multiples of 9.81 m/s^2 downwards (negative rises)
  float drag = 0;                        // 1/s, share of the speed lost per second
  float emissionRate = 10;               // particles/s while playing
  std::vector<Vec2> bursts;              // (s into the cycle, particle count)
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25;     // degrees, half-angle of the cone
  float shapeRadius = 0.1f;  // m, of the cone's base disc or of the sphere
  bool worldSpace = true;    // particles stay behind when the object moves
  int maxParticles = 500;
  std::vector<float> sizeOverLifetime;   // size factors
  std::vector<Color> colorOverLifetime;  // multiply the start colour
  std::shared_ptr<Material> material;    // nullptr: "material:ParticleAlpha"
  int randomSeed = 0;                    // 0: taken from the object's name

  void play();
  // Stops emitting; living particles fade out unless cleared.
  void stop(bool clearParticles = false);
  void pause();
  void clear();
  // Emits at once, playing or not.
  void emit(int count);
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  // Playing, or particles still alive.
  bool isAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Advances the simulation (every frame does this with the frame time).
  void simulate(float seconds);
  // Replaces every setting and the material with the preset's. False (and
  // nothing changed) for an unknown name.
  bool applyPreset(std::string_view name);
  // World-space box around the living particles.
  Bounds bounds() const;

  static void describe(TypeBuilder<ParticleSystem>& t);
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void everyFrame() override;

 private:
  void spawn();
  void seed();
  uint64_t seedFromName() const;
  void mergePreset();
  // The preset's settings (not its material) into `into`; false for an unknown name.
  static bool presetSettings(std::string_view name, ParticleSystem& into);
  static const char* presetMaterial(std::string_view name);

  std::vector<Particle> particles_;
  std::vector<bool> burstFired_;
  Random random_;
  float cycleTime_ = 0;        // s into the current cycle
  float emissionCarry_ = 0;    // particles owed to the rate
  bool playing_ = false;
  bool paused_ = false;
  bool seeded_ = false;
  Bounds bounds_;
};

}  // namespace bl
