// The editor's input panel: mode, world, level, board size and target move, the load button, the
// test play that opens the saved level in the game scene, and the way out (Escape, to home).
#pragma once

#include "engine/core/Component.h"
#include "features/editor/EditorSnapshot.h"
#include "ui/scenes/BackKey.h"
#include "ui/scenes/SceneIds.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "rules/Level.h"

#include <optional>
#include <string_view>

class LevelEditorController : public engine::Component {
public:
    // Stored (plain) settings keys of the editor's inputs.
    static constexpr std::string_view kWorldKey = "level_editor_world_index";
    static constexpr std::string_view kLevelKey = "level_editor_level_index";
    static constexpr std::string_view kBoardSizeKey = "level_editor_board_size";
    static constexpr std::string_view kModeKey = "level_editor_level_mode";

    static inline engine::Handle<LevelEditorController> instance;

    int boardSize = 4;
    engine::Handle<engine::InputField> worldInput, levelInput, boardsizeInput, targetMoveInput;
    engine::Handle<engine::Dropdown> modeDropdown;
    engine::Handle<engine::Text> loadLevelText;
    int worldIndex = 0;
    int levelIndex = 0;
    int targetMove = 0;
    Level::LevelMode levelmode = Level::LevelMode::Classic;
    // The record at the chosen mode, world and level, or none.
    std::optional<Level> level;

    void OnInputValueChanged();
    void OnModeValueChanged();
    void OnLoadClick();
    void UpdateLoadLevelText();
    // Opens the level last saved in the game scene; the game returns to the editor when it leaves
    // for any other scene, with the board as it was left (unsaved edits included). The test play
    // plays on a scratch copy of the player's settings: nothing it stores reaches the player's file.
    void TestPlay();
    // Escape: closes the palette when it is open, else goes home, asking first when the board has
    // unsaved changes.
    void LeaveEditor();

    // The board and the fields to put back when the scene starts (a test play coming back).
    std::optional<EditorSnapshot> returnedBoard;
    EditorSnapshot TakeSnapshot() const;
    void RestoreSnapshot(const EditorSnapshot& snapshot);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Subscribe();

    BackKeyWatch backKey_;
    // A field had the keys in the last frame: its Escape ends the typing, not the editor.
    bool wasTyping_ = false;
};
