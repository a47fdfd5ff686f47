// One cell of the hint overlay: the piece of the solved route that passes through a cell.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "puzzle/GridPos.h"

#include <vector>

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

protected:
    void Start() override;
};
