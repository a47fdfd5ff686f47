// The output's size in pixels and its dpi, set by the backend when the window opens or resizes.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

class Screen : public EngineService {
public:
    explicit Screen(Engine&) {}
    int width() const { return width_; }
    int height() const { return height_; }
    float dpi() const { return dpi_; }
    Vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    void Set(int width, int height, float dpi) {
        width_ = width;
        height_ = height;
        dpi_ = dpi;
        ++generation_;
    }
    // Changes whenever the size does, so layouts know when to recompute.
    int generation() const { return generation_; }

private:
    // Until a backend says otherwise, a portrait phone at the reference canvas size.
    int width_ = 1080;
    int height_ = 1920;
    float dpi_ = 440;
    int generation_ = 0;
};

}  // namespace engine
