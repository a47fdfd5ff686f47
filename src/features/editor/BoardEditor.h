// The level editor's board: lays out a board, places tiles and stars from the palette, scrambles by
// dragging, generates the hint path from the track and writes the board into the level record.
#pragma once

#include "features/editor/EditorSnapshot.h"
#include "features/editor/LevelFiles.h"
#include "features/editor/SolutionReport.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "rules/GridPos.h"
#include "rules/Level.h"
#include "rules/TileDefs.h"
#include "features/play/EditorTileHost.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Tile;
class TileHint;

// The scene puts the board on an object whose RectTransform has its pivot at the lower-left corner
// (the board's local origin is the corner of cell (0, 0)) and whose Image is a raycast target, so a
// press anywhere on the board selects a cell. The three regions are children of the board in the order
// backs, tiles, hints, so overlays draw above the tiles.
class BoardEditor : public engine::Component, public EditorTileHost, public engine::IPointerDownHandler {
public:
    // The cap on stars per board, and the delay between the right button and the palette.
    static constexpr int kMaxStars = 3;
    static constexpr double kPaletteDelay = 0.1;
    // Palette cells the shortcuts choose: Space places cell 18, D erases with cell 0.
    static constexpr int kSpaceCell = 18;
    static constexpr int kEraserCell = 0;

    static inline engine::Handle<BoardEditor> instance;

    std::map<GridPos, engine::Handle<Tile>> tiles;
    std::map<GridPos, engine::Handle<TileHint>> hints;
    int size = 0;
    float tileWidth = 0;

    // --- set in the scene --------------------------------------------------------------------------
    engine::Handle<engine::GameObject> backsRegion, tilesRegion, hintRegion;
    std::string backTilePrefab = "EditorBackTile";
    std::string selectedTilePrefab = "EditorSelectedTile";
    std::string tilePrefab = "Tile";
    engine::Handle<engine::GameObject> listTilesScreen, listHintsScreen;
    engine::Handle<engine::GameObject> gridTiles;
    engine::Handle<engine::Text> addTileText, addStarText;
    engine::Handle<engine::GameObject> targetMoveInput;
    engine::Handle<engine::GameObject> buttonAddStar;
    // Where saved records go; filled from the asset loader and the build's source folder at start-up.
    LevelFolders folders;

    // --- editing state -------------------------------------------------------------------------------
    engine::Handle<engine::RectTransform> rt;
    engine::Handle<engine::GameObject> selectedTile;
    GridPos selectedPosition;
    std::vector<engine::Handle<Tile>> pathTiles;
    engine::Handle<Tile> startTile, goalTile;
    int numStarLoaded = 0;
    bool addLevel = false;
    bool loadLevel = false;
    bool hintGenerated = false;
    // The record being edited; its tiles point at its cell descriptions (or at ones the palette made).
    std::unique_ptr<Level> level;
    bool hintShowing = false;
    // The file the last save wrote, empty when none was written.
    std::filesystem::path lastSavedFile;

    void AddLevel();
    void LoadLevel(Level record);
    void OnPointerDown(engine::PointerEventData& e) override;
    void OpenListTileScreen();
    void CloseListTileScreen();
    void OpenListHintScreen();
    void CloseListHintScreen();
    void OnTileSelected(int index);
    void AddStar();
    bool CanMove(Tile& tile, engine::Vec3 direction) override;
    void OnMoveTileComplete(Tile* tile, GridPos newPosition);
    void ShowHint();
    void HideHint() override;
    bool HintShowing() const override { return hintShowing; }
    void GenerateHintPath();
    void AddHint();
    void RemoveHint();
    void SaveLevel();
    // Shows the board's level code (as it would be saved now) on the status line and copies it.
    void CopyCode();

    // Whether the board differs from what was last added, loaded or written: leaving would lose it.
    bool HasUnsavedChanges() const;
    // The board as it stands, kept over a test play, and the board put back from it.
    EditorSnapshot TakeSnapshot() const;
    void RestoreSnapshot(const EditorSnapshot& snapshot);

    // The tile in a cell, or nullptr.
    Tile* GetTile(GridPos position) const;
    int GetNumStarAdded() const;
    engine::Vec3 GetLocalPosition(GridPos cell) const;

protected:
    void Awake() override;
    void Update() override;

private:
    void ResetVariables();
    void LoadBaseBoard();
    void SetStarPosition(Tile& tile, engine::GameObject& star) const;
    void UpdateAddTileText();
    void UpdateAddStarText();
    bool CheckAddorLoadLevel() const;
    static engine::Vec3 GetPathVector(TileDefs::Path path);
    void ChangeTilePosition(Tile* tile, GridPos newPosition);
    bool CheckConnected();
    // Writes the record where the game looks it up; false (with the reason reported) when nothing was
    // written and the file on disk, if any, is the one from before. A written record that the game
    // will not read, because a copy in the user level folder comes first, is said in *shadowed.
    bool SaveToAsset(engine::TextContent* shadowed = nullptr);
    // Says on screen why the board is not written and that the file on disk stays as it was.
    void RefuseUnwinnable(const SolutionVerdict& verdict);
    // The record the board would be saved as now (size, target, hint path, tile map), and its text.
    Level BoardRecord() const;
    std::string BoardText() const;
    // "Classic/World_0/Level_3", the place the input panel names.
    std::string PlaceName() const;

    // Hint overlays for a route, in route order, under the hint region and entered in the hint map.
    void MakeHintOverlays(const std::vector<GridPos>& route);
    // One overlay under the hint region, entered in the hint map: with directions a piece of a route,
    // without them a marker made by hand.
    TileHint* MakeOverlay(GridPos cell, std::vector<engine::Vec3> paths);
    Tile* MakeTile(GridPos cell, TileP* description);
    engine::GameObject* MakeStar(Tile& tile);
    void ClearRole(Tile* tile);
    // The hint region's overlays in child order.
    std::vector<TileHint*> HintOverlaysInOrder() const;
    // Whether a keyboard shortcut would land in a text field the designer is typing in.
    bool TypingInField() const;

    // Descriptions made by the palette; they join the record's maps when the level is saved.
    std::vector<std::unique_ptr<TileP>> madeDescriptions_;
    // Records replaced by a later add or load; their tiles point into them until they are destroyed.
    std::vector<std::unique_ptr<Level>> retired_;
    // BoardText as the board was last added, loaded or written.
    std::string savedText_;
};
