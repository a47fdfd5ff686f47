// The short effects: button click, tile slide, star pick-up, ball at the goal, the three win stars, win jingle.
#include "Effects.h"

#include "Synth.h"

#include <cmath>

namespace snd {

namespace {

// A soft wooden "tock": a quickly damped low sine with a knock of filtered noise on top.
void AddKnock(Buffer& b, double start, double hz, float gain, std::uint32_t seed) {
    const size_t s0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(0.12 * kRate);
    if (b.size() < s0 + n) b.resize(s0 + n, 0.0f);
    Noise noise(seed);
    float lp = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double body = std::sin(kTau * hz * t * (1 + 0.3 * std::exp(-t / 0.01))) * std::exp(-t / 0.028);
        lp += 0.25f * (noise.Next() - lp);
        const double click = lp * std::exp(-t / 0.006);
        b[s0 + i] += static_cast<float>((body * 0.8 + click * 0.9) * gain);
    }
}

}  // namespace

Buffer ButtonClick() {
    Buffer b;
    const size_t n = static_cast<size_t>(0.09 * kRate);
    b.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A bubble-like pop: pitch falls fast as it fades.
        const double phase = kTau * (520 * t + 900 * 0.012 * (1 - std::exp(-t / 0.012)));
        b[i] = static_cast<float>(std::sin(phase) * Pluck(t, 0.0015, 0.022));
    }
    AddKnock(b, 0.0, 900, 0.25f, 3);
    LowPass(b, 6000);
    FadeEdges(b, 0.0005, 0.01);
    RemoveDc(b);
    Normalize(b, 0.8f);
    return b;
}

Buffer Slide() {
    // A slide takes only a few hundredths of a second, so the swish is short and the knock of the tile
    // settling into its cell comes almost at once.
    Buffer b(static_cast<size_t>(0.2 * kRate), 0.0f);
    Noise noise(11);
    float lp1 = 0, lp2 = 0, hp = 0;
    const double swishLength = 0.07;
    const size_t swish = static_cast<size_t>(swishLength * kRate);
    for (size_t i = 0; i < swish; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Wood rubbing on wood: band-limited noise whose brightness follows the motion.
        const double env = std::sin(kPiHalf * std::min(1.0, t / 0.015)) * std::exp(-std::max(0.0, t - 0.015) / 0.025);
        const float cut = static_cast<float>(0.05 + 0.12 * std::sin(kPiHalf * 2 * t / swishLength));
        const float x = noise.Next();
        lp1 += cut * (x - lp1);
        lp2 += cut * (lp1 - lp2);
        hp += 0.02f * (lp2 - hp);
        b[i] += static_cast<float>((lp2 - hp) * env * 1.6);
    }
    AddKnock(b, 0.035, 210, 0.9f, 17);
    AddKnock(b, 0.037, 420, 0.25f, 23);
    Reverb(b, 0.12f, 0.5, 0.15);
    FadeEdges(b, 0.002, 0.03);
    RemoveDc(b);
    Normalize(b, 0.85f);
    return b;
}

Buffer GetStar() {
    Buffer b;
    // A quick rising sparkle on a major triad, then a shimmer.
    const int notes[] = {88, 92, 95, 100};
    for (int i = 0; i < 4; ++i) AddBell(b, i * 0.045, NoteHz(notes[i]), 0.7, 0.35f - i * 0.04f, 0.8);
    AddBell(b, 0.19, NoteHz(100) * 1.5, 0.5, 0.08f, 0.4);
    Reverb(b, 0.3f, 0.9, 0.5);
    FadeEdges(b, 0.001, 0.2);
    RemoveDc(b);
    Normalize(b, 0.8f);
    return b;
}

Buffer BallEnd() {
    Buffer b;
    // The marble rattles round the rim with ever quicker glass ticks, then drops into the hole.
    double t = 0, gap = 0.075;
    for (int i = 0; i < 6; ++i) {
        AddBell(b, t, 2400 - i * 90, 0.08, 0.18f * static_cast<float>(std::pow(0.85, i)), 0.3);
        t += gap;
        gap *= 0.72;
    }
    const size_t s0 = static_cast<size_t>(t * kRate), n = static_cast<size_t>(0.45 * kRate);
    b.resize(std::max(b.size(), s0 + n), 0.0f);
    for (size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / kRate;
        // A hollow "plop": a falling low tone with its octave.
        const double phase = kTau * (95 * x + 160 * 0.05 * (1 - std::exp(-x / 0.05)));
        const double v = (std::sin(phase) + 0.35 * std::sin(2 * phase)) * Pluck(x, 0.004, 0.09);
        b[s0 + i] += static_cast<float>(v * 0.9);
    }
    AddBell(b, t + 0.06, NoteHz(84), 0.9, 0.16f, 0.6);
    AddBell(b, t + 0.06, NoteHz(91), 0.9, 0.1f, 0.6);
    Reverb(b, 0.25f, 0.8, 0.5);
    FadeEdges(b, 0.001, 0.2);
    RemoveDc(b);
    Normalize(b, 0.85f);
    return b;
}

Buffer WinStar(int index) {
    // Each star rings one step higher (C, E, G); the third one adds the octave and a sparkle.
    const int root[] = {84, 88, 91};
    Buffer b;
    AddBell(b, 0, NoteHz(root[index]), 1.1, 0.5f, 1.0);
    AddBell(b, 0.0, NoteHz(root[index] + 12), 0.8, 0.15f, 0.6);
    AddString(b, 0.0, NoteHz(root[index] - 12), 0.8, 0.25f, 40 + static_cast<std::uint32_t>(index));
    if (index == 2) {
        for (int i = 0; i < 4; ++i) AddBell(b, 0.08 + i * 0.05, NoteHz(96 + i * 3), 0.5, 0.08f, 0.5);
    }
    Reverb(b, 0.3f, 1.0, 0.6);
    FadeEdges(b, 0.001, 0.25);
    RemoveDc(b);
    Normalize(b, 0.8f);
    return b;
}

Buffer Win() {
    Buffer b;
    // A bright little fanfare: an arpeggio up to the octave, then the full chord rings out.
    const int arp[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        AddString(b, i * 0.11, NoteHz(arp[i]), 0.9, 0.45f, 60 + static_cast<std::uint32_t>(i), 0.3);
        AddBell(b, i * 0.11, NoteHz(arp[i] + 12), 0.5, 0.12f, 0.5);
    }
    const double chord = 0.48;
    for (int n : {72, 76, 79, 84, 88}) {
        AddString(b, chord, NoteHz(n), 1.6, 0.3f, 80 + static_cast<std::uint32_t>(n), 0.4);
        AddBell(b, chord, NoteHz(n + 12), 1.4, 0.07f, 0.6);
    }
    AddPad(b, chord, NoteHz(60), 0.9, 0.35f, 0.05, 0.7);
    AddPad(b, chord, NoteHz(67), 0.9, 0.25f, 0.05, 0.7);
    AddBass(b, chord, NoteHz(48), 1.2, 0.5f);
    for (int i = 0; i < 6; ++i) AddBell(b, chord + 0.05 + i * 0.07, NoteHz(96 + (i % 3) * 4), 0.45, 0.05f, 0.4);
    Reverb(b, 0.3f, 1.0, 0.8);
    FadeEdges(b, 0.001, 0.4);
    RemoveDc(b);
    Normalize(b, 0.85f);
    return b;
}

}  // namespace snd
