// One cell of the hint overlay: the piece of the solved route that passes through a cell.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "rules/GridPos.h"

#include <string_view>
#include <vector>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

class TileHint : public engine::Component {
public:
    float width = 0;  // the cell width, board-local units
    GridPos position;
    engine::Handle<engine::Image> image;
    // Unit vectors towards the route's neighbours of this cell, the previous one first.
    std::vector<engine::Vec3> paths;

    engine::Vec3 localPosition() const { return GetLocalPosition(position); }
    engine::Vec3 GetLocalPosition(GridPos cell) const {
        return {(static_cast<float>(cell.x) + 0.5f) * width, (static_cast<float>(cell.y) + 0.5f) * width, 0};
    }

    // Takes the picture of the first catalogue entry with the same set of directions.
    void UpdateUI();

    // Builds the overlays of a route under `parent`, in route order: each point points towards its
    // route neighbours (the ends towards their one neighbour). Stops at the first template that gives
    // no TileHint, with one error line naming `who`; returns what it made.
    static std::vector<TileHint*> BuildRoute(engine::Engine& engine, std::string_view prefab,
                                             engine::GameObject* parent, const std::vector<GridPos>& route,
                                             float cellWidth, std::string_view who);

protected:
    void Start() override;
};
