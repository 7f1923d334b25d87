/*
 * Synthesises the built-in sounds by name, as mono clips computed from oscillators, filters and
 * seeded noise. A lookup in kRecipes gives the function that fills a float Buffer, which
 * synthesizeClip turns into 16-bit samples. Recipes add up layers sample by sample or mix in
 * separately built notes, and set the level last. Looping sounds use whole numbers of cycles,
 * cyclic filtering and wrapped tails so that the end meets the start. Noise generators start from
 * constant seeds, so adding or moving a draw changes whatever the same generator produces after
 * it.
 */
#include "platform/audio/synth.h"

#include <array>
#include <cmath>

#include "platform/audio/synth_dsp.h"

namespace bl {
namespace {

using namespace synth;

// Takes a phase in cycles, not radians: 0.25 gives the peak, 1. Passing hz * t is right only for a
// fixed frequency; a gliding pitch needs a phase added up step by step, which is why such sounds
// use an Oscillator or loopedPhase.
float sinCycles(double cycles) {
  return static_cast<float>(std::sin(kTwoPi * cycles));
}

// A bell-like note: a few partials, the higher ones dying sooner.
void addBell(Buffer& b, double start, float hz, float amp, double tau, bool wrap = false) {
  struct Partial {
    float ratio, amp, tauScale;
  };
  // Ratios are multiples of the note's frequency, and 4.2 is deliberately no whole harmonic. For a
  // 1318.5 Hz note with tau 0.4, the last partial sounds at about 5538 Hz with a tau of 0.1.
  const std::array<Partial, 4> partials{
      {{1.0f, 1.0f, 1.0f}, {2.0f, 0.35f, 0.6f}, {3.0f, 0.15f, 0.4f}, {4.2f, 0.08f, 0.25f}}};
  // Six time constants leave room for the slowest partial to fade: tau 0.25 makes a 1.5 s note.
  Buffer note(samplesFor(tau * 6));
  for (size_t i = 0; i < note.size(); ++i) {
    const double t = secondsAt(static_cast<int>(i));
    float v = 0;
    for (const Partial& p : partials) {
      // Partials near or above half the sample rate would fold back as false tones. The limit at
      // 22050 Hz is about 9922 Hz, so even the 2093 Hz bell keeps its top partial at about 8791
      // Hz.
      if (hz * p.ratio > kSynthRate * 0.45f) continue;
      v += p.amp * sinCycles(hz * p.ratio * t) * decay(t, tau * p.tauScale);
    }
    // A 2 ms ramp from zero, so the note does not start with a click.
    note[i] = v * amp * std::min(1.0f, static_cast<float>(t / 0.002));
  }
  mixInto(b, note, samplesFor(start), 1, wrap);
}

// A brassy lead note (saw and square through a filter that closes after the attack).
Buffer brassNote(float hz, double length, double release, float vibratoDepth, uint32_t seed) {
  // The release comes after `length`, so the buffer is longer than the held note by that much.
  Buffer note(samplesFor(length + release));
  Oscillator a, c;
  StateVariableFilter f;
  Noise breath(seed);
  for (size_t i = 0; i < note.size(); ++i) {
    const double t = secondsAt(static_cast<int>(i));
    // Vibrato grows over the first 0.4 s. With a depth of 0.006 the pitch strays by at most 0.3%
    // at 0.2 s and 0.6% from 0.4 s on; a depth of 0 keeps it steady.
    const double vib = 1.0 + vibratoDepth * std::min(1.0, t / 0.4) * std::sin(kTwoPi * 5.5 * t);
    // The square runs 0.3% sharp, so the two drift against each other and the tone sounds fuller,
    // about three times a second at 1046.5 Hz.
    float v = 0.6f * a.saw(hz * vib) + 0.4f * c.square(hz * 1.003 * vib, 0.3);
    v += 0.02f * breath.next();
    // The cutoff follows the pitch, between 7.5 and 2.5 times the note's frequency, so high and
    // low notes keep a similar colour.
    const float cutoff = hz * (2.5f + 5.0f * decay(t, 0.08));
    v = f.lowpass(v, cutoff, 0.9f);
    note[i] = v * adsr(t, 0.012, 0.25, 0.7f, length, release);
  }
  return note;
}

// ------------------------------------------------------------------ loops

Buffer engineLoop() {
  // A diesel at its middle revs: 48 firings of 450 samples (49 Hz), an uneven
  // four-stroke pattern repeating every four, so 0.98 s loops exactly.
  constexpr int kCycle = 450, kCycles = 48, kLength = kCycle * kCycles;
  constexpr std::array<float, 4> kFiring{1.0f, 0.82f, 0.93f, 0.78f};
  Buffer b(kLength);
  Noise noise(11);
  for (int c = 0; c < kCycles; ++c) {
    // 48 firings hold the four-step pattern exactly 12 times; a count that is not a multiple of 4
    // would break the pattern at the seam.
    const float amp = kFiring[c % 4];
    // A firing lasts 700 samples but the next one starts after 450, so they overlap. The modulo
    // carries the last one round: firing 47 starts at 21150 and its final sample lands at index
    // 249.
    for (int i = 0; i < 700; ++i) {
      const double t = secondsAt(i);
      float v = 0.9f * sinCycles(170 * t) * decay(t, 0.006) + 0.35f * sinCycles(620 * t) * decay(t, 0.0025);
      v += 0.25f * noise.next() * decay(t, 0.002);
      b[(c * kCycle + i) % kLength] += amp * v;
    }
  }
  Buffer rumble(kLength);
  for (float& x : rumble) x = noise.next();
  StateVariableFilter rumbleFilter;
  // A plain pass would start with an empty filter and leave a jump where the loop restarts, hence
  // the cyclic one here and in the other loops.
  filterCyclic(rumble, [&](float x) { return rumbleFilter.lowpass(x, 260); });
  for (int i = 0; i < kLength; ++i) {
    // Counts firings, so the hum stays in step with them and ends on a whole 48 cycles.
    const double p = static_cast<double>(i) / kCycle;
    b[i] += 0.35f * sinCycles(p) + 0.2f * sinCycles(2 * p + 0.08) + 0.5f * rumble[i];
  }
  StateVariableFilter tone;
  filterCyclic(b, [&](float x) { return tone.lowpass(x, 1800, 0.8f); });
  // Clipping changes the level, so normalize has to come after it.
  softClip(b, 1.5f);
  normalize(b, 0.7f);
  return b;
}

Buffer skidLoop() {
  // A tyre squeal wavering around 850 Hz over hiss; every wobble repeats a
  // whole number of times in the one-second loop.
  const int n = kSynthRate;
  // Gives a running phase in cycles for each sample. The two wobbles together move the pitch by at
  // most 3%, between 824.5 and 875.5 Hz.
  std::vector<double> phase = loopedPhase(n, [](double t) {
    return 850.0 * (1.0 + 0.02 * std::sin(kTwoPi * 5 * t) + 0.01 * std::sin(kTwoPi * 13 * t));
  });
  Noise noise(23);
  Buffer hiss(n);
  for (float& x : hiss) x = noise.next();
  StateVariableFilter band, band2;
  // Two band-passes in a row make the hiss narrower. Each needs its own filter object because a
  // filter carries state from sample to sample.
  filterCyclic(hiss, [&](float x) { return band2.bandpass(band.bandpass(x, 1400, 1.5f), 1400, 1.5f); });
  Buffer b(n);
  for (int i = 0; i < n; ++i) {
    const double t = secondsAt(i), p = phase[i];
    const float squeal = sinCycles(p) + 0.3f * sinCycles(2 * p) + 0.15f * sinCycles(3 * p);
    // Swings between 0.5 and 1, seven times a second; hissLevel swings between 0.6 and 1 at
    // eleven, so squeal and hiss do not pulse together.
    const float wobble = 0.75f + 0.25f * sinCycles(7 * t);
    const float hissLevel = 0.8f + 0.2f * sinCycles(11 * t + 0.3);
    b[i] = 0.6f * squeal * wobble + 0.5f * hiss[i] * hissLevel;
  }
  normalize(b, 0.6f);
  return b;
}

Buffer sirenLoop() {
  // Two-tone, low-high-low-high, half a second each, gliding 30 ms across
  // each change; the glides are centred on the changes, so the loop holds a
  // whole number of cycles even before loopedPhase trims it.
  const int n = samplesFor(2.0);
  constexpr double kLow = 587.33, kHigh = 783.99, kGlide = 0.03;
  auto hz = [&](double t) {
    const double seg = std::fmod(t, 0.5);
    const bool high = static_cast<int>(t / 0.5) % 2 == 1;
    // With only two tones, `before` is also the tone that comes next, so it serves the glide at
    // both ends of a segment.
    const double here = high ? kHigh : kLow, before = high ? kLow : kHigh;
    // The second half of a glide; the line below is the first half of the next one. At t = 0.5 the
    // pitch is midway, 685.66 Hz, and at 0.515 it has reached 783.99. Four segments fill the two
    // seconds, so the last glide leads into the first.
    if (seg < kGlide / 2) return before + (here - before) * (0.5 + seg / kGlide);
    if (seg > 0.5 - kGlide / 2) return here + (before - here) * ((seg - (0.5 - kGlide / 2)) / kGlide);
    return here;
  };
  std::vector<double> phase = loopedPhase(n, hz);
  Buffer b(n);
  for (int i = 0; i < n; ++i) {
    float v = 0;
    // Odd harmonics only, each weaker by k to the power 1.5: the third has about 0.19 of the
    // fundamental's strength, the seventh about 0.05.
    for (int k = 1; k <= 7; k += 2) v += sinCycles(k * phase[i]) / std::pow(static_cast<float>(k), 1.5f);
    b[i] = v;
  }
  StateVariableFilter f;
  filterCyclic(b, [&](float x) { return f.lowpass(x, 3000); });
  normalize(b, 0.6f);
  return b;
}

Buffer fuelPumpLoop() {
  // Pump motor hum with a whine, the flow's hiss and a few bubbles, all cyclic over one second.
  const int n = kSynthRate;
  Noise noise(41);
  Buffer flow(n);
  for (float& x : flow) x = noise.next();
  StateVariableFilter flowFilter, flowLow;
  filterCyclic(flow, [&](float x) { return flowLow.lowpass(flowFilter.bandpass(x, 700, 0.7f), 1500); });
  Buffer b(n);
  for (int i = 0; i < n; ++i) {
    // The hum has a base of 100 Hz. It, its multiples and the 1200, 10 and 3 Hz parts below
    // complete whole cycles in one second; a fractional frequency would click at the seam.
    const double t = secondsAt(i), p = 100 * t;
    float hum =
        0.5f * sinCycles(p) + 0.25f * sinCycles(2 * p) + 0.12f * sinCycles(3 * p) + 0.06f * sinCycles(5 * p);
    hum *= 0.85f + 0.15f * sinCycles(10 * t);
    b[i] = hum + 0.05f * sinCycles(1200 * t) + 0.35f * flow[i] * (0.7f + 0.3f * sinCycles(3 * t));
  }
  for (int k = 0; k < 12; ++k) {
    const double start = noise.uniform(0, 1);
    const float from = noise.uniform(280, 380), to = noise.uniform(520, 700);
    Buffer bubble(samplesFor(0.12));
    Oscillator o;
    for (size_t i = 0; i < bubble.size(); ++i) {
      const double t = secondsAt(static_cast<int>(i));
      // The pitch rises for 30 ms and then holds: from 300 to 600 Hz, it is at 450 after 15 ms.
      const double hz = from + (to - from) * std::min(1.0, t / 0.03);
      bubble[i] = o.sine(hz) * attackDecay(t, 0.002, 0.025);
    }
    // Wrapping matters because a bubble may start anywhere in the second: one at 0.95 s runs 70 ms
    // past the end.
    mixInto(b, bubble, samplesFor(start), 0.2f, true);
  }
  normalize(b, 0.6f);
  return b;
}

Buffer menuMusic() {
  // C - G - Am - F at 75 beats a minute, four bars (12.8 s): pad, bass,
  // marimba arpeggio, a flute-like tune and light drums. Every note's tail
  // that passes the end wraps round to the start, so the loop is seamless.
  constexpr double kBeat = 0.8;  // s
  const int n = samplesFor(16 * kBeat);
  struct Chord {
    std::array<int, 3> pad;  // MIDI notes
    int bass;
  };
  const std::array<Chord, 4> chords{
      {{{60, 64, 67}, 48}, {{55, 59, 62}, 43}, {{57, 60, 64}, 45}, {{53, 57, 60}, 41}}};
  struct Note {
    // Start and length in beats, counted from the start of the loop. The melody's notes follow one
    // another without a gap and fill all 16 beats.
    double beat, beats;
    int midi;
  };
  const std::array<Note, 19> melody{{{0, 1, 76},
                                     {1, 0.5, 74},
                                     {1.5, 0.5, 76},
                                     {2, 1, 79},
                                     {3, 1, 76},
                                     {4, 1.5, 74},
                                     {5.5, 0.5, 71},
                                     {6, 1, 74},
                                     {7, 1, 79},
                                     {8, 1, 72},
                                     {9, 0.5, 76},
                                     {9.5, 0.5, 81},
                                     {10, 1, 79},
                                     {11, 1, 76},
                                     {12, 1, 77},
                                     {13, 0.5, 76},
                                     {13.5, 0.5, 74},
                                     {14, 1.5, 72},
                                     {15.5, 0.5, 74}}};
  // The tune gets a buffer of its own so that the echo applies to it alone.
  Buffer mix(n), lead(n);
  Noise noise(77);

  for (int bar = 0; bar < 4; ++bar) {
    const Chord& chord = chords[bar];
    const double barStart = bar * 4 * kBeat;
    // Pad: two slightly detuned soft voices per chord note.
    for (int note : chord.pad) {
      const float hz = midiToHz(static_cast<float>(note));
      // Each pad lasts 4 s in a bar of 3.2 s, so its release overlaps the next chord; the last
      // bar's overlap wraps into the first.
      Buffer pad(samplesFor(4 * kBeat + 0.8));
      Oscillator a, c;
      for (size_t i = 0; i < pad.size(); ++i) {
        const double t = secondsAt(static_cast<int>(i));
        const float v = 0.6f * a.triangle(hz * 1.002) + 0.4f * c.sine(hz * 0.998);
        pad[i] = v * adsr(t, 0.25, 0.6, 0.8f, 4 * kBeat - 0.05, 0.7);
      }
      mixInto(mix, pad, samplesFor(barStart), 0.09f, true);
    }
    // Bass: root, root, root, fifth.
    const std::array<std::array<double, 3>, 4> bassNotes{
        {{0, 1.4, 0}, {1.5, 0.45, 0}, {2, 1.4, 0}, {3.5, 0.45, 7}}};
    // Each entry holds start beat, length in beats and semitones above the root. The closing 7 is
    // the fifth: over the C bass, 48 becomes 55.
    for (const auto& bn : bassNotes) {
      const float hz = midiToHz(static_cast<float>(chord.bass + static_cast<int>(bn[2])));
      Buffer bass(samplesFor(bn[1] * kBeat + 0.1));
      Oscillator o;
      StateVariableFilter f;
      for (size_t i = 0; i < bass.size(); ++i) {
        const double t = secondsAt(static_cast<int>(i));
        // The square is derived from the sine's own phase, so the two stay locked together. The
        // phase is read after sine() has moved it on.
        float v = o.sine(hz) + 0.25f * f.lowpass(o.phase() < 0.5 ? 1.0f : -1.0f, 400);
        bass[i] = v * adsr(t, 0.006, 0.2, 0.6f, bn[1] * kBeat, 0.08);
      }
      mixInto(mix, bass, samplesFor(barStart + bn[0] * kBeat), 0.32f, true);
    }
    // Marimba arpeggio in eighths over the chord, an octave up.
    const std::array<int, 8> pattern{0, 1, 2, 1, 0, 1, 2, 1};
    for (int e = 0; e < 8; ++e) {
      // The fifth eighth jumps one octave more: over the C chord it is 60 + 12 + 12 = 84, where
      // the first is 72.
      const int midi = chord.pad[pattern[e]] + 12 + (e == 4 ? 12 : 0);
      const float hz = midiToHz(static_cast<float>(midi));
      Buffer m(samplesFor(0.9));
      for (size_t i = 0; i < m.size(); ++i) {
        const double t = secondsAt(static_cast<int>(i));
        m[i] = (sinCycles(hz * t) * decay(t, 0.3) + 0.25f * sinCycles(4 * hz * t) * decay(t, 0.06)) *
               std::min(1.0f, static_cast<float>(t / 0.002));
      }
      mixInto(mix, m, samplesFor(barStart + e * kBeat / 2), 0.06f, true);
    }
    // Drums: kick on 1 and 3, a soft clap on 2 and 4, a hat on every off-beat.
    for (int beat = 0; beat < 4; ++beat) {
      const double at = barStart + beat * kBeat;
      Buffer hit(samplesFor(0.4));
      // A new oscillator and filter for each hit give the same attack each time, while the shared
      // noise runs on and makes the claps and hats differ slightly.
      Oscillator o;
      StateVariableFilter f;
      for (size_t i = 0; i < hit.size(); ++i) {
        const double t = secondsAt(static_cast<int>(i));
        if (beat % 2 == 0) {
          // The kick's pitch drops from about 110 Hz towards 45 as the decay dies away.
          hit[i] = o.sine(45 + 65 * decay(t, 0.04)) * decay(t, 0.15) *
                   std::min(1.0f, static_cast<float>(t / 0.002));
        } else {
          hit[i] = 0.7f * f.bandpass(noise.next(), 1500, 1.0f) * attackDecay(t, 0.002, 0.06) +
                   0.3f * o.sine(200) * decay(t, 0.03);
        }
      }
      mixInto(mix, hit, samplesFor(at), beat % 2 == 0 ? 0.3f : 0.12f, true);
      Buffer hat(samplesFor(0.12));
      StateVariableFilter hf;
      for (size_t i = 0; i < hat.size(); ++i) {
        const double t = secondsAt(static_cast<int>(i));
        hat[i] = hf.highpass(noise.next(), 5000) * attackDecay(t, 0.001, 0.02);
      }
      mixInto(mix, hat, samplesFor(at + kBeat / 2), 0.05f, true);
    }
  }
  // The tune, with a soft dotted-eighth echo of its own.
  for (const Note& note : melody) {
    const float hz = midiToHz(static_cast<float>(note.midi));
    // Notes sound for 92% of their length, 0.736 s for one beat, which leaves a small gap that
    // separates repeated and neighbouring notes.
    const double length = note.beats * kBeat * 0.92;
    Buffer v(samplesFor(length + 0.15));
    Oscillator o;
    for (size_t i = 0; i < v.size(); ++i) {
      const double t = secondsAt(static_cast<int>(i));
      const double vib = 1.0 + 0.004 * std::min(1.0, t / 0.3) * std::sin(kTwoPi * 5 * t);
      const float s = o.sine(hz * vib);
      const double p = o.phase();
      v[i] =
          (s + 0.15f * sinCycles(2 * p) + 0.05f * sinCycles(3 * p)) * adsr(t, 0.03, 0.3, 0.75f, length, 0.12);
    }
    mixInto(lead, v, samplesFor(note.beat * kBeat), 0.22f, true);
  }
  // y = x + 0.3 * y delayed, solved round the loop by repeating it.
  const int delay = samplesFor(0.75 * kBeat);
  Buffer echoed = lead;
  // Each pass adds one more repeat, 0.6 s later and at 0.3 of the strength. After eight passes the
  // first repeat left out would have 0.3 to the power 9, about 0.00002 of the tune's level. Adding
  // n before the modulo keeps the index from going negative.
  for (int pass = 0; pass < 8; ++pass) {
    Buffer next(n);
    for (int i = 0; i < n; ++i) next[i] = lead[i] + 0.3f * echoed[(i - delay + n) % n];
    echoed.swap(next);
  }
  for (int i = 0; i < n; ++i) mix[i] += echoed[i];
  StateVariableFilter air;
  filterCyclic(mix, [&](float x) { return air.lowpass(x, 7000); });
  softClip(mix, 1.2f);
  normalize(mix, 0.8f);
  return mix;
}

// ------------------------------------------------------------------ one-shots

Buffer horn() {
  // A bus's two-tone horn (a major third, B flat and D), brassy and a little overdriven.
  Buffer b(samplesFor(0.85));
  Oscillator a, c;
  StateVariableFilter low, formant, after;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(static_cast<int>(i));
    // Both notes slide up to pitch in the first 40 ms, the lower one from about 219 to 233.08 Hz,
    // as if air pressure were building.
    const double bend = 0.94 + 0.06 * std::min(1.0, t / 0.04);
    float v = a.saw(233.08 * bend) + 0.9f * c.saw(293.66 * bend);
    v = low.lowpass(v, 1500, 1.0f) + 0.5f * formant.bandpass(v, 900, 2.0f);
    v = after.lowpass(std::tanh(1.2f * v), 3200);  // keeps the drive's buzz off the top octaves
    // Hold and release, 0.77 and 0.08 s, add up to the buffer's 0.85 s; change them together or
    // the release is cut short.
    b[i] = v * adsr(t, 0.012, 1.0, 1.0f, 0.77, 0.08);
  }
  normalize(b, 0.8f);
  return b;
}

Buffer click() {
  // A soft, round button pop with a hint of tick on top.
  Buffer b(samplesFor(0.06));
  Oscillator o;
  Noise noise(3);
  StateVariableFilter hp;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(static_cast<int>(i));
    // Falls from 1900 to 1330 Hz in 30 ms and stays there.
    const double hz = 1900 * (1 - 0.3 * std::min(1.0, t / 0.03));
    b[i] = 0.7f * o.sine(hz) * decay(t, 0.008) + 0.3f * hp.highpass(noise.next(), 3000) * decay(t, 0.0012);
  }
  fadeEdges(b, 0.0005, 0.005);
  normalize(b, 0.6f);
  return b;
}

Buffer checkpoint() {
  // A bright rising arpeggio of bells: G5, C6, E6.
  Buffer b(samplesFor(1.0));
  addBell(b, 0.0, 783.99f, 0.6f, 0.25);
  addBell(b, 0.08, 1046.5f, 0.7f, 0.3);
  addBell(b, 0.16, 1318.5f, 0.8f, 0.4);
  // The last bell's own note runs 2.4 s, far beyond this one-second buffer, so the final 0.1 s is
  // faded to avoid an abrupt end.
  fadeEdges(b, 0, 0.1);
  normalize(b, 0.75f);
  return b;
}

Buffer bump() {
  // A dull thud with a short rattle.
  Buffer b(samplesFor(0.35));
  Oscillator o;
  Noise noise(5);
  StateVariableFilter low, rattle;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(static_cast<int>(i));
    const float n = noise.next();
    // The thud drops from about 145 Hz towards 55. Its overtones below use the oscillator's phase
    // rather than the time, so they follow the falling pitch exactly.
    const float thud = o.sine(55 + 90 * decay(t, 0.03));
    const double p = o.phase();
    b[i] = (thud + 0.5f * sinCycles(2 * p) + 0.25f * sinCycles(3 * p)) * decay(t, 0.08) +
           0.8f * low.lowpass(n, 500) * decay(t, 0.025) + 0.2f * rattle.bandpass(n, 1200, 3) * decay(t, 0.05);
  }
  softClip(b, 1.5f);
  fadeEdges(b, 0.001, 0.03);
  normalize(b, 0.85f);
  return b;
}

Buffer crash() {
  // Impact noise closing down, a heavy thud, ringing sheet metal and falling debris.
  Buffer b(samplesFor(1.4));
  Noise noise(7);
  Oscillator thud;
  StateVariableFilter sweep;
  // The frequencies are not multiples of one another, which makes the ring sound like metal rather
  // than a note.
  constexpr std::array<float, 5> kMetal{520, 1130, 1870, 2650, 3410};
  std::array<StateVariableFilter, 5> ring;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(static_cast<int>(i));
    const float n = noise.next();
    const float burst = n * attackDecay(t, 0.002, 0.2);
    float v = 0.7f * sweep.lowpass(burst, static_cast<float>(400 + 2600 * decay(t, 0.12)), 0.8f);
    const float body = thud.sine(60 + 90 * decay(t, 0.04));
    v += 0.8f * (body + 0.5f * sinCycles(2 * thud.phase())) * decay(t, 0.12);
    float metal = 0;
    // The noise feeding the resonators fades quickly, and they go on ringing by themselves. A gain
    // of about 25 times the 0.06 below leaves roughly 1.5 times the input.
    for (size_t k = 0; k < ring.size(); ++k) metal += ring[k].bandpass(n * decay(t, 0.08), kMetal[k], 25);
    b[i] = v + 0.06f * metal * decay(t, 0.4);  // each resonator rings at about 25 times its input
  }
  // Debris: short pings, quieter the later they fall. The latest and longest ends by 0.7 + 5 *
  // 0.08 = 1.1 s, inside the 1.4 s buffer.
  for (int k = 0; k < 14; ++k) {
    const double at = noise.uniform(0.05f, 0.7f);
    const float hz = noise.uniform(2500, 5000);
    const double tau = noise.uniform(0.03f, 0.08f);
    Buffer ping(samplesFor(tau * 5));
    for (size_t i = 0; i < ping.size(); ++i) {
      const double t = secondsAt(static_cast<int>(i));
      ping[i] = sinCycles(hz * t) * attackDecay(t, 0.001, tau);
    }
    mixInto(b, ping, samplesFor(at), noise.uniform(0.05f, 0.12f) * decay(at, 0.5));
  }
  softClip(b, 1.3f);
  fadeEdges(b, 0.001, 0.2);
  normalize(b, 0.9f);
  return b;
}

Buffer explosion() {
  // A deep boom whose noise darkens as it dies, a falling thump, crackle and rumble.
  Buffer b(samplesFor(2.2));
  Noise noise(13);
  Oscillator sub;
  StateVariableFilter boom, rumble;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(static_cast<int>(i));
    const float n = noise.next();
    // The cutoff falls from about 3050 Hz towards 250, so the hiss goes first and the boom
    // remains.
    float v = 1.6f * boom.lowpass(n, static_cast<float>(250 + 2800 * decay(t, 0.15)), 0.9f) *
              attackDecay(t, 0.003, 0.5);
    const float thump = sub.sine(45 + 70 * decay(t, 0.08));
    v += (thump + 0.4f * sinCycles(2 * sub.phase())) * attackDecay(t, 0.003, 0.3) * 0.7f;
    v += 0.8f * rumble.lowpass(n, 300) * decay(t, 0.9);
    b[i] = v;
  }
  for (int k = 0; k < 40; ++k) {
    // Squaring a uniform value crowds the pops towards the start: half of them fall before 0.05 +
    // 1.4 * 0.25 = 0.4 s, and the latest possible is at 1.45 s.
    const double at = 0.05 + 1.4 * std::pow(noise.uniform(0, 1), 2.0f);  // thicker early on
    Buffer pop(samplesFor(0.01));
    StateVariableFilter f;
    for (size_t i = 0; i < pop.size(); ++i) {
      pop[i] =
          f.bandpass(noise.next(), 2500, 1.5f) * attackDecay(secondsAt(static_cast<int>(i)), 0.0005, 0.002);
    }
    mixInto(b, pop, samplesFor(at), noise.uniform(0.2f, 0.5f) * decay(at, 0.6));
  }
  softClip(b, 2.0f);
  fadeEdges(b, 0.001, 0.1);
  normalize(b, 0.9f);
  return b;
}

Buffer gunshot() {
  // A sharp crack, its body, a low thump and a short room tail.
  Buffer b(samplesFor(0.6));
  Noise noise(17);
  Oscillator thump;
  StateVariableFilter crack, body, room;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(static_cast<int>(i));
    const float n = noise.next();
    // One noise value feeds three filters, and the layers are told apart by how long they last:
    // time constants of 8 ms for the crack, 40 for the body, 50 for the thump and 180 for the
    // room.
    b[i] = crack.highpass(n, 1500) * attackDecay(t, 0.0003, 0.008) +
           0.8f * body.lowpass(n, 900) * decay(t, 0.04) +
           0.6f * thump.sine(60 + 60 * decay(t, 0.02)) * decay(t, 0.05) +
           0.12f * room.lowpass(n, 1500) * decay(t, 0.18);
  }
  softClip(b, 2.5f);
  fadeEdges(b, 0.0003, 0.05);
  normalize(b, 0.9f);
  return b;
}

Buffer tick() {
  // A wood block: two resonances that drop a little in pitch.
  Buffer b(samplesFor(0.12));
  Oscillator low, high;
  Noise noise(19);
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(static_cast<int>(i));
    // Both resonances fall by 3% within 20 ms, the lower from 880 to about 854 Hz.
    const double drop = 1.0 - 0.03 * std::min(1.0, t / 0.02);
    b[i] = low.sine(880 * drop) * decay(t, 0.025) + 0.5f * high.sine(2300 * drop) * decay(t, 0.01) +
           0.2f * noise.next() * decay(t, 0.001);
  }
  fadeEdges(b, 0.0005, 0.01);
  normalize(b, 0.7f);
  return b;
}

Buffer coin() {
  // The classic two-note pick-up: B5, then a ringing E6.
  Buffer b(samplesFor(0.55));
  Oscillator o, shimmer;
  StateVariableFilter f;
  constexpr double kSwitch = 0.075;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(static_cast<int>(i));
    const bool second = t >= kSwitch;
    // The same oscillator plays both notes, so its phase runs on through the change of pitch
    // instead of jumping.
    const double hz = second ? 1318.51 : 987.77;
    float v = 0.5f * o.square(hz) + 0.5f * static_cast<float>(std::sin(kTwoPi * o.phase()));
    v = f.lowpass(v, 5000);
    // The first note is held level; the second has its decay counted from its own start at 75 ms,
    // as does the shimmer an octave above it.
    const float env = second ? decay(t - kSwitch, 0.18) : 0.8f;
    b[i] = v * env + (second ? 0.2f * shimmer.sine(2 * hz) * decay(t - kSwitch, 0.06) : 0.0f);
  }
  fadeEdges(b, 0.001, 0.05);
  normalize(b, 0.6f);
  return b;
}

Buffer typewriter() {
  // A key strike: a sharp tick, the type bar's clack and a faint ping.
  Buffer b(samplesFor(0.07));
  Noise noise(29);
  StateVariableFilter strike;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(static_cast<int>(i));
    // A band of noise gives the tick and dies first. The three fixed tones are not harmonics of
    // one note, and the highest, at 2200 Hz, lasts longest but is faintest.
    b[i] = 0.8f * strike.bandpass(noise.next(), 3500, 2) * decay(t, 0.003) +
           0.5f * sinCycles(420 * t) * decay(t, 0.012) + 0.3f * sinCycles(1150 * t) * decay(t, 0.008) +
           0.08f * sinCycles(2200 * t) * decay(t, 0.025);
  }
  fadeEdges(b, 0.0002, 0.01);
  normalize(b, 0.6f);
  return b;
}

Buffer door() {
  // A bus's pneumatic door: a hiss of air, then the leaf's thunk against its stop.
  Buffer b(samplesFor(1.1));
  Noise noise(31);
  StateVariableFilter air, thunkNoise, clack;
  constexpr double kThunk = 0.62;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(static_cast<int>(i));
    const float n = noise.next();
    // The air comes up in 20 ms, holds until 0.35 s and then dies away, so it is mostly gone when
    // the thunk comes at 0.62 s.
    const float hissEnv = t < 0.35 ? std::min(1.0f, static_cast<float>(t / 0.02)) : decay(t - 0.35, 0.12);
    float v = 0.7f * air.bandpass(n, static_cast<float>(2200 + 1800 * decay(t, 0.3)), 0.8f) * hissEnv;
    // Time since the thunk; counting from there lets its sines start at zero and its decays at
    // full strength.
    const double u = t - kThunk;
    if (u >= 0) {
      v += (sinCycles(85 * u) + 0.6f * sinCycles(190 * u)) * decay(u, 0.06) +
           0.5f * thunkNoise.lowpass(n, 600) * decay(u, 0.02) +
           0.3f * clack.bandpass(n, 2000, 2) * decay(u, 0.004);
    }
    b[i] = v;
  }
  fadeEdges(b, 0.001, 0.1);
  normalize(b, 0.8f);
  return b;
}

Buffer star() {
  // A sparkling ding: E6 and the B6 above it, with glitter.
  Buffer b(samplesFor(0.9));
  addBell(b, 0.0, 1318.5f, 0.8f, 0.3);
  addBell(b, 0.04, 1975.5f, 0.6f, 0.25);
  Noise noise(37);
  // Glitter from ten random high pings, weaker the later they come. The last can end at 0.6 s,
  // before the closing fade begins at 0.8 s.
  for (int k = 0; k < 10; ++k) {
    const double at = noise.uniform(0.02f, 0.45f);
    const float hz = noise.uniform(3000, 7000);
    Buffer ping(samplesFor(0.15));
    for (size_t i = 0; i < ping.size(); ++i) {
      const double t = secondsAt(static_cast<int>(i));
      ping[i] = sinCycles(hz * t) * attackDecay(t, 0.001, 0.025);
    }
    mixInto(b, ping, samplesFor(at), 0.12f * decay(at, 0.3));
  }
  fadeEdges(b, 0, 0.1);
  normalize(b, 0.75f);
  return b;
}

Buffer levelComplete() {
  // A short fanfare: C5 E5 G5 up to a held C6 over a C major chord, bass and bells.
  Buffer b(samplesFor(2.6));
  constexpr double kStep = 0.15;
  const std::array<float, 3> run{523.25f, 659.26f, 783.99f};
  for (size_t k = 0; k < run.size(); ++k) {
    // Each note takes 0.18 s in steps of 0.15, so its release overlaps the next by 30 ms. The seed
    // differs for each note, so their breath noise is not identical.
    mixInto(b, brassNote(run[k], 0.13, 0.05, 0, 50 + static_cast<uint32_t>(k)), samplesFor(k * kStep), 0.5f);
  }
  // The held chord starts at 0.45 s, where a fourth step of the run would fall. The 2.1 s layers
  // on it end at 2.55 s, just inside the 2.6 s buffer.
  const double held = 3 * kStep;
  mixInto(b, brassNote(1046.5f, 1.5, 0.5, 0.006f, 60), samplesFor(held), 0.55f);
  for (float hz : {523.25f, 659.26f, 783.99f}) {
    Buffer pad(samplesFor(2.1));
    Oscillator o;
    for (size_t i = 0; i < pad.size(); ++i) {
      const double t = secondsAt(static_cast<int>(i));
      pad[i] = o.triangle(hz) * adsr(t, 0.04, 0.5, 0.6f, 1.5, 0.5);
    }
    mixInto(b, pad, samplesFor(held), 0.15f);
  }
  Buffer bass(samplesFor(2.1));
  Oscillator bo;
  for (size_t i = 0; i < bass.size(); ++i) {
    const double t = secondsAt(static_cast<int>(i));
    bass[i] = bo.sine(130.81) * adsr(t, 0.01, 0.4, 0.6f, 1.5, 0.5);
  }
  mixInto(b, bass, samplesFor(held), 0.4f);
  addBell(b, held, 2093.0f, 0.25f, 0.4);
  addBell(b, held + 0.12, 1568.0f, 0.15f, 0.4);
  softClip(b, 1.2f);
  fadeEdges(b, 0.001, 0.3);
  normalize(b, 0.8f);
  return b;
}

Buffer swoosh() {
  // Air rushing past as a button slides in: noise in a band that sweeps up and back, swelling and fading.
  constexpr double kLength = 0.38;  // s
  Buffer b(samplesFor(kLength));
  Noise noise(17);
  StateVariableFilter band, body;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(static_cast<int>(i));
    const double u = t / kLength;
    // Squared below, so the sound rises and dies softly, with its peak at the middle.
    const double swell = std::sin(3.14159 * u);
    // The band's centre climbs from 450 to 2550 Hz at 40% of the length, is back at 450 by 80% and
    // stays there, so the sweep turns before the loudness does.
    const float centre = static_cast<float>(450 + 2100 * std::sin(3.14159 * std::min(1.0, u * 1.25)));
    const float n = noise.next();
    b[i] = static_cast<float>(swell * swell) * (band.bandpass(n, centre, 2.5f) + 0.3f * body.lowpass(n, 700));
  }
  fadeEdges(b, 0.005, 0.04);
  normalize(b, 0.7f);
  return b;
}

Buffer shutter() {
  // A camera's shutter: the blades snap open (a sharp click of filtered noise), then shut again
  // 70 ms later with a softer, lower click and a short mechanical rattle between.
  constexpr double kLength = 0.16;  // s
  Buffer b(samplesFor(kLength));
  Noise noise(23);
  StateVariableFilter open, shut, rattle;
  Oscillator spring;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(static_cast<int>(i));
    // Drawn on each sample, whichever branches run, so changing the time windows below does not
    // shift the noise sequence.
    const float n = noise.next();
    float v = open.bandpass(n, 4200, 3.0f) * decay(t, 0.006);
    if (t > 0.012 && t < 0.07) v += 0.25f * rattle.bandpass(n, 1800, 6.0f) * decay(t - 0.012, 0.02);
    // The second click has its own clock, filter and spring tone, all starting at 70 ms when the
    // rattle's window closes.
    if (t >= 0.07) {
      const double s = t - 0.07;
      v += 0.7f * shut.bandpass(n, 2600, 3.0f) * decay(s, 0.008);
      v += 0.2f * spring.sine(620) * decay(s, 0.015);
    }
    b[i] = v;
  }
  fadeEdges(b, 0.0003, 0.02);
  normalize(b, 0.7f);
  return b;
}

Buffer fail() {
  // A muted trombone's "wah wah wah waaah": G4, F#4, F4, then a long E4 that wavers and sags.
  Buffer b(samplesFor(1.8));
  struct Step {
    double at, length;
    float hz;
  };
  // Start, length and pitch. The short notes sound for 0.30 s every 0.35 s, and the long one, with
  // its 0.08 s tail, ends at 1.73 of 1.8 s.
  const std::array<Step, 4> steps{
      {{0.0, 0.30, 392.0f}, {0.35, 0.30, 369.99f}, {0.70, 0.30, 349.23f}, {1.05, 0.6, 329.63f}}};
  for (size_t k = 0; k < steps.size(); ++k) {
    const Step& s = steps[k];
    const bool last = k + 1 == steps.size();
    Buffer note(samplesFor(s.length + 0.08));
    Oscillator o;
    StateVariableFilter mute;
    for (size_t i = 0; i < note.size(); ++i) {
      const double t = secondsAt(static_cast<int>(i));
      double hz = s.hz;
      // Only the long note wavers and sags: the vibrato grows over 0.3 s while the pitch sinks by
      // 3% over the note's length, from 329.63 to about 320 Hz.
      if (last)
        hz *=
            (1.0 + 0.012 * std::min(1.0, t / 0.3) * std::sin(kTwoPi * 5.5 * t)) * (1.0 - 0.03 * t / s.length);
      // Half a sine over the note moves the cutoff from 500 up to 1800 Hz at the middle and back,
      // which makes the "wah".
      const double open = std::sin(3.14159 * std::min(1.0, t / s.length));  // the mute opens and closes
      const float v = mute.lowpass(o.saw(hz), static_cast<float>(500 + 1300 * open), 2.0f);
      note[i] = v * adsr(t, 0.03, 1.0, 1.0f, s.length, 0.05);
    }
    mixInto(b, note, samplesFor(s.at), 1);
  }
  fadeEdges(b, 0.001, 0.1);
  normalize(b, 0.8f);
  return b;
}

struct Recipe {
  const char* name;
  Buffer (*make)();
  bool loops;
};

// The size must match the number of entries: with fewer entries than the size, the rest would have
// a null name, which findRecipe cannot compare.
constexpr std::array<Recipe, 21> kRecipes{{
    {"engine", engineLoop, true},
    {"horn", horn, false},
    {"click", click, false},
    {"checkpoint", checkpoint, false},
    {"bump", bump, false},
    {"crash", crash, false},
    {"skid", skidLoop, true},
    {"explosion", explosion, false},
    {"gunshot", gunshot, false},
    {"siren", sirenLoop, true},
    {"tick", tick, false},
    {"coin", coin, false},
    {"typewriter", typewriter, false},
    {"door", door, false},
    {"fuelpump", fuelPumpLoop, true},
    {"star", star, false},
    {"levelcomplete", levelComplete, false},
    {"fail", fail, false},
    {"swoosh", swoosh, false},
    {"shutter", shutter, false},
    {"music", menuMusic, true},
}};

// Names must match exactly, including case. The result points into the constant table, so it stays
// valid.
const Recipe* findRecipe(std::string_view name) {
  for (const Recipe& r : kRecipes) {
    if (name == r.name) return &r;
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> synthesizedClipNames() {
  std::vector<std::string> names;
  for (const Recipe& r : kRecipes) names.emplace_back(r.name);
  return names;
}

bool isSynthesizedClip(std::string_view name) { return findRecipe(name) != nullptr; }

bool isSynthesizedLoop(std::string_view name) {
  const Recipe* r = findRecipe(name);
  return r && r->loops;
}

std::shared_ptr<AudioClip> synthesizeClip(std::string_view name) {
  const Recipe* r = findRecipe(name);
  if (!r) return nullptr;
  // Ties the rate the clip announces to the rate the recipes compute with; if they differed,
  // sounds would play at the wrong pitch and speed.
  static_assert(kSynthSampleRate == synth::kSynthRate);
  // The recipe runs again on each call, as no result is kept here.
  return makeClip(std::string(name), kSynthSampleRate, 1, toPcm16(r->make()));
}

}  // namespace bl
