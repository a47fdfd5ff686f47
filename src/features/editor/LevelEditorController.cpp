// The editor's inputs: parsing, stored keys, the add-or-load button and test play.
#include "features/editor/LevelEditorController.h"
#include "ui/lang/Messages.h"
#include "rules/Modes.h"

#include "features/editor/BoardEditor.h"
#include "features/editor/EditorDialogs.h"
#include "features/editor/EditorStatus.h"
#include "features/editor/TestPlaySession.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "ui/scenes/SceneLoading.h"
#include "rules/Const.h"
#include "rules/LevelJson.h"
#include "features/play/LevelLookup.h"

#include <exception>
#include <filesystem>
#include <string>

namespace {

// The editor's own lookup: a missing record is an ordinary answer ("add"), not an error to log.
std::optional<Level> FindLevel(Level::LevelMode mode, int world, int level) {
    // The indexes come from free text fields, so they can be negative or too large. Worlds run
    // from 0 to NUMWORLD - 1 and levels from 0 to NUMLEVEL - 1; outside that no path is built and
    // the answer is the same as for a missing record.
    if (world < 0 || world >= Const::NUMWORLD || level < 0 || level >= Const::NUMLEVEL) return std::nullopt;
    const std::string path = LevelLookup::ResourcePath(Level::ModeName(mode), world, level);
    const auto record = engine::Resources::Load(path);
    if (!record) return std::nullopt;
    try {
        return LevelJson::Parse(record->text);
    } catch (const std::exception& e) {
        // A record that throws while parsing counts as none, so the button offers "add" for it.
        // The lookup runs again with every UpdateLoadLevelText, and so does this report while the
        // inputs point at the damaged record.
        EditorStatus::ErrorF("LevelEditorController: {} cannot be read ({}); saving will replace it",
                             record->filePath.string(), e.what());
        return std::nullopt;
    }
}

}  // namespace

void LevelEditorController::Awake() { instance = this; }

void LevelEditorController::Subscribe() {
    // The new text passed to the handler is ignored: OnInputValueChanged reads the four fields
    // again, so one handler serves them.
    for (engine::InputField* field : {worldInput.get(), levelInput.get(), boardsizeInput.get(), targetMoveInput.get()})
        if (field != nullptr) field->onValueChanged.Add(this, [this](const std::string&) { OnInputValueChanged(); });
    if (engine::Dropdown* dd = modeDropdown.get()) dd->onValueChanged.Add(this, [this](int) { OnModeValueChanged(); });
}

void LevelEditorController::Start() {
    // Comes before the stored values are written, so that a field whose text changes below already
    // runs the handlers.
    Subscribe();
    if (engine::InputField* f = worldInput.get()) f->SetText(std::to_string(engine::PlayerPrefs::GetInt(kWorldKey, 0)));
    if (engine::InputField* f = levelInput.get()) f->SetText(std::to_string(engine::PlayerPrefs::GetInt(kLevelKey, 0)));
    if (engine::InputField* f = boardsizeInput.get())
        f->SetText(std::to_string(engine::PlayerPrefs::GetInt(kBoardSizeKey, 4)));
    if (engine::InputField* f = targetMoveInput.get()) f->SetText(std::to_string(targetMove));
    if (engine::Dropdown* dd = modeDropdown.get()) dd->SetValue(engine::PlayerPrefs::GetInt(kModeKey, 0));
    // Values equal to the fields' authored texts raise no change; the caption must be right regardless.
    OnInputValueChanged();
    // Runs after the stored settings are in the fields, so a board coming back from test play
    // overrides them.
    if (returnedBoard) {
        // Moved out and cleared before the restore, so the same snapshot cannot be put back a
        // second time.
        const EditorSnapshot snapshot = std::move(*returnedBoard);
        returnedBoard.reset();
        RestoreSnapshot(snapshot);
    }
}

void LevelEditorController::Update() {
    const auto* events = engine().FindService<engine::EventSystem>();
    engine::GameObject* selected = events != nullptr ? events->currentSelectedGameObject() : nullptr;
    const auto* field = selected != nullptr ? selected->GetComponent<engine::InputField>() : nullptr;
    const bool typing = field != nullptr && field->isFocused();
    // The key watch stands first in the condition and is therefore asked every frame, even while a
    // field is being typed in. wasTyping_ covers the frame in which Escape has already taken the
    // focus from the field: typing is false by then, yet that press must not leave the editor.
    if (backKey_.PressedForScreen(*this, engine::KeyCode::Escape) && !typing && !wasTyping_) LeaveEditor();
    wasTyping_ = typing;
}

void LevelEditorController::LeaveEditor() {
    BoardEditor* board = BoardEditor::instance.get();
    if (board != nullptr) {
        // One Escape does one step: with the palette open it closes that and stops, and a further
        // press gets to the unsaved changes check.
        if (engine::GameObject* palette = board->listTilesScreen.get(); palette != nullptr && palette->activeSelf()) {
            board->CloseListTileScreen();
            return;
        }
    }
    // Captures nothing, so the dialog can call it after this method has returned.
    auto leave = [] { SceneLoading::LoadScene(content::kHomeScene, true); };
    if (board == nullptr || !board->HasUnsavedChanges()) {
        leave();
        return;
    }
    // Unsaved edits are never dropped without a yes.
    if (!EditorDialogs::AskLeave(leave))
        EditorStatus::Error("LevelEditorController: the board has unsaved changes and there is no dialog to ask; save "
                            "them before leaving");
}

EditorSnapshot LevelEditorController::TakeSnapshot() const {
    // The board fills its own part first and the panel's fields are added on top; without a board
    // that part keeps its defaults.
    const BoardEditor* board = BoardEditor::instance.get();
    EditorSnapshot snapshot = board != nullptr ? board->TakeSnapshot() : EditorSnapshot{};
    snapshot.mode = modeDropdown ? modeDropdown->value() : static_cast<int>(levelmode);
    // The texts are kept as typed, not as parsed numbers, so a field left empty comes back empty
    // instead of as 0.
    auto text = [](const engine::Handle<engine::InputField>& f) { return f ? f->text() : std::string(); };
    snapshot.world = text(worldInput);
    snapshot.levelNumber = text(levelInput);
    snapshot.boardSize = text(boardsizeInput);
    snapshot.targetMove = text(targetMoveInput);
    return snapshot;
}

void LevelEditorController::RestoreSnapshot(const EditorSnapshot& snapshot) {
    // The fields first, then the board, whose reset writes 0 into the target field, then the target.
    if (engine::Dropdown* dd = modeDropdown.get()) dd->SetValue(snapshot.mode);
    if (engine::InputField* f = worldInput.get()) f->SetText(snapshot.world);
    if (engine::InputField* f = levelInput.get()) f->SetText(snapshot.levelNumber);
    if (engine::InputField* f = boardsizeInput.get()) f->SetText(snapshot.boardSize);
    if (BoardEditor* board = BoardEditor::instance.get()) board->RestoreSnapshot(snapshot);
    if (engine::InputField* f = targetMoveInput.get()) f->SetText(snapshot.targetMove);
    // Called outright because fields that already held the snapshot's texts raise no change and
    // would leave the button's caption as it was.
    UpdateLoadLevelText();
    EditorStatus::Info("LevelEditorController: back from test play; the board is as it was left");
}

void LevelEditorController::OnInputValueChanged() {
    // A lone "-" is wiped, and in the board size field a lone "0" as well. SetText can run this
    // handler again from inside; that ends there, since an empty text matches neither case.
    auto clearIf = [](engine::InputField* field, bool alsoZero) {
        if (field == nullptr) return;
        const std::string& t = field->text();
        if (t == "-" || (alsoZero && t == "0")) field->SetText("");
    };
    clearIf(worldInput.get(), false);
    clearIf(levelInput.get(), false);
    clearIf(boardsizeInput.get(), true);
    clearIf(targetMoveInput.get(), false);

    // An empty field leaves the number as it was, so wiping "12" to type another world keeps
    // worldIndex at 12 meanwhile. Text that ParseWholeInt refuses gives 0.
    auto parse = [](engine::InputField* field, int& into) {
        if (field == nullptr || field->text().empty()) return;
        int v = 0;
        into = engine::ParseWholeInt(field->text(), v) ? v : 0;
    };
    parse(worldInput.get(), worldIndex);
    parse(levelInput.get(), levelIndex);
    parse(boardsizeInput.get(), boardSize);
    // Kept because parse writes straight into targetMove, and a refused value needs the old one
    // back.
    const int previousTarget = targetMove;
    parse(targetMoveInput.get(), targetMove);
    // A lone minus is wiped above, but one put in front of digits gets here: with 3 in the field,
    // "-3" parses to -3, targetMove returns to 3 and the field is rewritten as "3". The change
    // raised by that rewrite parses 3 and reports nothing.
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
    // Stores the row number, not the mode's id, so reordering the modes table changes what a
    // stored setting selects.
    engine::PlayerPrefs::SetInt(kModeKey, v);
    UpdateLoadLevelText();
}

void LevelEditorController::UpdateLoadLevelText() {
    // The record found here is kept and OnLoadClick acts on it, so caption and action agree.
    // Whatever changes the chosen record or its file has to call this again, or the button works
    // from the old answer.
    level = FindLevel(levelmode, worldIndex, levelIndex);
    if (engine::Text* t = loadLevelText.get()) t->SetText(level ? N_("load") : N_("add"));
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
    // World, level and board size are stored on a click, not while typing; the mode is set as soon
    // as it changes, and this Save takes it along.
    engine::PlayerPrefs::SetInt(kWorldKey, worldIndex);
    engine::PlayerPrefs::SetInt(kLevelKey, levelIndex);
    engine::PlayerPrefs::SetInt(kBoardSizeKey, boardSize);
    engine::PlayerPrefs::Save();
}

void LevelEditorController::TestPlay() {
    const BoardEditor* board = BoardEditor::instance.get();
    // Needs both a file written by a save and a record on the board: the first is compared with
    // what the game would open, the second names the mode.
    if (board == nullptr || board->lastSavedFile.empty() || !board->level) {
        EditorStatus::Error("LevelEditorController: save the level before test play");
        return;
    }
    if (!engine().HasScene(content::kGameScene)) {
        EditorStatus::Error("LevelEditorController: this build has no game scene to test play in");
        return;
    }
    // The mode is the board's but world and level are the panel's, which may have moved on since
    // the save. With Level_3 saved and 5 typed, the lookup asks for Level_5 and stops either at
    // the missing record or at the file comparison below.
    const std::string mode(Level::ModeName(board->level->mode));
    // What the game will open: the saved file, read by the game's own lookup.
    const std::string path = LevelLookup::ResourcePath(mode, worldIndex, levelIndex);
    const auto record = engine::Resources::Load(path);
    if (!record) {
        EditorStatus::ErrorF("LevelEditorController: test play: the game finds no level {}", path);
        return;
    }
    std::error_code ec;
    // Compares the files themselves, so two spellings of one path match. An error while comparing
    // also gives false and ends in the same refusal.
    if (!std::filesystem::equivalent(record->filePath, board->lastSavedFile, ec)) {
        EditorStatus::ErrorF("LevelEditorController: test play: the game would open {}, not the saved {}",
                             record->filePath.string(), board->lastSavedFile.string());
        return;
    }
    // The parsed level is thrown away; this proves that the record can be read before the editor
    // scene is given up.
    try {
        (void)LevelJson::Parse(record->text);
    } catch (const std::exception& e) {
        EditorStatus::ErrorF("LevelEditorController: test play: the game cannot read {}: {}", record->filePath.string(),
                             e.what());
        return;
    }
    // The editor's own settings reach the file before the test play's scratch copy is taken.
    engine::PlayerPrefs::Save();
    const bool unsaved = board->HasUnsavedChanges();
    // The snapshot is taken here, while the board and the fields still exist; LoadScene has to
    // stay after it.
    TestPlaySession::Begin(engine(), mode, worldIndex, levelIndex, content::kEditorScene, TakeSnapshot());
    EditorStatus::InfoF("LevelEditorController: test play of {}/World_{}/Level_{}{}", mode, worldIndex, levelIndex,
                        unsaved ? " as last saved; the changes since are not in it" : "");
    engine().LoadScene(content::kGameScene);
}
