/*
 * Supplies the building blocks for synthesised sound: sources, a filter, envelopes and
 * whole-buffer operations. Oscillators, noise and the filter carry state from one call to the
 * next, so each call yields or consumes one sample and call order matters. Envelopes depend only
 * on their arguments, with time in seconds. Buffers stay in float while they are mixed and shaped,
 * and toPcm16 turns the result into 16-bit samples.
 */
#include "platform/audio/synth_dsp.h"

#include <algorithm>
#include <cmath>

namespace bl::synth {
namespace {

// Residual that removes the step of a band-limited discontinuity (t in cycles, dt cycles per sample).
double polyBlep(double t, double dt) {
  // The residual runs from -1 at t = 0 to 0 at t = dt; the branch below climbs from 0 to +1 before
  // the wrap. Subtracted from a saw, both sides of its jump meet at 0.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

int samplesFor(double seconds) {
  return static_cast<int>(std::lround(seconds * kSynthRate));
}
double secondsAt(int sample) {
  return static_cast<double>(sample) / kSynthRate;
}
float midiToHz(float note) {
  return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

// Xorshift: a zero state would stay zero and make every result -1.
float Noise::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

float Noise::uniform(float lo, float hi) {
  return lo + (hi - lo) * (next() * 0.5f + 0.5f);
}

double Oscillator::advance(double hz) {
  double p = phase_;
  phase_ += hz / kSynthRate;
  // Keeps the phase in [0, 1), even for negative hz.
  phase_ -= std::floor(phase_);
  return p;
}

float Oscillator::sine(double hz) {
  return static_cast<float>(std::sin(kTwoPi * advance(hz)));
}

float Oscillator::saw(double hz) {
  const double dt = hz / kSynthRate;
  const double p = advance(hz);
  return static_cast<float>(2.0 * p - 1.0 - polyBlep(p, dt));
}

float Oscillator::square(double hz, double duty) {
  const double dt = hz / kSynthRate;
  const double p = advance(hz);
  double v = p < duty ? 1.0 : -1.0;
  v += polyBlep(p, dt);
  // The falling edge needs its own residual, shifted so its wrap lands on p = duty: with duty
  // 0.25, p = 0.25 gives 0.
  v -= polyBlep(std::fmod(p + 1.0 - duty, 1.0), dt);
  return static_cast<float>(v);
}

float Oscillator::triangle(double hz) {
  const double p = advance(hz);
  return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
}

StateVariableFilter::Out StateVariableFilter::process(float x, float cutoffHz, float q) {
  // The tangent below blows up at half the sample rate, so the cutoff stops short of it.
  const float fc = std::clamp(cutoffHz, 10.0f, kSynthRate * 0.45f);
  const float g = std::tan(3.14159265f * fc / kSynthRate);
  const float k = 1.0f / std::max(q, 0.05f);
  const float a1 = 1.0f / (1.0f + g * (g + k));
  const float a2 = g * a1;
  const float a3 = g * a2;
  const float v3 = x - ic2_;
  const float v1 = a1 * ic1_ + a2 * v3;
  const float v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = 2.0f * v1 - ic1_;
  ic2_ = 2.0f * v2 - ic2_;
  return {v2, v1, x - k * v1 - v2};
}

float decay(double t, double tau) {
  return t < 0 ? 0.0f : static_cast<float>(std::exp(-t / tau));
}

float attackDecay(double t, double attack, double tau) {
  if (t < 0) return 0;
  if (t < attack) return static_cast<float>(t / attack);
  return static_cast<float>(std::exp(-(t - attack) / tau));
}

float adsr(double t, double attack, double decayTau, float sustain, double length, double release) {
  if (t < 0) return 0;
  auto held = [&](double u) {
    if (u < attack) return u / attack;
    return sustain + (1.0 - sustain) * std::exp(-(u - attack) / decayTau);
  };
  if (t < length) return static_cast<float>(held(t));
  if (t >= length + release) return 0;
  // Release starts from the level reached at length, so a note cut off halfway through its attack
  // fades from 0.5 without a jump.
  return static_cast<float>(held(length) * (1.0 - (t - length) / release));
}

void mixInto(Buffer& dst, const Buffer& src, int offset, float gain, bool wrap) {
  const int n = static_cast<int>(dst.size());
  if (n == 0) return;
  for (size_t i = 0; i < src.size(); ++i) {
    long long j = offset + static_cast<long long>(i);
    if (wrap) {
      j %= n;
      // C++ remainders keep the sign: with n = 100, index -3 stays -3 and becomes 97 here.
      if (j < 0) j += n;
    } else if (j < 0 || j >= n) {
      continue;
    }
    dst[static_cast<size_t>(j)] += src[i] * gain;
  }
}

void filterCyclic(Buffer& b, const std::function<float(float)>& filter) {
  // The first pass discards its output and only settles the filter's state, so the start of the
  // loop follows on from its end.
  for (float x : b) filter(x);
  for (float& x : b) x = filter(x);
}

void normalize(Buffer& b, float peak) {
  float m = 0;
  for (float x : b) m = std::max(m, std::fabs(x));
  if (m < 1e-9f) return;
  const float s = peak / m;
  for (float& x : b) x *= s;
}

void softClip(Buffer& b, float drive) {
  const float norm = 1.0f / std::tanh(drive);
  for (float& x : b) x = std::tanh(x * drive) * norm;
}

void fadeEdges(Buffer& b, double fadeIn, double fadeOut) {
  const int n = static_cast<int>(b.size());
  const int in = std::min(n, samplesFor(fadeIn));
  const int out = std::min(n, samplesFor(fadeOut));
  for (int i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / in;
  for (int i = 0; i < out; ++i) b[n - 1 - i] *= static_cast<float>(i) / out;
}

std::vector<double> loopedPhase(int n, const std::function<double(double)>& hz) {
  std::vector<double> step(n);
  double total = 0;
  for (int i = 0; i < n; ++i) {
    step[i] = hz(secondsAt(i)) / kSynthRate;
    total += step[i];
  }
  // Scales to a whole number of cycles, at least one, so the loop closes: 10.4 cycles become 10,
  // slowing each step by about 4%.
  const double scale = total > 0 ? std::max(1.0, std::round(total)) / total : 1.0;
  std::vector<double> phase(n);
  double p = 0;
  for (int i = 0; i < n; ++i) {
    phase[i] = p;
    p += step[i] * scale;
  }
  return phase;
}

std::vector<int16_t> toPcm16(const Buffer& b) {
  std::vector<int16_t> out(b.size());
  for (size_t i = 0; i < b.size(); ++i) {
    // Clamping first keeps the cast in range; full scale is ±32767.
    out[i] = static_cast<int16_t>(std::lround(std::clamp(b[i], -1.0f, 1.0f) * 32767.0f));
  }
  return out;
}

}  // namespace bl::synth
