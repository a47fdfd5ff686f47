// The two background loops, composed from a chord chart with a seeded melody over it.
#include "Music.h"

#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace snd {

namespace {

using Chord = std::vector<int>;  // MIDI notes, lowest first; the first is the root

struct Song {
    double bpm;
    int beatsPerBar;
    std::vector<Chord> bars;
    std::vector<int> scale;  // pitch classes the melody may use
    std::vector<std::vector<double>> rhythms;  // beat lengths per bar, each pattern summing to beatsPerBar
    std::uint32_t seed;
    bool musicBoxLead;  // bell lead instead of the plucked string
};

// Picks a melody note: bar starts land on a chord tone, the rest move by step through the scale.
class Melody {
public:
    Melody(const std::vector<int>& scale, std::uint32_t seed) : scale_(scale), noise_(seed) {}

    int Next(const Chord& chord, bool strong) {
        std::vector<int> pool;
        for (int n = 67; n <= 86; ++n) {
            const int pc = n % 12;
            const bool inChord = std::any_of(chord.begin(), chord.end(), [&](int c) { return c % 12 == pc; });
            const bool inScale = std::find(scale_.begin(), scale_.end(), pc) != scale_.end();
            if (strong ? inChord : inScale) pool.push_back(n);
        }
        // Prefer small leaps: weight by closeness to the last note.
        std::vector<double> w;
        double total = 0;
        for (int n : pool) {
            const int d = std::abs(n - last_);
            const double x = d == 0 ? 0.3 : 1.0 / (1.0 + d * d * 0.08);
            w.push_back(x);
            total += x;
        }
        double r = (noise_.Next() * 0.5 + 0.5) * total;
        for (size_t i = 0; i < pool.size(); ++i) {
            r -= w[i];
            if (r <= 0) return last_ = pool[i];
        }
        return last_ = pool.back();
    }

    int Pick(int n) { return static_cast<int>((noise_.Next() * 0.5f + 0.5f) * static_cast<float>(n)) % n; }

private:
    std::vector<int> scale_;
    Noise noise_;
    int last_ = 76;
};

MusicInfo Render(const Song& song) {
    const double beat = 60.0 / song.bpm;
    const double bar = beat * song.beatsPerBar;
    const double length = bar * static_cast<double>(song.bars.size());
    Buffer pads, plucks, lead, bass, shaker;
    Melody melody(song.scale, song.seed);
    Noise hat(song.seed + 1);

    for (size_t i = 0; i < song.bars.size(); ++i) {
        const Chord& c = song.bars[i];
        const double t0 = static_cast<double>(i) * bar;
        for (int n : c) AddPad(pads, t0, NoteHz(n), bar, 0.22f, bar * 0.3, bar * 0.5);
        AddBass(bass, t0, NoteHz(c[0] % 12 + 36), bar * 0.55, 0.55f);
        AddBass(bass, t0 + bar * 0.5 + (song.beatsPerBar == 3 ? beat * 0.5 : 0), NoteHz(c[0] % 12 + 43), bar * 0.4,
                0.3f);

        // Broken chord in eighths, rising then falling, like a harp accompanying.
        std::vector<int> arp;
        for (int n : c) arp.push_back(n + 12);
        arp.push_back(c[0] + 24);
        const int steps = song.beatsPerBar * 2;
        for (int k = 0; k < steps; ++k) {
            const int m = static_cast<int>(arp.size());
            const int idx = (k / (m - 1)) % 2 == 0 ? k % (m - 1) : (m - 1) - k % (m - 1);
            AddString(plucks, t0 + k * beat * 0.5, NoteHz(arp[static_cast<size_t>(idx)]), beat * 1.6,
                      k == 0 ? 0.2f : 0.13f, song.seed * 100 + static_cast<std::uint32_t>(i * 16 + k), 0.6);
            // A shaker on the off-beats keeps time without a drum kit.
            if (k % 2 == 1) {
                const size_t s0 = static_cast<size_t>((t0 + k * beat * 0.5) * kRate), n = static_cast<size_t>(0.05 * kRate);
                if (shaker.size() < s0 + n) shaker.resize(s0 + n, 0.0f);
                for (size_t j = 0; j < n; ++j) {
                    const double t = static_cast<double>(j) / kRate;
                    shaker[s0 + j] += hat.Next() * static_cast<float>(Pluck(t, 0.004, 0.012)) * 0.12f;
                }
            }
        }

        // Melody: the last bar holds one long note so the loop breathes before it starts again.
        const bool last = i + 1 == song.bars.size();
        const auto& rhythm = last ? std::vector<double>{static_cast<double>(song.beatsPerBar)}
                                  : song.rhythms[static_cast<size_t>(melody.Pick(static_cast<int>(song.rhythms.size())))];
        double at = 0;
        for (size_t k = 0; k < rhythm.size(); ++k) {
            const int note = melody.Next(c, k == 0);
            const double start = t0 + at * beat, len = std::max(0.4, rhythm[k] * beat * 1.5);
            if (song.musicBoxLead) {
                AddBell(lead, start, NoteHz(note), len + 0.6, 0.32f, 0.7);
            } else {
                AddString(lead, start, NoteHz(note), len + 0.4, 0.5f, song.seed * 7 + static_cast<std::uint32_t>(i * 8 + k),
                          0.35);
                AddBell(lead, start, NoteHz(note + 12), len, 0.06f, 0.4);
            }
            at += rhythm[k];
        }
    }

    HighPass(shaker, 5000);
    LowPass(pads, 2500);
    Buffer mix;
    // The melody leads; pads and bass sit well under it, the harp in between.
    Mix(mix, pads, 0, 0.25f);
    Mix(mix, bass, 0, 0.23f);
    Mix(mix, plucks, 0, 0.8f);
    Mix(mix, lead, 0, 0.75f);
    Mix(mix, shaker, 0, 1.4f);
    Reverb(mix, 0.28f, 1.25, 2.5);
    RemoveDc(mix);

    // Fold everything past the loop point back onto its start, so the loop repeats without a seam.
    const size_t loop = static_cast<size_t>(length * kRate);
    Buffer out(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(std::min(loop, mix.size())));
    out.resize(loop, 0.0f);
    for (size_t i = loop; i < mix.size(); ++i) out[(i - loop) % loop] += mix[i];
    // Both loops play at the same loudness, so switching tracks never jumps in volume; the plucks' rare
    // peaks above the knee are rounded off rather than clipped.
    double sum = 0;
    for (float v : out) sum += static_cast<double>(v) * v;
    const auto gain = static_cast<float>(0.12 / std::sqrt(sum / static_cast<double>(out.size())));
    for (float& v : out) {
        const float x = v * gain, a = std::fabs(x);
        v = a <= 0.8f ? x : std::copysign(0.8f + 0.19f * std::tanh((a - 0.8f) / 0.19f), x);
    }
    return {out, length, song.bpm, static_cast<int>(song.bars.size())};
}

}  // namespace

MusicInfo Background1() {
    const Chord C = {60, 64, 67}, G = {55, 62, 67, 71}, Am = {57, 60, 64}, Em = {52, 59, 64, 67}, F = {53, 60, 65, 69},
                Dm = {50, 57, 62, 65};
    Song s{100, 4, {C, G, Am, Em, F, C, Dm, G, C, Am, F, G},
           {0, 2, 4, 7, 9},  // major pentatonic: no note can clash with the chords
           {{1, 1, 2}, {0.5, 0.5, 1, 2}, {1.5, 0.5, 2}, {2, 1, 1}, {1, 1, 1, 1}, {2, 2}},
           1234, false};
    return Render(s);
}

MusicInfo Background2() {
    const Chord F = {53, 57, 60, 64}, Em = {52, 55, 59, 62}, Dm = {50, 53, 57, 60}, C = {48, 52, 55, 59},
                Bb = {46, 53, 57, 62}, Am = {45, 52, 55, 60}, Gm = {43, 50, 53, 58}, C7 = {48, 55, 58, 64};
    Song s{84, 3, {F, Em, Dm, C, Bb, Am, Gm, C7, F, Em, Dm, Am, Bb, C7},
           {0, 2, 5, 7, 9},  // F major pentatonic
           {{2, 1}, {1, 1, 1}, {1.5, 0.5, 1}, {3}, {1, 2}},
           777, true};
    return Render(s);
}

}  // namespace snd
