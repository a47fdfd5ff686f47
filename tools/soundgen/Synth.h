// Synthesis building blocks: oscillators, envelopes, a plucked string, filters and a small reverb.
#pragma once

#include "Audio.h"

#include <cstdint>

namespace snd {

constexpr double kTau = 6.28318530717958647692;
constexpr double kPiHalf = 1.57079632679489661923;

// Deterministic noise so every run writes the same files.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    float Next();  // -1 … 1

private:
    std::uint32_t state_;
};

double NoteHz(int midi);

// Attack then exponential decay; t in seconds.
float Pluck(double t, double attack, double decay);
// Attack, hold at level 1 until release, then a linear release (pads).
float Swell(double t, double attack, double length, double release);

// Adds a tone starting at start seconds into b (growing b as needed).
// Bell: two-operator FM with a decaying index, a glassy chime.
void AddBell(Buffer& b, double start, double hz, double length, float gain, double brightness = 1.0);
// Karplus-Strong string: a soft nylon or harp-like pluck.
void AddString(Buffer& b, double start, double hz, double length, float gain, std::uint32_t seed,
               double damping = 0.5);
// Warm pad: detuned band-limited saws through a gentle low-pass.
void AddPad(Buffer& b, double start, double hz, double length, float gain, double attack, double release);
// Round sine bass with a soft attack.
void AddBass(Buffer& b, double start, double hz, double length, float gain);

void LowPass(Buffer& b, double cutoffHz);
void HighPass(Buffer& b, double cutoffHz);

// Schroeder reverb (four combs, two all-passes) mixed in at wet; extends b by the tail.
void Reverb(Buffer& b, float wet, double roomSize, double tailSeconds);

void Mix(Buffer& into, const Buffer& from, double start, float gain);

}  // namespace snd
