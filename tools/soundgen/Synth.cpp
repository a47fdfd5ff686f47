// Synthesis building blocks: oscillators, envelopes, a plucked string, filters and a small reverb.
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace snd {

// Generates tones and shapes them inside float buffers. Each Add function turns its start and
// length into sample positions, grows the buffer to fit and adds its tone to what is already
// there, so notes can overlap and be laid down in any order. Pluck and Swell supply loudness
// curves, and NoteHz turns note numbers into frequencies. The filters and Reverb rework a whole
// buffer from zeroed state, so they belong after the notes they should affect. Noise depends on
// its seed alone, which makes the output repeatable.
float Noise::Next() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Maps the 32-bit state onto the range, with 2147483648 giving 0. Xorshift can't leave a zero
    // state, which is why the constructor swaps a zero seed for 1.
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

// Equal temperament around note 69 at 440 Hz: 12 steps up doubles it, so 81 gives 880.
double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

float Pluck(double t, double attack, double decay) {
    if (t < 0) return 0;
    // With an attack of 0 this branch is never taken, so nothing divides by zero.
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

// length counts from t = 0 and includes the attack, so the sound lasts length + release in all.
float Swell(double t, double attack, double length, double release) {
    if (t < 0) return 0;
    if (t < attack) {
        const double x = t / attack;
        return static_cast<float>(x * x * (3 - 2 * x));
    }
    if (t < length) return 1;
    if (t < length + release) return static_cast<float>(1 - (t - length) / release);
    return 0;
}

namespace {

// A negative time becomes 0, as casting a negative double to size_t is undefined.
size_t Index(double seconds) { return static_cast<size_t>(std::max(0.0, seconds) * kRate); }

void Ensure(Buffer& b, size_t n) {
    if (b.size() < n) b.resize(n, 0.0f);
}

}  // namespace

void AddBell(Buffer& b, double start, double hz, double length, float gain, double brightness) {
    const size_t s0 = Index(start), n = Index(length);
    Ensure(b, s0 + n);
    const double ratio = 3.5;  // inharmonic partials give the glassy colour
    // High notes get less modulation so no sideband folds back past the Nyquist frequency.
    const double maxIndex = std::clamp((14000.0 / hz - 1.0) / ratio - 1.0, 0.0, 2.2);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = Pluck(t, 0.003, length * 0.28);
        // The index fades faster than the loudness, so a bright strike mellows into a purer tone.
        // At 2000 Hz maxIndex is about 0.71, which overrides the 1.1 that a brightness of 0.5 asks
        // for.
        const double index = std::min(maxIndex, brightness * 2.2) * std::exp(-t / (length * 0.12));
        const double mod = std::sin(kTau * hz * ratio * t) * index;
        const double v = std::sin(kTau * hz * t + mod) + 0.25 * std::sin(kTau * hz * 2.001 * t) * std::exp(-t / 0.15);
        b[s0 + i] += static_cast<float>(v * env * gain);
    }
}

void AddString(Buffer& b, double start, double hz, double length, float gain, std::uint32_t seed, double damping) {
    const size_t s0 = Index(start), n = Index(length);
    Ensure(b, s0 + n);
    // The loop delay is the ring, the averaging filter's (1 - blend) samples and a fractional all-pass;
    // tuning the all-pass keeps high strings in tune with the bells and pads.
    const double blend = 0.5 + 0.45 * (1 - damping);
    const double loop = kRate / hz - (1 - blend);
    // Taking off 0.1 before the floor keeps frac between about 0.1 and 1.1 when the ring exceeds
    // its minimum of 2, so the all-pass stays stable. At 441 Hz and damping 0.5, loop is 99.725,
    // ringLen 99, frac 0.725 and c about 0.16.
    const auto ringLen = static_cast<size_t>(std::max(2.0, std::floor(loop - 0.1)));
    const double frac = loop - static_cast<double>(ringLen);
    const auto c = static_cast<float>((1 - frac) / (1 + frac));
    std::vector<float> ring(ringLen);
    Noise noise(seed);
    // A low-passed burst sounds like a finger rather than a pick.
    float prev = 0;
    for (auto& v : ring) {
        prev = prev * 0.6f + noise.Next() * 0.4f;
        v = prev;
    }
    const auto bl = static_cast<float>(blend);
    float prevOut = 0, apX = 0, apY = 0;
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        const float out = ring[k];
        const float lp = bl * out + (1 - bl) * prevOut;
        prevOut = out;
        // An all-pass delays without changing level, so this corrects the pitch and leaves the
        // decay to lp and the 0.996 below.
        const float ap = c * lp + apX - c * apY;
        apX = lp;
        apY = ap;
        ring[k] = 0.996f * ap;
        k = (k + 1) % ringLen;
        const double t = static_cast<double>(i) / kRate;
        // Ramps of 2 ms in and 50 ms out stop the string from starting or ending with a click.
        const double env = std::min(1.0, t / 0.002) * (t > length - 0.05 ? (length - t) / 0.05 : 1.0);
        b[s0 + i] += out * static_cast<float>(env) * gain * 2.2f;
    }
}

void AddPad(Buffer& b, double start, double hz, double length, float gain, double attack, double release) {
    const size_t s0 = Index(start), n = Index(length + release);
    Ensure(b, s0 + n);
    const double detune[] = {-0.006, 0.0, 0.0055};
    Buffer tmp(n, 0.0f);
    for (double d : detune) {
        const double f = hz * (1 + d);
        // Harmonics stop near 6000 Hz: 12 at 200 Hz, 6 at 1000 Hz, and at least the fundamental.
        const int harmonics = std::max(1, std::min(12, static_cast<int>(6000 / f)));
        for (size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            double v = 0;
            for (int h = 1; h <= harmonics; ++h) v += std::sin(kTau * f * h * t + h * d * 100) / (h * h * 0.6 + 0.4);
            tmp[i] += static_cast<float>(v);
        }
    }
    // Filtering tmp rather than b keeps the low-pass off notes added earlier.
    LowPass(tmp, 1800);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double wobble = 1 + 0.08 * std::sin(kTau * 0.3 * t);
        b[s0 + i] += tmp[i] * Swell(t, attack, length, release) * static_cast<float>(wobble) * gain / 3.0f;
    }
}

void AddBass(Buffer& b, double start, double hz, double length, float gain) {
    const size_t s0 = Index(start), n = Index(length);
    Ensure(b, s0 + n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The second factor pulls the last 40 ms down to zero, where Pluck alone would still be
        // audible.
        const double env = Pluck(t, 0.012, length * 0.45) * std::min(1.0, (length - t) / 0.04);
        const double v = std::sin(kTau * hz * t) + 0.2 * std::sin(kTau * hz * 2 * t) * std::exp(-t / 0.2);
        b[s0 + i] += static_cast<float>(v * env * gain);
    }
}

void LowPass(Buffer& b, double cutoffHz) {
    // Two one-pole stages: gentle 12 dB per octave without ringing.
    const float a = static_cast<float>(1 - std::exp(-kTau * cutoffHz / kRate));
    float y1 = 0, y2 = 0;
    for (float& s : b) {
        y1 += a * (s - y1);
        y2 += a * (y1 - y2);
        s = y2;
    }
}

void HighPass(Buffer& b, double cutoffHz) {
    const float a = static_cast<float>(1 - std::exp(-kTau * cutoffHz / kRate));
    float low = 0;
    for (float& s : b) {
        // low follows the slow part of the signal, so subtracting it leaves the highs.
        low += a * (s - low);
        s -= low;
    }
}

void Reverb(Buffer& b, float wet, double roomSize, double tailSeconds) {
    const size_t dry = b.size();
    // The added silence gives the echoes room to ring out past the last dry sample.
    b.resize(dry + static_cast<size_t>(tailSeconds * kRate), 0.0f);
    const int combLen[] = {1557, 1617, 1491, 1422};
    const int apLen[] = {225, 556};
    Buffer out(b.size(), 0.0f);
    for (int len : combLen) {
        const auto n = static_cast<size_t>(len * roomSize);
        // A tiny roomSize could truncate n to 0, and the wrap of k would then divide by zero.
        std::vector<float> line(std::max<size_t>(1, n), 0.0f);
        size_t k = 0;
        float damp = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            const float y = line[k];
            damp = y * 0.7f + damp * 0.3f;
            // Feedback below 1 makes the echoes die away, and damp dulls each repeat. b stays dry
            // until the final loop, so all four combs hear the same input.
            line[k] = b[i] + damp * 0.82f;
            out[i] += y * 0.25f;
            k = (k + 1) % line.size();
        }
    }
    for (int len : apLen) {
        std::vector<float> line(static_cast<size_t>(len), 0.0f);
        size_t k = 0;
        for (float& s : out) {
            const float y = line[k];
            const float x = s + y * 0.5f;
            line[k] = x;
            s = y - x * 0.5f;
            k = (k + 1) % line.size();
        }
    }
    for (size_t i = 0; i < b.size(); ++i) b[i] = b[i] * (1 - wet * 0.5f) + out[i] * wet;
}

void Mix(Buffer& into, const Buffer& from, double start, float gain) {
    const size_t s0 = Index(start);
    Ensure(into, s0 + from.size());
    for (size_t i = 0; i < from.size(); ++i) into[s0 + i] += from[i] * gain;
}

}  // namespace snd
