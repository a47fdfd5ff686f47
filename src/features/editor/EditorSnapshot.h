// What the editor screen holds, kept across a test play so that the designer comes back to the board
// being edited, unsaved edits and all.
#pragma once

#include "engine/core/Math.h"
#include "rules/GridPos.h"
#include "rules/Level.h"
#include "rules/TileDefs.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct EditorSnapshot {
    // A hint overlay as the hint region holds it; no directions: a marker made by hand.
    struct Overlay {
        GridPos position;
        std::vector<engine::Vec3> paths;
    };

    // --- the board -------------------------------------------------------------------------------------
    std::optional<Level> level;  // the record being edited, as it stands in memory
    int size = 0;
    std::vector<std::pair<GridPos, TileP>> tiles;  // the tile map, with the descriptions the tiles carry
    std::vector<Overlay> overlays;                 // in hint region order
    GridPos selected;
    bool addLevel = false;
    bool loadLevel = false;
    bool hintGenerated = false;
    bool hintShowing = false;
    std::filesystem::path lastSavedFile;
    // The board as last loaded or saved, to tell unsaved changes from it.
    std::string savedText;

    // --- the input panel ---------------------------------------------------------------------------------
    int mode = 0;
    std::string world, levelNumber, boardSize, targetMove;
};
