// Synthesises the game's sound effects and music loops as 16-bit mono WAV files.
// Usage: gen_sounds <outdir>. Output is byte-for-byte the same on every run: no clock,
// no std::random distributions (their output differs between standard libraries).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

using Buffer = std::vector<float>;

double MidiHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Phase-based triangle in [-1, 1].
double Tri(double phase) {
    const double x = phase - std::floor(phase);
    return x < 0.25 ? 4 * x : x < 0.75 ? 2 - 4 * x : 4 * x - 4;
}
double Sine(double phase) { return std::sin(kTwoPi * phase); }

// Deterministic white noise.
class Noise {
public:
    explicit Noise(uint32_t seed) : s_(seed ? seed : 1) {}
    double Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return (s_ / 4294967295.0) * 2 - 1;
    }

private:
    uint32_t s_;
};

// Fades a voice in over `attack` and out over the last `release` seconds of `len`, so no
// voice starts or stops with a step.
double Edges(double t, double len, double attack, double release) {
    if (t < 0 || t >= len) return 0;
    double g = 1;
    if (t < attack) g = t / attack;
    if (len - t < release) g = std::min(g, (len - t) / release);
    return g;
}

// A voice is a function of time since its start and its frequency; `len` is how long it
// sounds including its tail.
struct Voice {
    std::function<double(double t, double hz, double len)> wave;
    double tail;  // seconds the voice rings on after its note ends
};

Voice Pad() {
    return {[](double t, double hz, double len) {
                const double vib = 1 + 0.002 * Sine(5 * t);
                const double s = Sine(hz * t * vib) + 0.35 * Sine(2.003 * hz * t) + 0.15 * Tri(0.5 * hz * t);
                return 0.5 * s * Edges(t, len, 0.35, 0.6);
            },
            0.6};
}

Voice EPiano() {
    return {[](double t, double hz, double len) {
                const double s = Sine(hz * t) * std::exp(-2.5 * t) + 0.3 * Sine(2 * hz * t) * std::exp(-6 * t) +
                                 0.08 * Sine(7 * hz * t) * std::exp(-25 * t);
                return 0.6 * s * Edges(t, len, 0.004, 0.08);
            },
            0.5};
}

Voice Marimba() {
    return {[](double t, double hz, double len) {
                const double s = Sine(hz * t) * std::exp(-7 * t) + 0.25 * Sine(4 * hz * t) * std::exp(-25 * t);
                return 0.8 * s * Edges(t, len, 0.002, 0.05);
            },
            0.45};
}

Voice Bell() {
    return {[](double t, double hz, double len) {
                const double s = Sine(hz * t) * std::exp(-3 * t) + 0.4 * Sine(2.76 * hz * t) * std::exp(-6 * t) +
                                 0.18 * Sine(5.4 * hz * t) * std::exp(-11 * t);
                return 0.55 * s * Edges(t, len, 0.002, 0.1);
            },
            0.9};
}

Voice Bass() {
    return {[](double t, double hz, double len) {
                const double s = Tri(hz * t) * (0.55 + 0.45 * std::exp(-5 * t)) + 0.3 * Sine(hz * t);
                return 0.7 * s * Edges(t, len, 0.006, 0.06);
            },
            0.06};
}

Voice Pluck() {
    return {[](double t, double hz, double len) {
                const double s = Tri(hz * t) * std::exp(-5 * t) + 0.2 * Sine(2 * hz * t) * std::exp(-9 * t);
                return 0.6 * s * Edges(t, len, 0.003, 0.05);
            },
            0.3};
}

// Pitched-down sine thump.
Voice Kick() {
    return {[](double t, double, double len) {
                const double f0 = 110, f1 = 45, k = 18;
                const double phase = f1 * t + (f0 - f1) * (1 - std::exp(-k * t)) / k;
                return 0.9 * Sine(phase) * std::exp(-9 * t) * Edges(t, len, 0.002, 0.03);
            },
            0.3};
}

// Noise percussion: highpassed noise with a fast decay. hz selects the decay rate.
Voice Hat(uint32_t seed) {
    auto noise = std::make_shared<Noise>(seed);
    auto prev = std::make_shared<double>(0);
    return {[noise, prev](double t, double decay, double len) {
                const double n = noise->Next();
                const double hp = n - *prev;
                *prev = n;
                return 0.25 * hp * std::exp(-decay * t) * Edges(t, len, 0.001, 0.01);
            },
            0.08};
}

// Soft shaker: lowpassed noise swelling in and out.
Voice Shaker(uint32_t seed) {
    auto noise = std::make_shared<Noise>(seed);
    auto lp = std::make_shared<double>(0);
    return {[noise, lp](double t, double, double len) {
                const double n = noise->Next();
                *lp += 0.5 * (n - *lp);
                const double hp = n - *lp;
                const double env = std::sin(kPi * std::clamp(t / len, 0.0, 1.0));
                return 0.22 * hp * env * env;
            },
            0.0};
}

// Sleigh bells: bursts of bright noise with a jingle of high partials.
Voice Jingle(uint32_t seed) {
    auto noise = std::make_shared<Noise>(seed);
    auto prev = std::make_shared<double>(0);
    return {[noise, prev](double t, double, double len) {
                const double n = noise->Next();
                const double hp = n - *prev;
                *prev = n;
                const double shimmer = 0.5 + 0.5 * Sine(28 * t);
                const double tone = 0.1 * (Sine(5200 * t) + Sine(6900 * t));
                return (0.12 * hp * shimmer + tone) * std::exp(-14 * t) * Edges(t, len, 0.002, 0.02);
            },
            0.15};
}

struct Note {
    double beat;   // start, in beats from the loop start
    double beats;  // length
    double hz;     // pitch, or a voice parameter for percussion
    double gain;
};

// A music loop: whole bars of a fixed tempo. Voices are written into a ring the length
// of the loop, so a tail that runs past the end rings on at the start and the seam is
// as smooth as any other point of the track.
class Loop {
public:
    Loop(int bpm, int bars)
        : samplesPerBeat_(kRate * 60 / bpm), buf_(static_cast<size_t>(bars) * 4 * samplesPerBeat_, 0) {}
    double Beat() const { return static_cast<double>(samplesPerBeat_) / kRate; }
    void Play(const Voice& v, const Note& n) {
        const double len = n.beats * Beat() + v.tail;
        const long start = std::lround(n.beat * samplesPerBeat_);
        const long count = std::lround(len * kRate);
        const long size = static_cast<long>(buf_.size());
        for (long i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / kRate;
            buf_[static_cast<size_t>(((start + i) % size + size) % size)] +=
                static_cast<float>(n.gain * v.wave(t, n.hz, len));
        }
    }
    void Play(const Voice& v, const std::vector<Note>& notes) {
        for (const Note& n : notes) Play(v, n);
    }
    Buffer& buf() { return buf_; }

private:
    int samplesPerBeat_;
    Buffer buf_;
};

struct Chord {
    std::vector<int> tones;  // midi notes, low to high
    int root;                // bass note
};

// Lays a progression out one chord a bar (or `barsPerChord`): pad chords, a bass line
// following `bassPattern` (beat offsets within the bar, each holding for `bassLen` beats),
// and an arpeggio over the chord tones.
void Progression(Loop& loop, const std::vector<Chord>& chords, int bars, const Voice& pad, double padGain,
                 const std::vector<double>& bassPattern, double bassLen, double bassGain, const Voice& arp,
                 const std::vector<int>& arpSteps, double arpStep, double arpGain, int arpOctave) {
    const Voice bass = Bass();
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = chords[static_cast<size_t>(bar) % chords.size()];
        const double b0 = bar * 4.0;
        for (int tone : c.tones) loop.Play(pad, {b0, 4, MidiHz(tone), padGain});
        for (size_t i = 0; i < bassPattern.size(); ++i) {
            // Every other bass hit a fifth up keeps the line moving.
            const int note = (i % 2 == 1 && bassPattern.size() > 2) ? c.root + 7 : c.root;
            loop.Play(bass, {b0 + bassPattern[i], bassLen, MidiHz(note), bassGain});
        }
        if (arpGain > 0)
            for (size_t i = 0; i < arpSteps.size(); ++i) {
                if (arpSteps[i] < 0) continue;
                const size_t k = static_cast<size_t>(arpSteps[i]);
                const int tone = c.tones[k % c.tones.size()] + 12 * (arpOctave + static_cast<int>(k / c.tones.size()));
                loop.Play(arp, {b0 + static_cast<double>(i) * arpStep, arpStep, MidiHz(tone), arpGain});
            }
    }
}

// Drum pattern repeated every bar: kicks, hats (offbeats) and an optional shaker.
void Drums(Loop& loop, int bars, const std::vector<double>& kicks, const std::vector<double>& hats, double kickGain,
           double hatGain, uint32_t seed) {
    const Voice kick = Kick();
    const Voice hat = Hat(seed);
    for (int bar = 0; bar < bars; ++bar) {
        for (double k : kicks) loop.Play(kick, {bar * 4 + k, 0.25, 0, kickGain});
        for (double h : hats) loop.Play(hat, {bar * 4 + h, 0.1, 45, hatGain});
    }
}

// Explicit melody: (beat, beats, midi) triples.
void Melody(Loop& loop, const Voice& v, const std::vector<std::array<double, 3>>& notes, double gain) {
    for (const auto& n : notes) loop.Play(v, {n[0], n[1], MidiHz(static_cast<int>(n[2])), gain});
}

// Scales to a common peak so every file sits at the same loudness.
void Normalise(Buffer& b, double peak) {
    float m = 0;
    for (float s : b) m = std::max(m, std::fabs(s));
    if (m <= 0) return;
    const float k = static_cast<float>(peak / m);
    for (float& s : b) s *= k;
}

// ---- music ----

Buffer Splash() {
    Loop loop(120, 4);  // 8 s
    const std::vector<Chord> chords = {{{60, 64, 67}, 36}, {{57, 60, 64}, 33}, {{53, 57, 60}, 29}, {{55, 59, 62}, 31}};
    Progression(loop, chords, 4, Pad(), 0.18, {0, 2, 2.5, 3}, 0.9, 0.35, Bell(), {0, 1, 2, 3, 2, 1, 0, 1}, 0.5, 0.22,
                1);
    Drums(loop, 4, {0, 2}, {1, 3}, 0.35, 0.5, 11);
    Normalise(loop.buf(), 0.7);
    return loop.buf();
}

Buffer LobbyMusic() {
    Loop loop(100, 8);  // 19.2 s
    const std::vector<Chord> chords = {
        {{62, 65, 69, 72}, 38}, {{59, 62, 65, 67}, 43}, {{60, 64, 67, 71}, 36}, {{57, 60, 64, 67}, 33}};
    Progression(loop, chords, 8, EPiano(), 0.16, {0, 1.5, 2, 3.5}, 0.45, 0.4, Pluck(), {-1, 0, 2, -1, 1, 3, -1, 2}, 0.5,
                0.12, 1);
    Drums(loop, 8, {0, 2.5}, {0.5, 1.5, 2.5, 3.5}, 0.3, 0.45, 12);
    Melody(loop, EPiano(), {{{0, 1.5, 74},  {1.5, 0.5, 72},  {2, 2, 69},  {4, 1, 71},  {5, 1, 74},  {6, 2, 77},
                             {8, 1.5, 76},  {9.5, 0.5, 74},  {10, 2, 71}, {12, 1, 72}, {13, 1, 69}, {14, 2, 67},
                             {16, 1.5, 74}, {17.5, 0.5, 76}, {18, 2, 77}, {20, 1, 79}, {21, 1, 77}, {22, 2, 74},
                             {24, 1, 76},   {25, 1, 72},     {26, 1, 71}, {27, 1, 69}, {28, 3, 72}}},
           0.22);
    Normalise(loop.buf(), 0.7);
    return loop.buf();
}

Buffer Beach() {
    Loop loop(120, 8);  // 16 s
    const std::vector<Chord> chords = {{{65, 69, 72}, 41}, {{60, 64, 67}, 36}, {{62, 65, 69}, 38}, {{58, 62, 65}, 34}};
    Progression(loop, chords, 8, Pad(), 0.1, {0, 1.5, 2, 3}, 0.45, 0.42, Marimba(),
                {0, 1, 2, 1, 3, 2, 1, 2, 0, 2, 1, 3, 2, 4, 3, 1}, 0.25, 0.2, 1);
    Drums(loop, 8, {0, 2}, {}, 0.3, 0, 13);
    const Voice shaker = Shaker(14);
    for (int bar = 0; bar < 8; ++bar)
        for (int s = 0; s < 8; ++s) loop.Play(shaker, {bar * 4 + s * 0.5, 0.45, 0, s % 2 ? 0.7 : 0.4});
    Normalise(loop.buf(), 0.7);
    return loop.buf();
}

Buffer Underwater() {
    Loop loop(90, 6);  // 16 s
    const std::vector<Chord> chords = {{{64, 67, 71, 74}, 40}, {{60, 64, 67, 71}, 36}, {{57, 60, 64, 67}, 33},
                                       {{62, 66, 69, 72}, 38}, {{64, 67, 71, 74}, 40}, {{59, 63, 66, 71}, 35}};
    Progression(loop, chords, 6, Pad(), 0.2, {0, 2.5}, 1.4, 0.4, Bell(), {0, -1, 2, -1, 3, -1, 1, -1}, 0.5, 0.12, 1);
    // Rising bubbles: quick high plinks, placed by a fixed pattern.
    const Voice plink = Marimba();
    const int bubbles[] = {88, 91, 95, 93, 90, 86};
    for (int bar = 0; bar < 6; ++bar)
        for (int i = 0; i < 3; ++i)
            loop.Play(plink, {bar * 4 + 1.25 + i * 0.25, 0.2, MidiHz(bubbles[(bar + i) % 6]), 0.06});
    Normalise(loop.buf(), 0.65);
    return loop.buf();
}

Buffer Christmas() {
    Loop loop(120, 8);  // 16 s
    const std::vector<Chord> chords = {{{67, 71, 74}, 43},     {{60, 64, 67}, 36}, {{62, 66, 69}, 38},
                                       {{67, 71, 74}, 43},     {{64, 67, 71}, 40}, {{60, 64, 67}, 36},
                                       {{62, 66, 69, 72}, 38}, {{67, 71, 74}, 43}};
    Progression(loop, chords, 8, Pad(), 0.12, {0, 1, 2, 3}, 0.8, 0.35, Pluck(), {0, 1, 2, 1}, 1, 0.1, 0);
    Melody(loop, Bell(),
           {{{0, 1, 71},  {1, 1, 71},  {2, 2, 71},  {4, 1, 72},  {5, 1, 72},  {6, 2, 72},  {8, 1, 74},  {9, 1, 76},
             {10, 1, 74}, {11, 1, 72}, {12, 4, 71}, {16, 1, 71}, {17, 1, 74}, {18, 2, 79}, {20, 1, 76}, {21, 1, 74},
             {22, 2, 72}, {24, 1, 74}, {25, 1, 72}, {26, 1, 69}, {27, 1, 74}, {28, 4, 67}}},
           0.3);
    const Voice jingle = Jingle(15);
    for (int bar = 0; bar < 8; ++bar)
        for (int b = 0; b < 4; ++b) loop.Play(jingle, {bar * 4 + b + 0.5, 0.2, 0, 0.6});
    Normalise(loop.buf(), 0.7);
    return loop.buf();
}

Buffer Bgm() {
    Loop loop(126, 8);  // about 15.2 s
    const std::vector<Chord> chords = {{{57, 60, 64}, 33}, {{53, 57, 60}, 29}, {{60, 64, 67}, 36}, {{55, 59, 62}, 31}};
    Progression(loop, chords, 8, EPiano(), 0.14, {0, 0.75, 1.5, 2, 3, 3.5}, 0.4, 0.4, Pluck(), {0, 2, 1, 2, 0, 2, 1, 3},
                0.5, 0.14, 1);
    Drums(loop, 8, {0, 1.5, 2}, {0.5, 1.5, 2.5, 3.5}, 0.3, 0.5, 16);
    Normalise(loop.buf(), 0.7);
    return loop.buf();
}

// ---- effects ----

// Renders a one-shot of `seconds`; the last 5 ms always fade to silence.
Buffer OneShot(double seconds, const std::function<double(double)>& f) {
    Buffer b(static_cast<size_t>(std::lround(seconds * kRate)));
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        b[i] = static_cast<float>(f(t) * Edges(t, seconds, 0.001, 0.005));
    }
    return b;
}

void Mix(Buffer& into, const Buffer& from, double at, double gain) {
    const size_t start = static_cast<size_t>(std::lround(at * kRate));
    if (into.size() < start + from.size()) into.resize(start + from.size(), 0);
    for (size_t i = 0; i < from.size(); ++i) into[start + i] += static_cast<float>(gain * from[i]);
}

Buffer VoiceShot(const Voice& v, double hz, double seconds) {
    return OneShot(seconds, [&](double t) { return v.wave(t, hz, seconds); });
}

Buffer Tap() {
    Noise n(21);
    Buffer b = OneShot(0.07, [&](double t) {
        return (Sine(1750 * t) * std::exp(-70 * t) + 0.5 * Sine(880 * t) * std::exp(-45 * t) +
                0.3 * n.Next() * std::exp(-900 * t));
    });
    Normalise(b, 0.6);
    return b;
}

Buffer SelectedNumber() {
    // A bubble "bloop" rising into a bell tone.
    Buffer b = OneShot(0.09, [](double t) {
        const double phase = 500 * t + 0.5 * 5000 * t * t;  // 500 Hz sweeping up
        return Sine(phase) * Edges(t, 0.09, 0.004, 0.03);
    });
    Mix(b, VoiceShot(Bell(), MidiHz(88), 0.35), 0.05, 0.9);
    Normalise(b, 0.65);
    return b;
}

Buffer BallHit() {
    // A ball dropping into the tray: a woody knock and a smaller second bounce.
    auto knock = [](double gain) {
        return OneShot(0.22, [gain](double t) {
            const double phase = 180 * t + (320 - 180) * (1 - std::exp(-40 * t)) / 40;
            return gain * (Sine(phase) * std::exp(-22 * t) + 0.3 * Sine(3.1 * phase) * std::exp(-45 * t));
        });
    };
    Buffer b = knock(1.0);
    Mix(b, knock(0.4), 0.12, 1);
    Mix(b, knock(0.15), 0.2, 1);
    Normalise(b, 0.65);
    return b;
}

Buffer Win() {
    // Rising arpeggio into a held major chord with sparkles on top.
    Buffer b;
    const int arp[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        Mix(b, VoiceShot(Pluck(), MidiHz(arp[i]), 0.3), i * 0.09, 0.8);
        Mix(b, VoiceShot(Bell(), MidiHz(arp[i] + 12), 0.3), i * 0.09, 0.3);
    }
    for (int tone : {60, 72, 76, 79, 84}) Mix(b, VoiceShot(Bell(), MidiHz(tone), 1.1), 0.38, 0.45);
    Mix(b, VoiceShot(Bass(), MidiHz(48), 0.9), 0.38, 0.5);
    const int sparkle[] = {96, 100, 103, 108, 103};
    for (int i = 0; i < 5; ++i) Mix(b, VoiceShot(Bell(), MidiHz(sparkle[i]), 0.3), 0.5 + i * 0.11, 0.18);
    Normalise(b, 0.75);
    return b;
}

Buffer Hold() {
    Buffer b = VoiceShot(Pluck(), 700, 0.07);
    Mix(b, VoiceShot(Pluck(), 1050, 0.09), 0.05, 1);
    Normalise(b, 0.55);
    return b;
}

Buffer CardTurn() {
    // A swish of bandpassed noise ending in a soft snap.
    Noise n(31);
    double lp = 0, lp2 = 0;
    Buffer b = OneShot(0.13, [&](double t) {
        const double x = n.Next();
        lp += 0.35 * (x - lp);
        lp2 += 0.35 * (lp - lp2);
        const double band = lp - lp2;
        const double env = t < 0.025 ? t / 0.025 : std::exp(-30 * (t - 0.025));
        return band * env;
    });
    Mix(b, OneShot(0.05, [](double t) { return 0.4 * Sine(260 * t) * std::exp(-80 * t); }), 0.09, 1);
    Normalise(b, 0.55);
    return b;
}

Buffer Coin() {
    Buffer b = OneShot(0.075, [](double t) { return 0.7 * Sine(988 * t) + 0.3 * Tri(988 * t); });
    Mix(b, OneShot(0.3, [](double t) { return (0.7 * Sine(1319 * t) + 0.3 * Tri(1319 * t)) * std::exp(-9 * t); }), 0.07,
        1);
    Normalise(b, 0.55);
    return b;
}

Buffer Blip() {
    Buffer b = OneShot(0.06, [](double t) { return Sine(1000 * t) * std::exp(-40 * t); });
    Normalise(b, 0.5);
    return b;
}

Buffer WheelTick() {
    // A plastic flap snapping off a peg.
    Noise n(41);
    Buffer b = OneShot(0.035, [&](double t) {
        return 0.6 * Sine(2300 * t) * std::exp(-160 * t) + 0.5 * n.Next() * std::exp(-400 * t);
    });
    Normalise(b, 0.45);
    return b;
}

Buffer KnifeThunk() {
    // A blade biting into wood: a low knock, a splintery burst and a short steel ring.
    Noise n(53);
    double lp = 0;
    Buffer b = OneShot(0.32, [&](double t) {
        lp += 0.25 * (n.Next() - lp);
        const double knock = Sine(95 * t + 40 * (1 - std::exp(-30 * t)) / 30) * std::exp(-18 * t);
        const double ring = 0.25 * Sine(1870 * t) * std::exp(-14 * t) + 0.12 * Sine(2960 * t) * std::exp(-20 * t);
        return knock + 1.4 * lp * std::exp(-60 * t) + ring;
    });
    Normalise(b, 0.75);
    return b;
}

Buffer CoinClink() {
    // A coin striking a metal pin: bright inharmonic partials dying fast.
    Buffer b = OneShot(0.18, [](double t) {
        return Sine(3150 * t) * std::exp(-28 * t) + 0.6 * Sine(4720 * t) * std::exp(-36 * t) +
               0.35 * Sine(6890 * t) * std::exp(-50 * t);
    });
    Normalise(b, 0.4);
    return b;
}

Buffer ClawMotor() {
    // The claw's motor whirring: a buzzing low tone with a little wobble, one second that loops.
    Noise n(67);
    double lp = 0;
    Buffer b = OneShot(1.0, [&](double t) {
        lp += 0.08 * (n.Next() - lp);
        const double hz = 118 + 3 * Sine(4 * t);
        const double saw = 2 * (hz * t - std::floor(hz * t + 0.5));
        return 0.5 * saw * (0.8 + 0.2 * Sine(8 * t)) + 0.3 * Sine(2 * hz * t) + 0.6 * lp;
    });
    Normalise(b, 0.35);
    return b;
}

// ---- the slot machine and the treasure hunt ----

Buffer ReelStop() {
    // A reel catching on its stop: a low thunk with a metallic ring.
    Noise n(43);
    Buffer b = OneShot(0.28, [&](double t) {
        const double phase = 90 * t + (220 - 90) * (1 - std::exp(-50 * t)) / 50;
        return Sine(phase) * std::exp(-18 * t) + 0.25 * Sine(1480 * t) * std::exp(-22 * t) +
               0.4 * n.Next() * std::exp(-300 * t);
    });
    Normalise(b, 0.6);
    return b;
}

Buffer LeverPull() {
    // A ratchet running down as the lever is pulled.
    Buffer b;
    for (int i = 0; i < 7; ++i) Mix(b, WheelTick(), i * 0.03, 0.8 - 0.07 * i);
    Mix(b, OneShot(0.18, [](double t) { return 0.5 * Sine(140 * t) * std::exp(-20 * t); }), 0.21, 1);
    Normalise(b, 0.5);
    return b;
}

Buffer SlotWin() {
    // A fanfare of bells over the win arpeggio, a little longer than the table's.
    Buffer b = Win();
    const int tune[] = {79, 84, 88, 91, 96};
    for (int i = 0; i < 5; ++i) Mix(b, VoiceShot(Bell(), MidiHz(tune[i]), 0.45), 0.9 + i * 0.1, 0.35);
    Normalise(b, 0.75);
    return b;
}

Buffer LidCreak() {
    // An old hinge: a rough tone sliding up, then the lid's soft knock.
    Noise n(47);
    double lp = 0;
    Buffer b = OneShot(0.55, [&](double t) {
        const double f = 240 + 260 * t + 30 * Sine(23 * t);
        const double saw = 2 * (f * t - std::floor(f * t)) - 1;
        lp += 0.2 * (n.Next() - lp);
        const double grain = 0.5 + 0.5 * Sine(38 * t + 0.3 * lp);
        return (0.55 * saw * grain + 0.3 * lp) * Edges(t, 0.55, 0.04, 0.12);
    });
    Mix(b, OneShot(0.12, [](double t) { return 0.7 * Sine(160 * t) * std::exp(-35 * t); }), 0.5, 1);
    Normalise(b, 0.55);
    return b;
}

bool WriteWav(const std::filesystem::path& file, const Buffer& samples) {
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float s : samples) {
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return static_cast<bool>(out);
}

struct Sound {
    const char* name;  // as the game asks for it under "Sounds/"
    Buffer (*make)();
};

const Sound kSounds[] = {
    {"Splash", Splash},
    {"lobby_music2", LobbyMusic},
    {"Beach", Beach},
    {"Underwater", Underwater},
    {"Christmas", Christmas},
    {"BGM", Bgm},
    {"tap", Tap},
    {"Selected_Number", SelectedNumber},
    {"ballHit", BallHit},
    {"win3", Win},
    {"hold", Hold},
    {"card_turn2", CardTurn},
    {"coin", Coin},
    {"blip", Blip},
    {"wheelTick", WheelTick},
    {"knifeThunk", KnifeThunk},
    {"coinClink", CoinClink},
    {"clawMotor", ClawMotor},
    {"reelStop", ReelStop},
    {"leverPull", LeverPull},
    {"slotWin", SlotWin},
    {"lidCreak", LidCreak},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_sounds <outdir>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "gen_sounds: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    for (const Sound& s : kSounds) {
        const auto file = dir / (std::string(s.name) + ".wav");
        if (!WriteWav(file, s.make())) {
            std::fprintf(stderr, "gen_sounds: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
