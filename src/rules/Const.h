// Fixed counts of the level set: worlds per mode and levels per world.
#pragma once

struct Const {
    static constexpr int NUMWORLD = 4;
    static constexpr int NUMLEVEL = 60;
};
