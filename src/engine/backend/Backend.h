// What the game's start-up drives: a window or a headless run that steps the engine until told to stop.
#pragma once

#include "engine/core/Engine.h"

#include <cstdint>
#include <optional>

namespace engine {

class Renderer;

// When a run stops besides Quit() or a closed window: after a number of frames, or once the game
// clock has reached a time.
struct RunLimits {
    std::optional<int64_t> frames;
    std::optional<double> gameSeconds;

    bool Any() const { return frames.has_value() || gameSeconds.has_value(); }
    bool Reached(const Engine& engine, int64_t framesRun) const {
        if (frames && framesRun >= *frames) return true;
        // A hair of tolerance: sixty steps of 1/60 s add up to slightly less than one second.
        if (gameSeconds && engine.time().time >= *gameSeconds - 1e-9) return true;
        return false;
    }
};

class Backend {
public:
    virtual ~Backend() = default;
    // Steps the engine until Quit(), the window closes, or a limit is reached. Returns the frames run.
    virtual int64_t Run(const RunLimits& limits) = 0;
    // The renderer the backend gave to the Graphics service (owned there), or nullptr.
    virtual Renderer* renderer() const = 0;
};

}  // namespace engine
