/*
 * Turns a sound description into mono float samples. synthesise makes a Buffer, lets the generator
 * for the sound's kind add into it, then scales the sum to a fixed peak, so voices may overlap and
 * exceed 1 on the way. Tunes are first parsed into steps and merged into notes; the other kinds
 * take their timing from the buffer's length. Noise is drawn from seeded generators passed by
 * reference, so the number and order of draws are part of the result.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace soundgen {

namespace {

constexpr double kTwoPi = 2 * M_PI;

// Samples of one sound; a looping buffer takes what runs past its end back at its start.
class Buffer {
 public:
  Buffer(std::size_t n, bool loop) : samples_(n, 0.0), loop_(loop) {}
  std::size_t size() const { return samples_.size(); }
  // Voices need not trim their tails: without looping, an index outside the buffer is dropped. The
  // second modulo is for negative indices, as % keeps the sign: with n = 10, -3 stays -3, then
  // becomes 7.
  void add(long i, double v) {
    const long n = static_cast<long>(samples_.size());
    if (loop_)
      samples_[static_cast<std::size_t>(((i % n) + n) % n)] += v;
    else if (i >= 0 && i < n)
      samples_[static_cast<std::size_t>(i)] += v;
  }
  std::vector<double>& samples() { return samples_; }

 private:
  std::vector<double> samples_;
  bool loop_;
};

// White noise, -1..1, the same sequence on every run.
class Noise {
 public:
  explicit Noise(unsigned seed) : state_(seed * 747796405u + 2891336453u) {}
  double next() {
    // The unsigned state wraps on overflow, which the recurrence relies on. The top 24 bits,
    // divided by 2^23, give 0 to just under 2, then -1 to just under 1.
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
  }

 private:
  unsigned state_;
};

// Twelve semitones double the frequency: 0 gives 440 Hz, 12 gives 880 and -12 gives 220.
double noteHz(double semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A quick rise and an exponential fall.
double strike(double t, double attack, double decay) {
  if (t < 0) return 0;
  // An attack of 0 skips the ramp and its division. The fall reaches about 0.37 after one decay
  // time.
  return (attack > 0 ? std::min(1.0, t / attack) : 1.0) * std::exp(-t / decay);
}

// Tokens of a tune: a number is a note (semitones from A4), "_" a rest, "-" holds the note before.
struct Step {
  // The defaults describe a rest. A hold clears rest and sets hold; a note clears both.
  bool rest = true, hold = false;
  double note = 0;
};

// Fails on an empty text, an empty token between commas, or a token that is not wholly a number.
// Steps read before the failure stay in the vector.
bool parseTune(const std::string& text, std::vector<Step>* steps) {
  std::istringstream in(text);
  std::string token;
  while (std::getline(in, token, ',')) {
    Step s;
    if (token == "_") {
    } else if (token == "-") {
      s.hold = true;
      s.rest = false;
    } else {
      try {
        std::size_t used = 0;
        s.note = std::stod(token, &used);
        // stod stops at the first odd character: "4x" gives 4 with one character used out of two,
        // and is refused.
        if (used != token.size()) return false;
        s.rest = false;
      } catch (...) {
        return false;
      }
    }
    steps->push_back(s);
  }
  return !steps->empty();
}

// A note of the tune: its pitch, where it starts and how many steps it lasts.
struct Note {
  double note;
  long step;
  int length;
};

// The steps repeat from the start until totalSteps is reached. A hold counts only if the last note
// ends right where it begins, so one after a rest stays silent: "0,-,_,-,3" over five steps gives
// note 0 at step 0 for two steps and note 3 at step 4 for one.
std::vector<Note> notesOf(const std::vector<Step>& steps, long totalSteps) {
  std::vector<Note> notes;
  for (long i = 0; i < totalSteps; ++i) {
    const Step& s = steps[static_cast<std::size_t>(i % static_cast<long>(steps.size()))];
    if (s.hold && !notes.empty() && notes.back().step + notes.back().length == i)
      ++notes.back().length;
    else if (!s.rest && !s.hold)
      notes.push_back({s.note, i, 1});
  }
  return notes;
}

// ---- Voices ----

// A round lead: a few odd harmonics, a touch of vibrato, held then released.
void lead(Buffer& b, long start, double seconds, double hz, double gain) {
  const long n = static_cast<long>((seconds + 0.08) * kRate);
  for (long i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Rises in 6 ms, sinks to 0.65 over a quarter of a second, then fades from 0.65 once the
    // note's time is up. The extra 0.08 s above leaves room for that release.
    const double env = std::min(1.0, t / 0.006) *
                       (t < seconds ? 1.0 - 0.35 * std::min(1.0, t / 0.25) : 0.65 * std::exp(-(t - seconds) / 0.025));
    // The vibrato shifts the phase by up to 0.12 radians, about 0.66 Hz at any pitch. The
    // harmonics multiply this same phase, so they waver together with the fundamental.
    const double phase = kTwoPi * hz * t + 0.12 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.3);
    const double v = std::sin(phase) + 0.3 * std::sin(3 * phase) + 0.12 * std::sin(5 * phase);
    b.add(start + i, gain * env * v);
  }
}

// A bell: inharmonic partials dying away at their own rates.
void bell(Buffer& b, long start, double hz, double ring, double gain) {
  static constexpr double kRatio[] = {1.0, 2.01, 2.76, 4.07, 5.43};
  static constexpr double kAmp[] = {1.0, 0.55, 0.35, 0.2, 0.1};
  static constexpr double kDecay[] = {1.0, 0.6, 0.4, 0.25, 0.15};
  // After five ring times the slowest partial is below 1%, so the cut is not heard. The three
  // tables go together by index.
  const long n = static_cast<long>(ring * 5 * kRate);
  for (long i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0;
    for (int k = 0; k < 5; ++k)
      v += kAmp[k] * strike(t, 0.002, ring * kDecay[k]) * std::sin(kTwoPi * hz * kRatio[k] * t);
    b.add(start + i, gain * v);
  }
}

// A plucked bass note: a sine and its octave, fading.
void bass(Buffer& b, long start, double seconds, double hz, double gain) {
  const long n = static_cast<long>((seconds + 0.05) * kRate);
  for (long i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The release multiplies the slow fade instead of replacing it, so the level does not jump
    // when the note ends.
    const double env =
        std::min(1.0, t / 0.004) * std::exp(-t / 0.5) * (t < seconds ? 1.0 : std::exp(-(t - seconds) / 0.015));
    b.add(start + i, gain * env * (std::sin(kTwoPi * hz * t) + 0.3 * std::sin(kTwoPi * 2 * hz * t)));
  }
}

// A soft open chord (octave, fifth, octave) over a bass note, swelling in and out; without a third
// it suits the major and the minor alike.
void pad(Buffer& b, long start, double seconds, double rootHz, double gain) {
  const double ratios[] = {2.0, 3.0, 4.0};
  const long n = static_cast<long>(seconds * kRate);
  for (long i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Squared below, this is zero at both ends, so the pad needs no tail.
    const double env = std::sin(M_PI * t / seconds);
    double v = 0;
    // The 2.003 puts the overtone slightly off the octave, so it beats slowly: over a 110 Hz root,
    // 440.66 Hz sounds against the chord's 440.
    for (double r : ratios) v += std::sin(kTwoPi * rootHz * r * t) + 0.2 * std::sin(kTwoPi * rootHz * r * 2.003 * t);
    b.add(start + i, gain * env * env * v / 3);
  }
}

void kick(Buffer& b, long start, double gain) {
  double phase = 0;
  for (long i = 0; i < static_cast<long>(0.25 * kRate); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The pitch falls from 138 Hz towards 48, so the phase is summed sample by sample; multiplying
    // the current frequency by t would bend the pitch wrongly.
    phase += kTwoPi * (48 + 90 * std::exp(-t / 0.03)) / kRate;
    b.add(start + i, gain * strike(t, 0.001, 0.09) * std::sin(phase));
  }
}

void snare(Buffer& b, long start, Noise& noise, double gain) {
  for (long i = 0; i < static_cast<long>(0.2 * kRate); ++i) {
    const double t = static_cast<double>(i) / kRate;
    b.add(start + i, gain * (0.7 * strike(t, 0.001, 0.05) * noise.next() +
                             0.4 * strike(t, 0.001, 0.04) * std::sin(kTwoPi * 185 * t)));
  }
}

void hat(Buffer& b, long start, Noise& noise, double gain) {
  double last = 0;
  for (long i = 0; i < static_cast<long>(0.06 * kRate); ++i) {
    const double t = static_cast<double>(i) / kRate, x = noise.next();
    b.add(start + i, gain * strike(t, 0.0005, 0.012) * (x - last));  // the difference keeps the highs
    last = x;
  }
}

// ---- Kinds ----

void click(Buffer& b, double pitch, int ticks, Noise& noise) {
  const double len = static_cast<double>(b.size()) / kRate;
  for (int k = 0; k < ticks; ++k) {
    // Ticks are spread evenly: four in 0.4 s start at 0, 0.1, 0.2 and 0.3 s.
    const long start = static_cast<long>(len * k / ticks * kRate);
    double last = 0;
    for (long i = 0; i < static_cast<long>(0.05 * kRate); ++i) {
      const double t = static_cast<double>(i) / kRate, x = noise.next();
      const double v = 0.25 * strike(t, 0.0003, 0.002) * (x - last) +
                       strike(t, 0.0005, 0.011) * std::sin(kTwoPi * pitch * t) +
                       0.4 * strike(t, 0.0005, 0.005) * std::sin(kTwoPi * pitch * 1.5 * t);
      last = x;
      b.add(start + i, v);
    }
  }
}

void chime(Buffer& b, double pitch, int notes, double step) {
  const double len = static_cast<double>(b.size()) / kRate;
  // The pitch in semitones from A4, so that steps can be added: 880 Hz is 12, and a step of 4 goes
  // on to 16 and 20.
  const double base = 12 * std::log2(pitch / 440.0);
  for (int k = 0; k < notes; ++k) {
    // Starts fall within the first 60% of the sound, which leaves the last bell time to ring:
    // three notes in 1 s start at 0, 0.2 and 0.4 s.
    const long start = static_cast<long>(len * 0.6 * k / std::max(1, notes) * kRate);
    bell(b, start, noteHz(base + step * k), len * 0.3, 1.0);
  }
}

void whoosh(Buffer& b, double pitch, Noise& noise) {
  // Noise through a band-pass whose centre sweeps up and back, swelling and fading.
  const double n = static_cast<double>(b.size());
  double low = 0, band = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double u = static_cast<double>(i) / n;
    // For a pitch of 880 the centre goes from 396 Hz to about 1593 halfway and back to 396.
    const double centre = pitch * (0.45 + 1.6 * std::sin(M_PI * u) * (1 - 0.3 * u));
    // The cap at a sixth of the rate keeps f at 1 or less, where this filter stays stable. A
    // smaller q narrows the band.
    const double f = 2 * std::sin(M_PI * std::min(centre, kRate / 6.0) / kRate), q = 0.35;
    const double x = noise.next();
    // low and band carry over between samples, and each line uses the value just updated, so the
    // order matters.
    low += f * band;
    const double high = x - low - q * band;
    band += f * high;
    b.add(static_cast<long>(i), band * std::pow(std::sin(M_PI * u), 1.5) * 2.2);
  }
}

void hit(Buffer& b, double pitch, Noise& noise) {
  const double len = static_cast<double>(b.size()) / kRate;
  double phase = 0, smooth = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Starts at 2.5 times the pitch and drops quickly: 500 Hz down to 200 for a pitch of 200.
    phase += kTwoPi * pitch * (1 + 1.5 * std::exp(-t / 0.03)) / kRate;
    smooth += 0.3 * (noise.next() - smooth);
    b.add(static_cast<long>(i),
          strike(t, 0.001, len * 0.3) * std::sin(phase) + 2.0 * strike(t, 0.0005, 0.015) * smooth);
  }
}

void explosion(Buffer& b, Noise& noise) {
  const double len = static_cast<double>(b.size()) / kRate;
  double low = 0, phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The rumble darkens as it dies.
    const double cutoff = 400 + 2800 * std::exp(-t / (len * 0.25));
    // A one-pole low-pass whose coefficient follows the cutoff: at 44100 Hz, about 0.37 for 3200
    // Hz and 0.055 for 400.
    low += (1 - std::exp(-kTwoPi * cutoff / kRate)) * (noise.next() - low);
    phase += kTwoPi * (42 + 60 * std::exp(-t / 0.08)) / kRate;
    // The darkened noise is quiet beside the thump: it is raised to carry the blast.
    b.add(static_cast<long>(i),
          6.0 * strike(t, 0.002, len * 0.3) * low + 0.8 * strike(t, 0.002, len * 0.2) * std::sin(phase));
  }
}

void heal(Buffer& b, double pitch) {
  const double len = static_cast<double>(b.size()) / kRate;
  // A major chord over two octaves, in semitones above the pitch. The notes enter one by one
  // during the first half of the sound.
  static constexpr double kChord[] = {0, 4, 7, 12, 16, 19};
  const double base = 12 * std::log2(pitch / 440.0);
  for (int k = 0; k < 6; ++k) {
    const long start = static_cast<long>(len * 0.5 * k / 6 * kRate);
    const double hz = noteHz(base + kChord[k]);
    for (long i = 0; i < static_cast<long>(len * 0.6 * kRate); ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double v =
          std::sin(kTwoPi * hz * t + 0.2 * std::sin(kTwoPi * 7 * t)) + 0.25 * std::sin(kTwoPi * hz * 3 * t);
      b.add(start + i, 0.5 * strike(t, 0.02, len * 0.25) * v);
    }
  }
}

bool tune(Buffer& b, const artgen::SoundDesc& s, bool music, std::string* why) {
  std::vector<Step> melody, bassLine;
  const double tempo = s.value("tempo", 120);
  if (!parseTune(s.param("tune"), &melody) || tempo < 30 || tempo > 300) {
    *why = "tune= notes and tempo= 30 to 300";
    return false;
  }
  const double stepSeconds = 30.0 / tempo;  // an eighth note
  // At tempo 120 a step lasts 0.25 s, so an 8 s sound holds 32. Music fills them all by repeating
  // the melody; a jingle plays it once.
  const double steps = static_cast<double>(b.size()) / kRate / stepSeconds;
  const long totalSteps = music ? std::lround(steps) : static_cast<long>(melody.size());
  // A loop ending partway through a step would break the beat at the seam.
  if (music && std::fabs(steps - static_cast<double>(totalSteps)) > 1e-3) {
    *why = "a music loop lasts a whole number of eighth notes at its tempo";
    return false;
  }
  if (!music && static_cast<double>(totalSteps) > steps + 1e-3) {
    *why = "the jingle's notes last longer than the sound";
    return false;
  }
  // Rounded once, so that all voices share one grid. The drift is at most half a sample a step: at
  // tempo 130 and 44100 Hz, about 5 samples after 64 steps.
  const long stepSamples = std::lround(stepSeconds * kRate);
  for (const Note& n : notesOf(melody, totalSteps))
    lead(b, n.step * stepSamples, n.length * stepSeconds - 0.02, noteHz(n.note), music ? 0.35 : 0.6);
  if (!music) {
    // A jingle ends on a bell an octave over its last note.
    for (auto it = melody.rbegin(); it != melody.rend(); ++it)
      if (!it->rest && !it->hold) {
        // Turns the reverse position into a forward index, so the bell starts with the note and
        // not with the holds after it: in eight steps ending in one hold, that is step 6.
        bell(b, static_cast<long>(melody.size() - 1 - static_cast<std::size_t>(it - melody.rbegin())) * stepSamples,
             noteHz(it->note + 12), 0.35, 0.25);
        break;
      }
    return true;
  }
  if (!s.param("bass").empty() && !parseTune(s.param("bass"), &bassLine)) {
    *why = "bass= notes";
    return false;
  }
  for (const Note& n : notesOf(bassLine, totalSteps)) {
    bass(b, n.step * stepSamples, n.length * stepSeconds, noteHz(n.note), 0.45);
    pad(b, n.step * stepSamples, n.length * stepSeconds, noteHz(n.note), 0.12);
  }
  if (s.value("drums", 1) > 0) {
    // Snare and hat draw from this one generator in turn, so changing the length of either alters
    // the noise of all later hits.
    Noise noise(7);
    for (long i = 0; i < totalSteps; ++i) {
      // With eight steps to a bar, the kick falls on 0 and 4 and the snare on 2 and 6. The hat
      // plays on all steps, softer on the odd ones.
      if (i % 4 == 0) kick(b, i * stepSamples, 0.55);
      if (i % 4 == 2) snare(b, i * stepSamples, noise, 0.3);
      hat(b, i * stepSamples, noise, i % 2 ? 0.1 : 0.16);
    }
  }
  return true;
}

}  // namespace

// Decides both whether tails wrap round to the start and whether the ends are faded; the two must
// agree for a seamless loop.
bool loops(const artgen::SoundDesc& sound) {
  return sound.kind == artgen::SoundKind::Music || sound.value("loop", 0) > 0;
}

// On failure the error names the manifest line and the sound, and samples is left untouched.
bool synthesise(const artgen::SoundDesc& s, std::vector<float>* samples, std::string* error) {
  const std::size_t n = static_cast<std::size_t>(std::lround(s.seconds * kRate));
  Buffer b(n, loops(s));
  // The noise follows the file's name alone: a sound stays the same when lines are added around it.
  unsigned seed = 2166136261u;
  // The cast gives characters above 127 the same value whether char is signed or not.
  for (char c : s.file) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
  Noise noise(seed);
  const double pitch = s.value("pitch", 880);
  std::string why;
  // Checked for all kinds, including those that do not use the pitch.
  bool ok = pitch >= 20 && pitch <= 12000;
  if (!ok) why = "pitch= 20 to 12000 Hz";
  if (ok) switch (s.kind) {
      case artgen::SoundKind::Click:
        click(b, pitch, std::clamp(static_cast<int>(s.value("ticks", 1)), 1, 64), noise);
        break;
      case artgen::SoundKind::Chime:
        chime(b, pitch, std::clamp(static_cast<int>(s.value("notes", 1)), 1, 12), s.value("step", 4));
        break;
      case artgen::SoundKind::Whoosh:
        whoosh(b, pitch, noise);
        break;
      case artgen::SoundKind::Hit:
        hit(b, pitch, noise);
        break;
      case artgen::SoundKind::Explosion:
        explosion(b, noise);
        break;
      case artgen::SoundKind::Heal:
        heal(b, pitch);
        break;
      case artgen::SoundKind::Jingle:
      case artgen::SoundKind::Music:
        // The one generator that can fail; it gives its reason in why.
        ok = tune(b, s, s.kind == artgen::SoundKind::Music, &why);
        break;
    }
  if (!ok) {
    *error = "line " + std::to_string(s.line) + ": \"" + s.file + "\": " + why;
    return false;
  }
  // Peaks at -1 dB; an effect fades in and out over a few milliseconds so that it starts and
  // ends on silence.
  std::vector<double>& v = b.samples();
  // Not zero, so that a silent buffer does not divide by zero below.
  double peak = 1e-9;
  for (double x : v) peak = std::max(peak, std::fabs(x));
  // The manifest's gain can only lower the peak: 1 leaves it at 0.89, 0.5 at 0.445.
  const double gain = 0.89 / peak * std::clamp(s.value("gain", 1), 0.05, 1.0);
  // 220 samples at 44100 Hz, or a quarter of a shorter sound, so that the two fades never overlap.
  // A loop gets none, as it would dip at the seam.
  const std::size_t fade = loops(s) ? 0 : std::min<std::size_t>(n / 4, kRate / 200);
  samples->resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    double x = v[i] * gain;
    if (fade > 0 && i < fade) x *= static_cast<double>(i) / static_cast<double>(fade);
    // Counts down to exactly 0 on the last sample, as the fade-in starts from 0 on the first.
    if (fade > 0 && i + fade >= n) x *= static_cast<double>(n - 1 - i) / static_cast<double>(fade);
    (*samples)[i] = static_cast<float>(x);
  }
  return true;
}

}  // namespace soundgen
