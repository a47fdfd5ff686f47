// The editor scene on the headless engine for the editor tests: the real layout, a temporary user
// level folder, palette cells by name, and pointer and key helpers.
#pragma once

#include "features/play/LevelLookup.h"
#include "features/play/MonoUtils.h"
#include "features/dialogs/DialogTemplates.h"
#include "features/editor/EditorScene.h"
#include "features/editor/BoardEditor.h"
#include "features/editor/LevelEditorController.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"
#include "rules/Level.h"
#include "features/play/Tile.h"
#include "features/play/TileHint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editortest {

using namespace engine;
namespace fs = std::filesystem;

// Palette cells of the editor scene.
enum Cell : int {
    Eraser = 0,
    NormalUpDown = 1, NormalLeftRight = 2, NormalUpRight = 3, NormalUpLeft = 4, NormalDownRight = 5,
    NormalDownLeft = 6, NormalBlank = 7,
    StartUp = 8, StartDown = 9, StartLeft = 10, StartRight = 11,
    GoalUp = 12, GoalDown = 13, GoalLeft = 14, GoalRight = 15,
    FixedUpDown = 16, FixedLeftRight = 17, FixedBlank = 18,
};

// The board's lower-left corner and side on the 1080 x 1920 canvas.
inline constexpr Vec2 kBoardLowerLeft{-450, -400};
inline constexpr float kBoardSide = 900;

// Whether a captured line of this level contains `part` (LogCapture matches whole lines).
inline bool LogHas(const LogCapture& log, LogLevel level, std::string_view part) {
    for (const auto& l : log.Lines())
        if (l.level == level && l.text.find(part) != std::string::npos) return true;
    return false;
}

class EditorFixture : public ::testing::Test {
protected:
    EditorFixture() : clock(engine) {
        PlayerPrefs::UseInMemory();
        engine.Service<AssetLoader>().Configure(AssetLoader::LocateAssetDirectory(), data.path(), LevelLookup::UserRecords());
        content::RegisterDialogTemplates(engine);
        content::RegisterEditorScene(engine);
    }

    // Builds scene 4 and runs its first frame; the board never writes into the checkout.
    void Open() {
        engine.LoadSceneImmediate(content::kEditorScene);
        Refetch();
        ASSERT_NE(board, nullptr);
        ASSERT_NE(controller, nullptr);
        clock.Step();
    }
    // The scene's editor components (new ones after every load of the scene), kept off the checkout.
    void Refetch() {
        board = BoardEditor::instance.get();
        controller = LevelEditorController::instance.get();
        if (board == nullptr) return;
        board->folders.sourceDir.clear();
        board->folders.userLevelDir = UserLevels();
    }
    void SetUp() override { Open(); }

    std::filesystem::path UserLevels() const { return data.path() / "levels"; }

    // --- editing through the editor's operations ---------------------------------------------------
    void Select(int x, int y) {
        board->selectedPosition = {x, y};
        if (GameObject* marker = board->selectedTile.get()) marker->SetLocalPosition(board->GetLocalPosition({x, y}));
    }
    void Place(int x, int y, int cell) {
        Select(x, y);
        board->OnTileSelected(cell);
    }
    // A new empty board of `size` in `mode`, through the fields and the editor's add.
    void NewBoard(int size, Level::LevelMode mode = Level::LevelMode::Classic) {
        controller->modeDropdown->SetValue(static_cast<int>(mode));
        controller->boardsizeInput->SetText(std::to_string(size));
        board->AddLevel();
        clock.Step();
    }
    // The straight run used throughout: start (0,0) right, two straights, goal (3,0) entered from the left.
    void StraightRun() {
        NewBoard(4);
        Place(0, 0, StartRight);
        Place(1, 0, NormalLeftRight);
        Place(2, 0, NormalLeftRight);
        Place(3, 0, GoalLeft);
        clock.Step();
    }

    // The straight run's first straight dragged up out of the track: one move from solved, as a board
    // must be before it is saved.
    void Scramble() { Drag(1, 0, {0, 1}); }

    Tile* TileAt(int x, int y) const { return board->GetTile({x, y}); }
    std::vector<TileHint*> Overlays() const {
        std::vector<TileHint*> out;
        for (const auto& child : board->hintRegion->children())
            if (!child->IsDestroying())
                if (auto* h = child->GetComponent<TileHint>()) out.push_back(h);
        return out;
    }
    std::vector<GridPos> OverlayCells() const {
        std::vector<GridPos> out;
        for (TileHint* h : Overlays()) out.push_back(h->position);
        return out;
    }
    std::string TargetField() const { return controller->targetMoveInput->text(); }

    // --- input through the engine ----------------------------------------------------------------------
    static Vec2 Window(Vec2 canvas) { return {540 + canvas.x, 960 - canvas.y}; }
    Vec2 CellPoint(int x, int y) const {
        const float w = kBoardSide / static_cast<float>(board->size);
        return {kBoardLowerLeft.x + (static_cast<float>(x) + 0.5f) * w, kBoardLowerLeft.y + (static_cast<float>(y) + 0.5f) * w};
    }
    void Pointer(RawPointerEvent::Kind kind, Vec2 canvas, int button = 0) {
        RawPointerEvent e;
        e.kind = kind;
        e.windowPixels = Window(canvas);
        e.button = button;
        engine.Service<Input>().PushPointer(e);
        clock.Step();
    }
    void Tap(Vec2 canvas, int button = 0) {
        Pointer(RawPointerEvent::Kind::Down, canvas, button);
        Pointer(RawPointerEvent::Kind::Up, canvas, button);
    }
    void Key(KeyCode key) {
        engine.Service<Input>().PushKey(key, true);
        clock.Step();
        engine.Service<Input>().PushKey(key, false);
        clock.Step();
    }
    // A committing drag of the tile in a cell by 0.4 of a cell, and time for the slide to land.
    void Drag(int x, int y, Vec2 direction) {
        const float w = kBoardSide / static_cast<float>(board->size);
        const Vec2 from = CellPoint(x, y);
        const Vec2 begin = from + direction * 12;
        Pointer(RawPointerEvent::Kind::Down, from);
        Pointer(RawPointerEvent::Kind::Move, begin);
        Pointer(RawPointerEvent::Kind::Move, begin + direction * (w * 0.4f));
        Pointer(RawPointerEvent::Kind::Up, begin + direction * (w * 0.4f));
        clock.Advance(0.05);
    }

    TempDir data;
    Engine engine;
    ManualClock clock;
    LogCapture log;
    BoardEditor* board = nullptr;
    LevelEditorController* controller = nullptr;
};

}  // namespace editortest
