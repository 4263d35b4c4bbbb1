// Makes the game's sounds: short effects (16-bit mono WAV) and three music layers of one loop
// (mono Ogg Vorbis) that play together, each adding an instrument. Deterministic: the same program
// writes the same samples (an Ogg file's stream serial number still differs from run to run).
//
//   gen_sounds [out_dir]      (default: <source>/assets/sounds)
//
// Prints peak and RMS of every file (and of the three layers mixed) so levels can be checked without
// listening; fails when anything would clip.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "build_paths.h"

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

// xorshift: same numbers on every machine, unlike the standard distributions.
struct Rng {
  uint64_t s;
  explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
  double Next() {  // [0, 1)
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<double>(s >> 11) / 9007199254740992.0;
  }
  double Signed() { return Next() * 2.0 - 1.0; }
};

double Midi(double note) {
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Attack, then exponential decay towards zero with the given time constant; release at the end.
double Env(double t, double dur, double attack, double decay, double release = 0.01) {
  if (t < 0.0 || t >= dur) return 0.0;
  double a = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
  double d = decay > 0.0 ? std::exp(-std::max(0.0, t - attack) / decay) : 1.0;
  double r = release > 0.0 ? std::min(1.0, (dur - t) / release) : 1.0;
  return a * a * (3.0 - 2.0 * a) * d * r;  // smoothstep attack: no click
}

// Smooth attack/sustain/release, for pads and held notes.
double Hold(double t, double dur, double attack, double release) {
  if (t < 0.0 || t >= dur) return 0.0;
  double a = std::min(1.0, t / attack);
  double r = std::min(1.0, (dur - t) / release);
  auto smooth = [](double x) { return x * x * (3.0 - 2.0 * x); };
  return smooth(a) * smooth(r);
}

// Writes voice(t) for t in [0, dur) at start seconds into buf. With wrap the part past the end comes
// round to the beginning, which makes a loop seamless.
void Add(Buffer& buf, double start, double dur, const std::function<double(double)>& voice,
         bool wrap = false) {
  auto first = static_cast<int64_t>(std::llround(start * kRate));
  auto count = static_cast<int64_t>(dur * kRate);
  auto n = static_cast<int64_t>(buf.size());
  for (int64_t i = 0; i < count; ++i) {
    int64_t at = first + i;
    if (wrap) at %= n;
    if (at < 0 || at >= n) continue;
    buf[at] += static_cast<float>(voice(static_cast<double>(i) / kRate));
  }
}

Buffer Silence(double seconds) {
  return Buffer(static_cast<size_t>(seconds * kRate), 0.0f);
}

// One-pole low-pass, in place.
void LowPass(Buffer& b, double cutoff) {
  double k = 1.0 - std::exp(-2.0 * kPi * cutoff / kRate);
  double y = 0.0;
  for (float& s : b) s = static_cast<float>(y += k * (s - y));
}

// Coloured noise burst: white noise through a low-pass that follows cutoff(t).
Buffer Noise(double seconds, uint64_t seed, const std::function<double(double)>& cutoff,
             const std::function<double(double)>& env) {
  Buffer b = Silence(seconds);
  Rng rng(seed);
  double y = 0.0, y2 = 0.0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double k = 1.0 - std::exp(-2.0 * kPi * cutoff(t) / kRate);
    y += k * (rng.Signed() - y);
    y2 += k * (y - y2);
    b[i] = static_cast<float>(y2 * env(t));
  }
  return b;
}

void Mix(Buffer& into, const Buffer& from, double at, double gain) {
  auto first = static_cast<size_t>(at * kRate);
  for (size_t i = 0; i < from.size() && first + i < into.size(); ++i)
    into[first + i] += static_cast<float>(from[i] * gain);
}

// Short fades at both ends so no file starts or stops on a jump.
void FadeEdges(Buffer& b, double in = 0.002, double out = 0.01) {
  auto ni = static_cast<size_t>(in * kRate), no = static_cast<size_t>(out * kRate);
  for (size_t i = 0; i < ni && i < b.size(); ++i) b[i] *= static_cast<float>(i) / ni;
  for (size_t i = 0; i < no && i < b.size(); ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / no;
}

void Normalize(Buffer& b, double peak) {
  float m = 0.0f;
  for (float s : b) m = std::max(m, std::fabs(s));
  if (m > 0.0f)
    for (float& s : b) s = static_cast<float>(s * peak / m);
}

// ---- instruments ----

// Bell: a few partials that fade at their own speed.
double Bell(double t, double f, double dur, double bright = 1.0) {
  double e = Env(t, dur, 0.002, dur * 0.35, 0.02);
  return e * (std::sin(2 * kPi * f * t) + 0.45 * bright * std::sin(2 * kPi * f * 2.0 * t) * std::exp(-t * 6) +
              0.25 * bright * std::sin(2 * kPi * f * 3.01 * t) * std::exp(-t * 10) +
              0.12 * bright * std::sin(2 * kPi * f * 4.2 * t) * std::exp(-t * 16));
}

// Soft square-ish tone (odd harmonics, rolled off).
double Soft(double t, double f) {
  double p = 2 * kPi * f * t;
  return std::sin(p) + 0.3 * std::sin(3 * p) + 0.12 * std::sin(5 * p);
}

// Plucked string-like tone: harmonics that die quickly above the fundamental.
double Pluck(double t, double f, double dur) {
  double p = 2 * kPi * f * t;
  return Env(t, dur, 0.003, dur * 0.4, 0.03) * (std::sin(p) + 0.5 * std::exp(-t * 12) * std::sin(2 * p) +
                                                0.25 * std::exp(-t * 20) * std::sin(3 * p));
}

// Metal: inharmonic partials.
double Clang(double t, double f, double dur) {
  const double ratio[] = {1.0, 2.76, 5.40, 8.93, 1.51};
  const double amp[] = {1.0, 0.6, 0.35, 0.2, 0.4};
  double v = 0.0;
  for (int i = 0; i < 5; ++i)
    v += amp[i] * std::sin(2 * kPi * f * ratio[i] * t) * std::exp(-t * (3.0 + 4.0 * i));
  return v * Env(t, dur, 0.001, 10.0, 0.05);
}

// Thud: a sine whose pitch falls quickly.
double Thud(double t, double f0, double f1, double dur) {
  double k = 18.0;
  double phase = 2 * kPi * (f1 * t + (f0 - f1) * (1.0 - std::exp(-k * t)) / k);
  return std::sin(phase) * Env(t, dur, 0.002, dur * 0.3, 0.02);
}

// Frequency sweep: phase is the integral of the exponential sweep from f0 to f1 over dur.
double Sweep(double t, double f0, double f1, double dur) {
  double r = std::log(f1 / f0) / dur;
  return std::sin(2 * kPi * f0 * (std::exp(r * t) - 1.0) / r);
}

// ---- effects ----

Buffer Coin() {
  Buffer b = Silence(0.45);
  Add(b, 0.0, 0.1, [](double t) { return 0.8 * Bell(t, Midi(83), 0.1, 0.6); });  // B5
  Add(b, 0.07, 0.38, [](double t) { return Bell(t, Midi(88), 0.38, 0.6); });     // E6
  return b;
}

Buffer Buy() {
  Buffer b = Silence(0.7);
  const int notes[] = {72, 76, 79, 84};  // C E G C: a happy "ka-ching" arpeggio
  for (int i = 0; i < 4; ++i)
    Add(b, 0.06 * i, 0.5, [n = notes[i]](double t) { return Bell(t, Midi(n), 0.5, 0.8); });
  Mix(b,
      Noise(
          0.12, 7, [](double) { return 7000.0; }, [](double t) { return Env(t, 0.12, 0.001, 0.03); }),
      0.0, 1.5);
  return b;
}

Buffer Error() {
  Buffer b = Silence(0.42);
  Add(b, 0.0, 0.16, [](double t) { return Soft(t, Midi(58)) * Hold(t, 0.16, 0.005, 0.03); });
  Add(b, 0.19, 0.22, [](double t) { return Soft(t, Midi(54)) * Hold(t, 0.22, 0.005, 0.08); });
  LowPass(b, 1800);
  return b;
}

Buffer Confetti() {
  Buffer b = Silence(1.3);
  Mix(b,
      Noise(
          0.25, 3, [](double t) { return 9000.0 - 20000.0 * t; },
          [](double t) { return Env(t, 0.25, 0.002, 0.06); }),
      0.0, 1.6);
  Rng rng(11);
  const int scale[] = {84, 86, 88, 91, 93, 96, 98, 100};  // C major pentatonic, high
  for (int i = 0; i < 22; ++i) {
    double at = 0.03 + rng.Next() * 0.9;
    int note = scale[static_cast<int>(rng.Next() * 8)];
    double gain = 0.25 + 0.25 * rng.Next();
    Add(b, at, 0.3, [note, gain](double t) { return gain * Bell(t, Midi(note), 0.3, 0.3); });
  }
  Rng crackle(12);
  for (int i = 0; i < 40; ++i) {
    double at = crackle.Next() * 0.7;
    uint64_t seed = 100 + i;
    Mix(b,
        Noise(
            0.012, seed, [](double) { return 6000.0; },
            [](double t) { return Env(t, 0.012, 0.0005, 0.003); }),
        at, 0.6);
  }
  return b;
}

Buffer BreakWood() {
  Buffer b = Silence(0.6);
  Mix(b,
      Noise(
          0.35, 21, [](double t) { return 2500.0 - 4000.0 * t; },
          [](double t) { return Env(t, 0.35, 0.001, 0.07); }),
      0.0, 2.2);
  const double knocks[][2] = {{0.0, 330}, {0.035, 250}, {0.08, 410}, {0.14, 290}, {0.21, 360}};
  for (auto& k : knocks) {
    double f = k[1];
    Add(b, k[0], 0.12,
        [f](double t) { return 0.7 * std::sin(2 * kPi * f * t) * Env(t, 0.12, 0.001, 0.025); });
  }
  Add(b, 0.0, 0.25, [](double t) { return 0.8 * Thud(t, 160, 70, 0.25); });
  return b;
}

Buffer BreakMetal() {
  Buffer b = Silence(1.1);
  Mix(b,
      Noise(
          0.3, 31, [](double t) { return 6000.0 - 12000.0 * t; },
          [](double t) { return Env(t, 0.3, 0.001, 0.05); }),
      0.0, 1.6);
  Add(b, 0.0, 1.05, [](double t) { return 0.55 * Clang(t, 420, 1.05); });
  Add(b, 0.05, 0.95, [](double t) { return 0.35 * Clang(t, 610, 0.95); });
  Add(b, 0.0, 0.3, [](double t) { return 0.6 * Thud(t, 180, 80, 0.3); });
  return b;
}

Buffer FallWood() {
  Buffer b = Silence(0.4);
  Add(b, 0.0, 0.35, [](double t) { return Thud(t, 140, 55, 0.35); });
  Mix(b,
      Noise(
          0.1, 41, [](double) { return 1200.0; }, [](double t) { return Env(t, 0.1, 0.001, 0.025); }),
      0.0, 2.0);
  Add(b, 0.0, 0.1, [](double t) { return 0.3 * std::sin(2 * kPi * 280 * t) * Env(t, 0.1, 0.001, 0.02); });
  return b;
}

Buffer FallMetal() {
  Buffer b = Silence(0.7);
  Add(b, 0.0, 0.35, [](double t) { return Thud(t, 150, 60, 0.35); });
  Add(b, 0.0, 0.65, [](double t) { return 0.35 * Clang(t, 520, 0.65) * std::exp(-t * 3); });
  Mix(b,
      Noise(
          0.08, 51, [](double) { return 3000.0; }, [](double t) { return Env(t, 0.08, 0.001, 0.02); }),
      0.0, 1.4);
  return b;
}

Buffer EvoSound2() {
  Buffer b = Silence(0.9);
  Add(b, 0.0, 0.6, [](double t) { return 0.6 * Sweep(t, 300, 1200, 0.6) * Hold(t, 0.6, 0.03, 0.2); });
  const int notes[] = {79, 84, 88, 91};
  for (int i = 0; i < 4; ++i)
    Add(b, 0.25 + 0.08 * i, 0.55, [n = notes[i]](double t) { return 0.5 * Bell(t, Midi(n), 0.55, 0.5); });
  return b;
}

Buffer LootboxAnim() {
  Buffer b = Silence(1.8);
  // A drum roll that speeds up, over a rising shimmer, and a bright hit at the end.
  double at = 0.0, gap = 0.12;
  uint64_t seed = 60;
  while (at < 1.35) {
    double level = 0.35 + 0.5 * at / 1.35;
    Mix(b,
        Noise(
            0.06, seed++, [](double) { return 2200.0; }, [](double t) { return Env(t, 0.06, 0.001, 0.015); }),
        at, level * 2.0);
    Add(b, at, 0.08, [level](double t) { return level * 0.5 * Thud(t, 200, 120, 0.08); });
    at += gap;
    gap = std::max(0.035, gap * 0.9);
  }
  Add(b, 0.0, 1.4, [](double t) { return 0.18 * Sweep(t, 500, 1500, 1.4) * Hold(t, 1.4, 0.3, 0.1); });
  for (int n : {72, 76, 79, 84})
    Add(b, 1.38, 0.42, [n](double t) { return 0.4 * Bell(t, Midi(n), 0.42, 0.7); });
  return b;
}

Buffer Move() {
  Buffer b = Silence(0.16);
  Add(b, 0.0, 0.15, [](double t) { return Sweep(t, 500, 900, 0.15) * Env(t, 0.15, 0.005, 0.04, 0.02); });
  LowPass(b, 3000);
  return b;
}

Buffer NewEvolution() {
  Buffer b = Silence(1.7);
  const int notes[] = {67, 72, 76, 79};  // G C E G, then the chord rings
  for (int i = 0; i < 4; ++i)
    Add(b, 0.1 * i, 0.35, [n = notes[i]](double t) { return 0.6 * Pluck(t, Midi(n), 0.35); });
  for (int n : {72, 76, 79, 84})
    Add(b, 0.42, 1.25, [n](double t) { return 0.35 * Bell(t, Midi(n), 1.25, 0.7); });
  Add(b, 0.42, 1.25, [](double t) { return 0.4 * Pluck(t, Midi(48), 1.25); });
  return b;
}

Buffer NewEvolutionShow() {
  Buffer b = Silence(2.3);
  // A swelling chord with shimmer, then a sparkle cascade: the reveal of a new creature.
  for (int n : {60, 64, 67, 71}) {
    Add(b, 0.0, 2.2, [n](double t) {
      double f = Midi(n);
      return 0.2 * Hold(t, 2.2, 1.0, 0.9) *
             (std::sin(2 * kPi * f * t) + std::sin(2 * kPi * f * 1.003 * t) +
              0.3 * std::sin(4 * kPi * f * t));
    });
  }
  const int sparkle[] = {96, 93, 91, 88, 86, 84, 88, 91, 96, 100};
  for (int i = 0; i < 10; ++i)
    Add(b, 0.8 + 0.07 * i, 0.6, [n = sparkle[i]](double t) { return 0.3 * Bell(t, Midi(n), 0.6, 0.3); });
  return b;
}

Buffer OpenWindow() {
  Buffer b = Silence(0.3);
  Add(b, 0.0, 0.2, [](double t) { return 0.7 * Sweep(t, 400, 1000, 0.2) * Env(t, 0.2, 0.01, 0.06, 0.04); });
  Mix(b,
      Noise(
          0.18, 71, [](double t) { return 1500.0 + 8000.0 * t; },
          [](double t) { return Hold(t, 0.18, 0.06, 0.1); }),
      0.0, 0.6);
  Add(b, 0.1, 0.18, [](double t) { return 0.4 * Bell(t, Midi(84), 0.18, 0.2); });
  return b;
}

// ---- music ----
// 8 bars of 4 beats at 96 BPM = 20 s. C – Am – F – G – C – Am – Dm – G.

constexpr double kBeat = 60.0 / 96.0;
constexpr int kBars = 8;
constexpr double kLoop = kBars * 4 * kBeat;

struct Chord {
  int root;      // bass note (MIDI)
  int tones[3];  // pad voicing
};
const Chord kChords[kBars] = {
    {48, {60, 64, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}, {43, {59, 62, 67}},
    {48, {60, 64, 67}}, {45, {60, 64, 69}}, {50, {62, 65, 69}}, {43, {59, 62, 67}},
};

Buffer BassAndPads() {
  Buffer b = Silence(kLoop);
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& c = kChords[bar];
    double t0 = bar * 4 * kBeat;
    // Pads: each chord tone as two slightly detuned sines with a soft octave, long swells.
    for (int tone : c.tones) {
      double f = Midi(tone);
      Add(
          b, t0, 4 * kBeat + 0.6,
          [f](double t) {
            double v = std::sin(2 * kPi * f * t) + std::sin(2 * kPi * f * 1.004 * t + 1.0) +
                       0.25 * std::sin(2 * kPi * f * 2.0 * t);
            return 0.08 * v * Hold(t, 4 * kBeat + 0.6, 0.5, 0.9);
          },
          true);
    }
    // Bass: root, root, fifth, root an octave up.
    const double pattern[][3] = {{0, 1.5, 0}, {1.5, 0.5, 0}, {2, 1, 7}, {3, 1, 12}};
    for (auto& p : pattern) {
      double f = Midi(c.root + p[2]);
      double dur = p[1] * kBeat;
      Add(
          b, t0 + p[0] * kBeat, dur,
          [f, dur](double t) {
            double ph = 2 * kPi * f * t;
            return 0.32 * Hold(t, dur, 0.01, 0.06) * std::exp(-t * 1.5) *
                   (std::sin(ph) + 0.4 * std::sin(2 * ph) + 0.15 * std::sin(3 * ph));
          },
          true);
    }
  }
  return b;
}

Buffer Melody() {
  // (beat, length in beats, MIDI note)
  const double notes[][3] = {
      {0, 1, 76},    {1, 1, 79},      {2, 1.5, 84},  {3.5, 0.5, 83},                // C
      {4, 2, 81},    {6, 1, 76},      {7, 1, 72},                                   // Am
      {8, 1, 77},    {9, 1, 81},      {10, 1, 84},   {11, 1, 81},                   // F
      {12, 3, 79},   {15, 1, 74},                                                   // G
      {16, 1, 76},   {17, 1, 79},     {18, 0.5, 76}, {18.5, 0.5, 74}, {19, 1, 72},  // C
      {20, 1, 76},   {21, 1, 81},     {22, 1, 79},   {23, 1, 76},                   // Am
      {24, 1, 77},   {25, 1, 74},     {26, 1, 81},   {27, 1, 77},                   // Dm
      {28, 1.5, 79}, {29.5, 0.5, 77}, {30, 1, 74},   {31, 1, 71},                   // G, leading back to C
  };
  Buffer b = Silence(kLoop);
  for (auto& n : notes) {
    double f = Midi(n[2] - 12);  // a soft flute an octave down sits well over the pads
    double dur = n[1] * kBeat * 0.95;
    Add(
        b, n[0] * kBeat, dur + 0.25,
        [f, dur](double t) {
          double vib = 1.0 + 0.004 * std::sin(2 * kPi * 5.0 * t) * std::min(1.0, t / 0.3);
          double ph = 2 * kPi * f * vib * t;
          double env = Hold(t, dur + 0.25, 0.04, 0.3) * (0.75 + 0.25 * std::exp(-t * 3));
          return 0.2 * env * (std::sin(ph) + 0.2 * std::sin(2 * ph) + 0.08 * std::sin(3 * ph));
        },
        true);
  }
  return b;
}

Buffer ArpAndDrums() {
  Buffer b = Silence(kLoop);
  // Arpeggio: sixteenths over the chord, two octaves up, plucked and quiet.
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& c = kChords[bar];
    const int steps[] = {0, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2, 1, 0, 2, 1, 2};
    for (int i = 0; i < 16; ++i) {
      int note = c.tones[steps[i]] + 12 + (i % 8 == 7 ? 12 : 0);
      double f = Midi(note);
      double at = (bar * 4 + i * 0.25) * kBeat;
      Add(
          b, at, 0.3, [f](double t) { return 0.07 * Pluck(t, f, 0.3); }, true);
    }
  }
  // Drums: soft kick on 1 and 3, a brushed snare on 2 and 4, hats on the off-beats.
  Buffer drums = Silence(kLoop);
  uint64_t seed = 500;
  for (int beat = 0; beat < kBars * 4; ++beat) {
    double at = beat * kBeat;
    if (beat % 2 == 0) Add(drums, at, 0.3, [](double t) { return 0.4 * Thud(t, 110, 45, 0.3); });
    if (beat % 2 == 1)
      Mix(drums,
          Noise(
              0.18, seed++, [](double) { return 3500.0; },
              [](double t) { return Env(t, 0.18, 0.002, 0.05); }),
          at, 0.5);
    Mix(drums,
        Noise(
            0.05, seed++, [](double) { return 9000.0; }, [](double t) { return Env(t, 0.05, 0.001, 0.012); }),
        at + kBeat / 2, 0.22);
  }
  for (size_t i = 0; i < b.size(); ++i) b[i] += drums[i];
  return b;
}

// ---- output ----

struct Level {
  double peak = 0, rms = 0;
};

Level Measure(const Buffer& b) {
  Level l;
  double sum = 0;
  for (float s : b) {
    l.peak = std::max(l.peak, static_cast<double>(std::fabs(s)));
    sum += static_cast<double>(s) * s;
  }
  l.rms = b.empty() ? 0 : std::sqrt(sum / b.size());
  return l;
}

double Db(double v) {
  return v > 0 ? 20.0 * std::log10(v) : -999.0;
}

bool Write(const std::filesystem::path& path, const Buffer& b, bool ogg) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = ogg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) {
    std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
    return false;
  }
  if (ogg) {
    double quality = 0.3;  // 0..1; small files, still clean for soft synth sounds
    sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
  }
  std::vector<short> pcm(b.size());
  for (size_t i = 0; i < b.size(); ++i)
    pcm[i] = static_cast<short>(std::lround(std::clamp(b[i], -1.0f, 1.0f) * 32767.0f));
  sf_count_t written = sf_write_short(f, pcm.data(), static_cast<sf_count_t>(pcm.size()));
  sf_close(f);
  return written == static_cast<sf_count_t>(pcm.size());
}

bool Report(const std::string& name, const Buffer& b) {
  Level l = Measure(b);
  std::printf("%-20s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS\n", name.c_str(), b.size() / double(kRate),
              Db(l.peak), Db(l.rms));
  if (l.peak >= 1.0) {
    std::fprintf(stderr, "%s clips (peak %.3f)\n", name.c_str(), l.peak);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out = argc > 1 ? argv[1] : PUX_SOURCE_DIR "/assets/sounds";
  std::filesystem::create_directories(out);
  bool ok = true;

  struct Effect {
    const char* name;
    Buffer (*make)();
    double peak;  // loudness relative to full scale, by how prominent the sound should be
  };
  const Effect effects[] = {
      {"breakmetalcrate", BreakMetal, 0.8},
      {"breakwoodcrate", BreakWood, 0.8},
      {"buy", Buy, 0.7},
      {"coin", Coin, 0.55},
      {"confetti", Confetti, 0.7},
      {"error", Error, 0.45},
      {"evosound2", EvoSound2, 0.7},
      {"fallmetalcrate", FallMetal, 0.6},
      {"fallwoodcrate", FallWood, 0.6},
      {"lootboxAnim", LootboxAnim, 0.75},
      {"Move", Move, 0.45},
      {"newevolution", NewEvolution, 0.8},
      {"newevolutionshow", NewEvolutionShow, 0.75},
      {"openwindow", OpenWindow, 0.5},
  };
  for (const Effect& e : effects) {
    Buffer b = e.make();
    FadeEdges(b);
    Normalize(b, e.peak);
    ok = Report(std::string(e.name) + ".wav", b) && ok;
    ok = Write(out / (std::string(e.name) + ".wav"), b, false) && ok;
  }

  // The layers keep their relative levels (no normalising), so any number of them mixes cleanly.
  Buffer layers[] = {BassAndPads(), Melody(), ArpAndDrums()};
  const double layerGain[] = {0.45, 0.8, 0.75};
  Buffer mix = Silence(kLoop);
  for (int i = 0; i < 3; ++i) {
    for (float& s : layers[i]) s = static_cast<float>(s * layerGain[i]);
    std::string name = "Overworld" + std::to_string(i + 1) + ".ogg";
    ok = Report(name, layers[i]) && ok;
    ok = Write(out / name, layers[i], true) && ok;
    for (size_t s = 0; s < mix.size(); ++s) mix[s] += layers[i][s];
  }
  ok = Report("(all layers)", mix) && ok;
  return ok ? 0 : 1;
}
