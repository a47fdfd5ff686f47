// The editor's inputs: parsing, stored keys, the add-or-load button and test play.
#include "features/editor/LevelEditorController.h"
#include "rules/Modes.h"

#include "features/editor/BoardEditor.h"
#include "features/editor/EditorStatus.h"
#include "features/editor/TestPlaySession.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "rules/Const.h"
#include "rules/LevelJson.h"
#include "features/play/LevelLookup.h"

#include <exception>
#include <filesystem>
#include <string>

namespace {

// The editor's own lookup: a missing record is an ordinary answer ("add"), not an error to log.
std::optional<Level> FindLevel(Level::LevelMode mode, int world, int level) {
    if (world < 0 || world >= Const::NUMWORLD || level < 0 || level >= Const::NUMLEVEL) return std::nullopt;
    const std::string path = LevelLookup::ResourcePath(Level::ModeName(mode), world, level);
    const auto record = engine::Resources::Load(path);
    if (!record) return std::nullopt;
    try {
        return LevelJson::Parse(record->text);
    } catch (const std::exception& e) {
        EditorStatus::ErrorF("LevelEditorController: {} cannot be read ({}); saving will replace it",
                             record->filePath.string(), e.what());
        return std::nullopt;
    }
}

}  // namespace

void LevelEditorController::Awake() { instance = this; }

void LevelEditorController::Subscribe() {
    for (engine::InputField* field : {worldInput.get(), levelInput.get(), boardsizeInput.get(), targetMoveInput.get()})
        if (field != nullptr) field->onValueChanged.Add(this, [this](const std::string&) { OnInputValueChanged(); });
    if (engine::Dropdown* dd = modeDropdown.get()) dd->onValueChanged.Add(this, [this](int) { OnModeValueChanged(); });
}

void LevelEditorController::Start() {
    Subscribe();
    if (engine::InputField* f = worldInput.get()) f->SetText(std::to_string(engine::PlayerPrefs::GetInt(kWorldKey, 0)));
    if (engine::InputField* f = levelInput.get()) f->SetText(std::to_string(engine::PlayerPrefs::GetInt(kLevelKey, 0)));
    if (engine::InputField* f = boardsizeInput.get())
        f->SetText(std::to_string(engine::PlayerPrefs::GetInt(kBoardSizeKey, 4)));
    if (engine::InputField* f = targetMoveInput.get()) f->SetText(std::to_string(targetMove));
    if (engine::Dropdown* dd = modeDropdown.get()) dd->SetValue(engine::PlayerPrefs::GetInt(kModeKey, 0));
    // Values equal to the fields' authored texts raise no change; the caption must be right regardless.
    OnInputValueChanged();
}

void LevelEditorController::OnInputValueChanged() {
    auto clearIf = [](engine::InputField* field, bool alsoZero) {
        if (field == nullptr) return;
        const std::string& t = field->text();
        if (t == "-" || (alsoZero && t == "0")) field->SetText("");
    };
    clearIf(worldInput.get(), false);
    clearIf(levelInput.get(), false);
    clearIf(boardsizeInput.get(), true);
    clearIf(targetMoveInput.get(), false);

    auto parse = [](engine::InputField* field, int& into) {
        if (field == nullptr || field->text().empty()) return;
        int v = 0;
        into = engine::ParseWholeInt(field->text(), v) ? v : 0;
    };
    parse(worldInput.get(), worldIndex);
    parse(levelInput.get(), levelIndex);
    parse(boardsizeInput.get(), boardSize);
    const int previousTarget = targetMove;
    parse(targetMoveInput.get(), targetMove);
    if (targetMove < 0) {
        // The game refuses a record with a negative target; the field goes back to the last good value.
        const int typed = targetMove;
        targetMove = previousTarget;
        EditorStatus::ErrorF("LevelEditorController: the target move cannot be negative ({}); it stays {}", typed,
                             previousTarget);
        if (engine::InputField* f = targetMoveInput.get()) f->SetText(std::to_string(previousTarget));
    }
    UpdateLoadLevelText();
}

void LevelEditorController::OnModeValueChanged() {
    const int v = modeDropdown ? modeDropdown->value() : 0;
    // Item i of the drop-down is row i of the modes table.
    levelmode = v >= 0 && static_cast<std::size_t>(v) < Modes::kModes.size() ? Modes::kModes[static_cast<std::size_t>(v)].id
                                                                               : Modes::kModes.front().id;
    engine::PlayerPrefs::SetInt(kModeKey, v);
    UpdateLoadLevelText();
}

void LevelEditorController::UpdateLoadLevelText() {
    level = FindLevel(levelmode, worldIndex, levelIndex);
    if (engine::Text* t = loadLevelText.get()) t->SetText(level ? "load" : "add");
}

void LevelEditorController::OnLoadClick() {
    if (BoardEditor* board = BoardEditor::instance.get()) {
        if (!level) {
            board->AddLevel();
        } else {
            board->LoadLevel(*level);
        }
    } else {
        EditorStatus::Error("LevelEditorController: no editor board in the scene");
    }
    engine::PlayerPrefs::SetInt(kWorldKey, worldIndex);
    engine::PlayerPrefs::SetInt(kLevelKey, levelIndex);
    engine::PlayerPrefs::SetInt(kBoardSizeKey, boardSize);
    engine::PlayerPrefs::Save();
}

void LevelEditorController::TestPlay() {
    const BoardEditor* board = BoardEditor::instance.get();
    if (board == nullptr || board->lastSavedFile.empty() || !board->level) {
        EditorStatus::Error("LevelEditorController: save the level before test play");
        return;
    }
    if (!engine().HasScene(content::kGameScene)) {
        EditorStatus::Error("LevelEditorController: this build has no game scene to test play in");
        return;
    }
    const std::string mode(Level::ModeName(board->level->mode));
    // What the game will open: the saved file, read by the game's own lookup.
    const std::string path = LevelLookup::ResourcePath(mode, worldIndex, levelIndex);
    const auto record = engine::Resources::Load(path);
    if (!record) {
        EditorStatus::ErrorF("LevelEditorController: test play: the game finds no level {}", path);
        return;
    }
    std::error_code ec;
    if (!std::filesystem::equivalent(record->filePath, board->lastSavedFile, ec)) {
        EditorStatus::ErrorF("LevelEditorController: test play: the game would open {}, not the saved {}",
                             record->filePath.string(), board->lastSavedFile.string());
        return;
    }
    try {
        (void)LevelJson::Parse(record->text);
    } catch (const std::exception& e) {
        EditorStatus::ErrorF("LevelEditorController: test play: the game cannot read {}: {}", record->filePath.string(),
                             e.what());
        return;
    }
    engine::PlayerPrefs::Save();
    TestPlaySession::Begin(engine(), mode, worldIndex, levelIndex, content::kEditorScene);
    EditorStatus::InfoF("LevelEditorController: test play of {}/World_{}/Level_{}", mode, worldIndex, levelIndex);
    engine().LoadScene(content::kGameScene);
}
