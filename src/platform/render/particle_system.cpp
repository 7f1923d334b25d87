/*
 * Emits, moves and ages particles from a seeded random stream. onCreate() merges the preset,
 * seeds, then may call play(); everyFrame() passes the frame time to simulate(), which updates the
 * living particles, emits what the rate and the bursts owe through emit() and spawn(), and last
 * rebuilds the box that bounds() returns. Playing and paused are separate: after stop() living
 * particles still move and die, while pause() freezes the whole step.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/frustum.h"
#include "platform/render/render_world.h"

namespace bl {

namespace {

constexpr float kGravity = 9.81f;  // m/s^2

}  // namespace

float evaluateCurve(const std::vector<float>& keys, float t) {
  if (keys.empty()) return 1;
  if (keys.size() == 1) return keys[0];
  // Keys split the life into equal spans. With {1, 2.2, 3.2} and t = 0.75, pos is 1.5, so i is 1
  // and the result lies halfway from 2.2 to 3.2: 2.7.
  const float pos = clamp01(t) * static_cast<float>(keys.size() - 1);
  // At t = 1 pos is the last index; stopping i one key earlier keeps keys[i + 1] in the list, and
  // a blend of 1 still gives the last key.
  const size_t i = std::min(static_cast<size_t>(pos), keys.size() - 2);
  return lerp(keys[i], keys[i + 1], pos - static_cast<float>(i));
}

Color evaluateGradient(const std::vector<Color>& keys, float t) {
  if (keys.empty()) return Color::white();
  if (keys.size() == 1) return keys[0];
  const float pos = clamp01(t) * static_cast<float>(keys.size() - 1);
  const size_t i = std::min(static_cast<size_t>(pos), keys.size() - 2);
  return lerp(keys[i], keys[i + 1], pos - static_cast<float>(i));
}

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
  t.field("preset", &ParticleSystem::preset)
      .field("duration", &ParticleSystem::duration)
      .field("looping", &ParticleSystem::looping)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("startColor", &ParticleSystem::startColor)
      .field("startColorAlt", &ParticleSystem::startColorAlt)
      .field("gravity", &ParticleSystem::gravity)
      .field("drag", &ParticleSystem::drag)
      .field("emissionRate", &ParticleSystem::emissionRate)
      .field("bursts", &ParticleSystem::bursts)
      .field("shape", &ParticleSystem::shape)
      .field("shapeAngle", &ParticleSystem::shapeAngle)
      .field("shapeRadius", &ParticleSystem::shapeRadius)
      .field("worldSpace", &ParticleSystem::worldSpace)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
      .field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .field("material", &ParticleSystem::material)
      .field("randomSeed", &ParticleSystem::randomSeed);
}

uint64_t ParticleSystem::seedFromName() const {
  // FNV-1a: the same on every platform, so runs repeat exactly.
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : object().path()) h = (h ^ c) * 1099511628211ull;
  return h;
}

void ParticleSystem::seed() {
  // Both onCreate() and emit() call this, in either order; the flag stops a second call from
  // restarting the random stream.
  if (seeded_) return;
  random_.setSeed(randomSeed != 0 ? static_cast<uint64_t>(randomSeed) : seedFromName());
  seeded_ = true;
}

void ParticleSystem::onCreate() {
  // Must come before play(), which sizes burstFired_ from bursts the preset may bring.
  if (!preset.empty()) mergePreset();
  seed();
  if (playOnAwake) play();
}

void ParticleSystem::onEnable() {
  if (auto* world = RenderWorld::find(engine())) world->add(*this);
}

void ParticleSystem::onDisable() {
  if (auto* world = RenderWorld::find(engine())) world->remove(*this);
}

void ParticleSystem::everyFrame() { simulate(engine().time().deltaTime()); }

void ParticleSystem::play() {
  // Resuming keeps the cycle time, the carry and the fired bursts, so no burst of this cycle
  // repeats.
  if (paused_) {
    paused_ = false;
    return;
  }
  if (playing_) return;
  playing_ = true;
  cycleTime_ = 0;
  emissionCarry_ = 0;
  burstFired_.assign(bursts.size(), false);
}

void ParticleSystem::stop(bool clearParticles) {
  playing_ = false;
  paused_ = false;
  if (clearParticles) clear();
}

void ParticleSystem::pause() { paused_ = true; }

void ParticleSystem::clear() {
  particles_.clear();
  bounds_ = {transform().position(), {}};
}

void ParticleSystem::emit(int count) {
  seed();
  // Particles over the limit are dropped, not owed for later: with 490 alive and a limit of 500,
  // emit(40) adds 10.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(0, maxParticles); ++i) spawn();
}

void ParticleSystem::spawn() {
  Vec3 dir, pos;
  if (shape == ParticleShape::Sphere) {
    dir = random_.onUnitSphere();
    // The cube root spreads points evenly through the ball's volume; a plain random radius would
    // crowd the centre. A draw of 0.125 gives half the radius.
    pos = dir * (shapeRadius * std::cbrt(random_.value()));
  } else {
    const float phi = random_.range(0.0f, 2.0f * kPi);
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cap: 60 degrees
    // draws from 0.5 to 1.
    const float cosTheta = random_.range(std::cos(std::clamp(shapeAngle, 0.0f, 180.0f) * kDeg2Rad), 1.0f);
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    dir = {sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
    // The square root does the same for the disc's area. Sharing phi with dir makes particles fan
    // out from the axis, not cross it.
    const float r = shapeRadius * std::sqrt(random_.value());
    pos = {r * std::cos(phi), 0, r * std::sin(phi)};
  }
  Particle p;
  const float speed = random_.range(startSpeed.x, startSpeed.y);
  if (worldSpace) {
    p.position = transform().transformPoint(pos);
    p.velocity = transform().transformDirection(dir) * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  p.startColor = lerp(startColor, startColorAlt, random_.value());
  p.startSize = random_.range(startSize.x, startSize.y);
  // The floor keeps age / lifetime in simulate() from dividing by zero.
  p.lifetime = std::max(1e-3f, random_.range(startLifetime.x, startLifetime.y));
  p.age = 0;
  p.color = p.startColor * evaluateGradient(colorOverLifetime, 0);
  p.size = p.startSize * evaluateCurve(sizeOverLifetime, 0);
  particles_.push_back(p);
  // Particles emitted after this frame's step must not be culled before the next one.
  const Bounds here{worldSpace ? p.position : transform().transformPoint(p.position), Vec3::one() * (p.size * 0.5f)};
  if (particles_.size() == 1) {
    bounds_ = here;
  } else {
    bounds_.encapsulate(here);
  }
}

void ParticleSystem::simulate(float seconds) {
  if (paused_ || !(seconds > 0)) return;
  const Vec3 fall = (worldSpace ? Vec3::down() : transform().inverseTransformDirection(Vec3::down())) *
                    (gravity * kGravity * seconds);
  // Clamped so that a long step stops a particle instead of reversing it: drag 3 over 0.5 s would
  // give -0.5.
  const float keep = std::max(0.0f, 1 - drag * seconds);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap, so removal is cheap but order is not kept. i stays put
      // because the moved particle has not been stepped yet.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity = (p.velocity + fall) * keep;
    p.position += p.velocity * seconds;
    const float t = p.age / p.lifetime;
    p.size = p.startSize * evaluateCurve(sizeOverLifetime, t);
    p.color = p.startColor * evaluateGradient(colorOverLifetime, t);
    ++i;
  }
  if (playing_) {
    cycleTime_ += seconds;
    emissionCarry_ += std::max(0.0f, emissionRate) * seconds;
    // Whole particles are emitted and the fraction waits. At 35 per second and 1/60 s steps the
    // carry goes 0.58, then 1.17: one particle, 0.17 left.
    const int due = static_cast<int>(emissionCarry_);
    emissionCarry_ -= static_cast<float>(due);
    emit(due);
    // The bursts may have been replaced since play(), by applyPreset() for one, and the flags must
    // match them in number.
    if (burstFired_.size() != bursts.size()) burstFired_.assign(bursts.size(), false);
    for (size_t b = 0; b < bursts.size(); ++b) {
      if (!burstFired_[b] && cycleTime_ >= bursts[b].x) {
        burstFired_[b] = true;
        emit(static_cast<int>(bursts[b].y));
      }
    }
    if (cycleTime_ >= duration) {
      if (looping && duration > 0) {
        // The overshoot carries into the next cycle, so long runs don't drift: 5.01 s of a 5 s
        // cycle restarts at 0.01.
        cycleTime_ = std::fmod(cycleTime_, duration);
        burstFired_.assign(bursts.size(), false);
      } else {
        playing_ = false;
      }
    }
  }
  if (particles_.empty()) {
    bounds_ = {transform().position(), {}};
    return;
  }
  Vec3 lo = particles_[0].position, hi = lo;
  float biggest = 0;
  for (const Particle& p : particles_) {
    lo = min(lo, p.position);
    hi = max(hi, p.position);
    biggest = std::max(biggest, p.size);
  }
  Bounds b = Bounds::fromMinMax(lo, hi);
  // Positions are centres, so the box grows by half the largest size.
  b.extents += Vec3::one() * (biggest * 0.5f);
  bounds_ = worldSpace ? b : transformBounds(b, transform().localToWorld());
}

Bounds ParticleSystem::bounds() const { return bounds_; }

}  // namespace bl
