// Frame times of the engine: game time scaled by the time scale, real time unscaled.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    double deltaTime = 0;          // game seconds of this frame (unscaled x timeScale)
    double unscaledDeltaTime = 0;  // real seconds of this frame
    double time = 0;               // game seconds since start; stands still at time scale 0
    double unscaledTime = 0;       // real seconds since start
    double timeScale = 1;
    int64_t frameCount = 0;
    // Longest real frame that game time follows, so a stall (a debugger, a dragged window) is no jump.
    double maximumDeltaTime = 1.0 / 3.0;
};

}  // namespace engine
