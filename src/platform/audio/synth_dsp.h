#pragma once
// Building blocks for synthesising sounds: oscillators, filters, envelopes,
// mixing, and making a buffer loop without a seam. Buffers hold floats at
// kSynthRate with a nominal range of -1..1.
#include <cstdint>
#include <functional>
#include <vector>

namespace bl::synth {

constexpr int kSynthRate = 22050;  // Hz
constexpr double kTwoPi = 6.283185307179586;

using Buffer = std::vector<float>;

int samplesFor(double seconds);
double secondsAt(int sample);
float midiToHz(float note);

// Deterministic white noise in -1..1 (the same sound on every build).
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float next();
  float uniform(float lo, float hi);  // for random choices

 private:
  uint32_t state_;
};

// Phase in cycles; band-limited saw and square (PolyBLEP) against aliasing.
class Oscillator {
 public:
  // Each call advances by one sample at `hz`.
  float sine(double hz);
  float saw(double hz);
  float square(double hz, double duty = 0.5);
  float triangle(double hz);
  double phase() const { return phase_; }

 private:
  double advance(double hz);
  double phase_ = 0;
};

// Zavalishin's state-variable filter: stable when its cutoff moves every sample.
class StateVariableFilter {
 public:
  struct Out {
    float low, band, high;
  };
  Out process(float x, float cutoffHz, float q);
  float lowpass(float x, float cutoffHz, float q = 0.707f) { return process(x, cutoffHz, q).low; }
  float bandpass(float x, float cutoffHz, float q) { return process(x, cutoffHz, q).band; }
  float highpass(float x, float cutoffHz, float q = 0.707f) { return process(x, cutoffHz, q).high; }

 private:
  float ic1_ = 0, ic2_ = 0;
};

// Envelopes, t in s.
float decay(double t, double tau);                       // exp(-t/tau) for t >= 0, else 0
float attackDecay(double t, double attack, double tau);  // linear rise, then exponential fall
// Linear attack, exponential decay to `sustain`, linear release after `length`.
float adsr(double t, double attack, double decayTau, float sustain, double length, double release);

// Adds `src` into `dst` from `offset`, scaled; with `wrap`, what passes the end continues at the start.
void mixInto(Buffer& dst, const Buffer& src, int offset, float gain = 1, bool wrap = false);
// Runs a filter over a buffer that repeats: a first pass settles its state so the seam is clean.
void filterCyclic(Buffer& b, const std::function<float(float)>& filter);
// Scales to the given peak (no-op for silence).
void normalize(Buffer& b, float peak);
void softClip(Buffer& b, float drive);  // tanh saturation, gain-compensated
void fadeEdges(Buffer& b, double fadeIn, double fadeOut);
// Phase in cycles per sample for a frequency curve over a loop of n samples,
// scaled a hair so the loop holds a whole number of cycles.
std::vector<double> loopedPhase(int n, const std::function<double(double t)>& hz);

std::vector<int16_t> toPcm16(const Buffer& b);

}  // namespace bl::synth
