// What a tile asks of the level editor's board when no game board exists.
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"

#include <memory>

class Tile;

// The editor board (BoardEditor) derives from this and calls SetAsCurrent when it is created; the
// tile then takes the editor's move rule and hides the editor's hints when a drag begins.
class EditorTileHost {
public:
    virtual ~EditorTileHost() = default;

    virtual bool CanMove(Tile& tile, engine::Vec3 direction) = 0;
    virtual bool HintShowing() const = 0;
    virtual void HideHint() = 0;

    static EditorTileHost* instance() { return current_.expired() ? nullptr : currentPtr_; }

protected:
    void SetAsCurrent(const engine::Lifetime& owner) {
        currentPtr_ = this;
        current_ = owner.Watch();
    }

private:
    static inline EditorTileHost* currentPtr_ = nullptr;
    static inline std::weak_ptr<void> current_;
};
