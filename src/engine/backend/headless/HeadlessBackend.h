// The headless backend: no window and no display; an offscreen software renderer and fixed 1/60 s
// steps as fast as the machine runs them.
#pragma once

#include "engine/backend/Backend.h"
#include "engine/backend/sdl/FontLocator.h"
#include "engine/backend/sdl/SdlLibraries.h"

#include <memory>
#include <optional>

namespace engine {

class SdlRenderer;

struct HeadlessOptions {
    int width = 1080;  // the portrait reference canvas
    int height = 1920;
    float dpi = 440;   // a phone of that size
    double frameSeconds = 1.0 / 60.0;
    std::optional<FontFace> font;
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

private:
    Engine& engine_;
    HeadlessOptions options_;
    SdlLibraries libraries_;
    SdlRenderer* renderer_ = nullptr;  // owned by the Graphics service
};

}  // namespace engine
