// Particle emission, lifetime and presets, simulated without drawing.
#include <gtest/gtest.h>

#include "platform/render/particle_system.h"
#include "render_test_support.h"

namespace bl::test {
namespace {

// Drives an emitter in an engine registered without a graphics context and checks what it holds
// after known amounts of time. Tests take an emitter from make(), set its public fields, then add
// particles by hand with emit() or let play() and bursts add them. Time passes either through
// run(), which steps engine frames, or through a direct simulate() call. The engine belongs to one
// test, so its objects and log do not carry over to the next.
class Particles : public ::testing::Test {
 protected:
  Particles() { registerRenderModule(engine, {}); }

  // The object starts inactive so that the fields are in place before the component wakes. A zero
  // rate and a lifetime of exactly one second mean that particles come from what the test asks
  // for.
  ParticleSystem& make(bool playOnAwake = false) {
    Object* o = engine.createObject("Emitter", nullptr, false);
    auto* p = o->addComponent<ParticleSystem>();
    p->playOnAwake = playOnAwake;
    p->startLifetime = {1, 1};
    p->emissionRate = 0;
    o->setActive(true);
    return *p;
  }
  // The small slack absorbs float rounding in the summed steps: 0.9 s at 0.05 s must give 18
  // frames, not a 19th.
  void run(float seconds, float step = 0.05f) {
    for (float t = 0; t < seconds - 1e-4f; t += step) engine.runFrame(step);
  }

  Engine engine;
};

TEST_F(Particles, EmitAddsParticlesUpToTheLimit) {
  ParticleSystem& p = make();
  p.emit(5);
  EXPECT_EQ(p.particleCount(), 5);
  EXPECT_FALSE(p.isPlaying());
  p.maxParticles = 7;
  // Five are alive and the limit is 7, so only two of these five are added.
  p.emit(5);
  EXPECT_EQ(p.particleCount(), 7);
}

TEST_F(Particles, ParticlesDieAtTheEndOfTheirLifetime) {
  ParticleSystem& p = make();
  p.emit(3);
  // Age reaches 0.9 s here, short of the 1 s lifetime; the next run takes it to 1.1 s.
  run(0.9f);
  EXPECT_EQ(p.particleCount(), 3);
  run(0.2f);
  EXPECT_EQ(p.particleCount(), 0);
  EXPECT_FALSE(p.isAlive());
}

TEST_F(Particles, SizeAndColourFollowTheirCurves) {
  ParticleSystem& p = make();
  p.startSize = {2, 2};
  p.sizeOverLifetime = {1, 0};
  p.colorOverLifetime = {{1, 1, 1, 1}, {1, 1, 1, 0}};
  p.emit(1);
  p.simulate(0.25f);
  ASSERT_EQ(p.particleCount(), 1);
  // A quarter of the way through, a curve from 1 to 0 gives 0.75; times the start size of 2 that
  // is 1.5.
  EXPECT_NEAR(p.particles()[0].size, 1.5f, 1e-4);
  EXPECT_NEAR(p.particles()[0].color.a, 0.75f, 1e-4);
}

TEST_F(Particles, RateEmitsWhilePlayingAndStopLetsParticlesFade) {
  ParticleSystem& p = make();
  p.emissionRate = 20;
  // Longer than the whole test, so the count shows emission alone: 20 per second for one second.
  p.startLifetime = {10, 10};
  p.play();
  run(1.0f);
  EXPECT_EQ(p.particleCount(), 20);
  // A plain stop() ends emission but leaves living particles; stop(true) removes them as well.
  p.stop();
  run(0.5f);
  EXPECT_EQ(p.particleCount(), 20);
  EXPECT_TRUE(p.isAlive());
  p.stop(true);
  EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(Particles, BurstsFireOncePerCycle) {
  ParticleSystem& p = make();
  p.startLifetime = {10, 10};
  p.duration = 1;
  // Each burst is a time in the cycle and a count: 4 at once, then 2 more at 0.5 s, and the system
  // stops itself after its 1 s duration.
  p.bursts = {{0, 4}, {0.5f, 2}};
  p.looping = false;
  p.play();
  run(0.3f);
  EXPECT_EQ(p.particleCount(), 4);
  run(1.0f);
  EXPECT_EQ(p.particleCount(), 6);
  EXPECT_FALSE(p.isPlaying());

  p.clear();
  p.looping = true;
  p.bursts = {{0, 4}};
  p.play();
  // Cycles begin at 0, 1 and 2 s, each firing 4.
  run(2.5f);
  EXPECT_EQ(p.particleCount(), 12);  // three cycles begun
}

TEST_F(Particles, PausedParticlesHoldStill) {
  ParticleSystem& p = make();
  p.startSpeed = {1, 1};
  p.emit(1);
  p.pause();
  const Vec3 before = p.particles()[0].position;
  run(0.5f);
  EXPECT_EQ(p.particles()[0].position, before);
  p.play();
  // Time spent paused must not age the particle: it is only 0.5 s old at the end, so index 0 still
  // exists.
  run(0.5f);
  EXPECT_NE(p.particles()[0].position, before);
}

TEST_F(Particles, EveryPresetEmitsAndUnknownOnesAreReported) {
  for (const char* name : {"smoke", "fire", "explosion", "sparks", "stars"}) {
    SCOPED_TRACE(name);
    ParticleSystem& p = make();
    ASSERT_TRUE(p.applyPreset(name));
    ASSERT_TRUE(p.material);
    p.play();
    run(0.2f);
    EXPECT_GT(p.particleCount(), 0);
  }
  Object* o = engine.createObject("Odd", nullptr, false);
  o->addComponent<ParticleSystem>()->preset = "glitter";
  o->setActive(true);
  // Exactly one error also proves that the five known presets above logged none.
  ASSERT_EQ(engine.log().count(LogLevel::Error), 1);
  const std::string& text = engine.log().entries().back().text;
  EXPECT_NE(text.find("'glitter'"), std::string::npos);
  EXPECT_NE(text.find("'Odd'"), std::string::npos);
}

TEST_F(Particles, SameNameGivesTheSameParticles) {
  auto positions = [this] {
    Engine other;
    registerRenderModule(other, {});
    Object* o = other.createObject("Smoke", nullptr, false);
    auto* p = o->addComponent<ParticleSystem>();
    p->preset = "smoke";
    o->setActive(true);
    p->emit(5);
    std::vector<Vec3> out;
    // Velocities are compared, despite the lambda's name. Each call builds a new engine, so equal
    // results cannot come from shared engine state.
    for (const Particle& q : p->particles()) out.push_back(q.velocity);
    return out;
  };
  EXPECT_EQ(positions(), positions());
}

TEST(ParticleCurves, KeysSpreadEvenlyOverTheLifetime) {
  struct Case {
    std::vector<float> keys;
    float t, expected;
  };
  // No keys give 1 and a single key is constant. With {0, 1, 0} at 0.75 the time falls halfway
  // between the last two keys, giving 0.5. Times outside 0 to 1 take the nearest end key.
  const Case cases[] = {{{}, 0.3f, 1}, {{2}, 0.7f, 2}, {{0, 1}, 0.25f, 0.25f}, {{0, 1, 0}, 0.75f, 0.5f},
                        {{0, 1, 0}, 1.5f, 0}, {{4, 2}, -1, 4}};
  for (const Case& c : cases) EXPECT_NEAR(evaluateCurve(c.keys, c.t), c.expected, 1e-5) << "t " << c.t;
}

}  // namespace
}  // namespace bl::test
