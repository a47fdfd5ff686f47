// The headless backend: no window and no display; an offscreen software renderer and fixed 1/60 s
// steps as fast as the machine runs them, drawing only the frames whose picture can be looked at.
#pragma once

#include "engine/backend/Backend.h"
#include "engine/backend/headless/FrameMemory.h"
#include "engine/backend/sdl/FontLocator.h"
#include "engine/backend/sdl/SdlLibraries.h"

#include <memory>
#include <optional>

namespace engine {

class HeadlessRenderer;

// Which frames the offscreen renderer really draws. Filling 1080 x 1920 in software costs far more than
// a frame's logic, and only the last picture of a run can become a screenshot. Skipped frames still run
// every drawer (text is laid out, textures are made); their calls just leave no pixels.
enum class HeadlessDrawing {
    EveryFrame,
    // Within Run() only the frame that ends the run (frame or clock limit reached, or Quit() asked
    // before the frame's drawing); frames stepped by hand outside Run() are all drawn.
    LastFrameOfRun,
    Never,
};

struct HeadlessOptions {
    int width = 1080;  // the portrait reference canvas
    int height = 1920;
    float dpi = 440;   // a phone of that size
    double frameSeconds = 1.0 / 60.0;
    PendingFace font;  // may still be looked up; the renderer waits for it at its first text
    HeadlessDrawing drawing = HeadlessDrawing::LastFrameOfRun;
};

class HeadlessBackend final : public Backend {
public:
    HeadlessBackend(Engine& engine, const HeadlessOptions& options);
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // False (with one log line) when the offscreen surface could not be made; the engine then runs
    // without drawing.
    bool ok() const { return renderer_ != nullptr; }
    // Without limits this runs until Quit(); input comes from whoever pushes it into the Input service.
    int64_t Run(const RunLimits& limits) override;
    Renderer* renderer() const override;

    // Whether the frame being stepped now leaves pixels.
    bool FrameDrawn() const;

private:
    Engine& engine_;
    HeadlessOptions options_;
    SdlLibraries libraries_;
    // Declared before the renderer is made and freed after it is gone (see the destructor).
    std::unique_ptr<FrameMemory> frame_;
    HeadlessRenderer* renderer_ = nullptr;  // owned by the Graphics service
    // Set while Run() steps: its limits and the frames finished before the one being stepped.
    std::optional<RunLimits> running_;
    int64_t framesRun_ = 0;
};

}  // namespace engine
