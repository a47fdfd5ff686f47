// The editor's input panel: mode, world, level, board size and target move, the load button, and the
// test play that opens the saved level in the game scene.
#pragma once

#include "engine/core/Component.h"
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
    // for any other scene.
    void TestPlay();

protected:
    void Awake() override;
    void Start() override;

private:
    void Subscribe();
};
