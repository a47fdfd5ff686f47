// Scene 4, the level editor: the input panel, the editor board, its buttons, the tile palette and the
// hint panel.
#pragma once

namespace engine {
class Engine;
}

namespace content {

// Palette cells in order; cell 0 is the eraser (no tile) and cell 18, which Space places, the blank
// fixed blocker that walls off the cells a track must not use.
inline constexpr int kPaletteCells = 23;

// Registers the editor's templates (background cell, selection marker) and the scene at index 4.
void RegisterEditorScene(engine::Engine& engine);
void BuildEditorScene(engine::Engine& engine);

}  // namespace content
