// The engine's drawing service: holds the backend's renderer and runs the frame's drawers in order.
#pragma once

#include "engine/core/Engine.h"
#include "engine/platform/Renderer.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Graphics : public EngineService {
public:
    using Drawer = std::function<void(Renderer&)>;

    explicit Graphics(Engine& engine) {
        engine.AddPhaseHook(Phase::Render, [this] { DrawFrame(); });
    }

    // The backend hands its renderer over once it has a window or an offscreen surface; without one
    // the engine runs and simply draws nothing.
    void SetRenderer(std::unique_ptr<Renderer> renderer) { renderer_ = std::move(renderer); }
    Renderer* renderer() const { return renderer_.get(); }

    // Drawers run every rendered frame by ascending order (world sprites before UI canvases, say);
    // equal orders keep the order they were added in. The returned id removes the drawer again.
    int AddDrawer(int order, Drawer drawer) {
        int id = ++lastId_;
        drawers_.push_back({order, id, std::move(drawer)});
        std::stable_sort(drawers_.begin(), drawers_.end(),
                         [](const Entry& a, const Entry& b) { return a.order < b.order; });
        return id;
    }
    void RemoveDrawer(int id) {
        std::erase_if(drawers_, [id](const Entry& e) { return e.id == id; });
    }

    Color clearColor{0.08f, 0.09f, 0.12f, 1};
    int framesDrawn() const { return framesDrawn_; }

private:
    void DrawFrame() {
        if (!renderer_) return;
        renderer_->BeginFrame(clearColor);
        // A drawer may remove itself or others while drawing, so walk a copy.
        auto drawers = drawers_;
        for (auto& e : drawers) e.draw(*renderer_);
        renderer_->EndFrame();
        ++framesDrawn_;
    }

    struct Entry {
        int order;
        int id;
        Drawer draw;
    };
    std::unique_ptr<Renderer> renderer_;
    std::vector<Entry> drawers_;
    int lastId_ = 0;
    int framesDrawn_ = 0;
};

}  // namespace engine
