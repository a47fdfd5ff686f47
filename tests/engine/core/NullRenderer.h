// A renderer that draws nothing and counts what it was asked to draw.
#pragma once

#include "engine/platform/Renderer.h"

namespace coretest {

// Satisfies the renderer interface with fixed answers: a constant 1080 by 1920 output, null
// textures, a default text size and a failed screenshot. Begun frames and filled rectangles are
// counted, textured draws are not, and nothing here resets the counts, so a test reads them as
// totals since construction.
class NullRenderer : public engine::Renderer {
public:
    engine::Vec2 OutputSize() const override { return {1080, 1920}; }
    std::shared_ptr<engine::Texture> LoadPicture(const std::string&) override { return nullptr; }
    std::shared_ptr<engine::Texture> RenderText(std::string_view, const engine::TextStyle&, float) override {
        return nullptr;
    }
    engine::Vec2 MeasureText(std::string_view, const engine::TextStyle&, float) override { return {}; }
    void BeginFrame(engine::Color) override { ++frames; }
    void Draw(const engine::Texture&, const engine::Rect&, const engine::Rect&, float, engine::Color) override {}
    void FillRect(const engine::Rect&, engine::Color) override { ++rects; }
    void SetClip(const engine::Rect*) override {}
    void EndFrame() override {}
    bool SaveScreenshot(const std::string&) override { return false; }
    int frames = 0;
    int rects = 0;
};

}  // namespace coretest
