// The two background loops, composed from a chord chart with a seeded melody over it.
#pragma once

#include "Audio.h"

namespace snd {

struct MusicInfo {
    Buffer samples;
    double seconds = 0;
    double bpm = 0;
    int bars = 0;
};

MusicInfo Background1();  // bright C major, 4/4: home and game
MusicInfo Background2();  // dreamy F major waltz, 3/4

}  // namespace snd
