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
    // A drawer added while drawing first draws next frame; one removed while drawing draws no more.
    int AddDrawer(int order, Drawer drawer) {
        int id = ++lastId_;
        Entry e{order, id, std::move(drawer)};
        if (drawing_) {
            added_.push_back(std::move(e));
        } else {
            Insert(std::move(e));
        }
        return id;
    }
    void RemoveDrawer(int id) {
        std::erase_if(added_, [id](const Entry& e) { return e.id == id; });
        if (!drawing_) {
            std::erase_if(drawers_, [id](const Entry& e) { return e.id == id; });
            return;
        }
        // Only marked: the drawer running now may be the one removed, and must not be destroyed under itself.
        for (auto& e : drawers_)
            if (e.id == id) e.removed = true;
        anyRemoved_ = true;
    }

    Color clearColor{0.08f, 0.09f, 0.12f, 1};
    int framesDrawn() const { return framesDrawn_; }

private:
    void DrawFrame() {
        if (!renderer_) return;
        renderer_->BeginFrame(clearColor);
        drawing_ = true;
        for (size_t i = 0; i < drawers_.size(); ++i)
            if (!drawers_[i].removed) drawers_[i].draw(*renderer_);
        drawing_ = false;
        if (anyRemoved_) {
            std::erase_if(drawers_, [](const Entry& e) { return e.removed; });
            anyRemoved_ = false;
        }
        for (auto& e : added_) Insert(std::move(e));
        added_.clear();
        renderer_->EndFrame();
        ++framesDrawn_;
    }

    struct Entry {
        int order;
        int id;
        Drawer draw;
        bool removed = false;
    };
    void Insert(Entry e) {
        auto at = std::upper_bound(drawers_.begin(), drawers_.end(), e.order,
                                   [](int order, const Entry& x) { return order < x.order; });
        drawers_.insert(at, std::move(e));
    }

    std::unique_ptr<Renderer> renderer_;
    std::vector<Entry> drawers_;
    std::vector<Entry> added_;
    bool drawing_ = false;
    bool anyRemoved_ = false;
    int lastId_ = 0;
    int framesDrawn_ = 0;
};

}  // namespace engine
