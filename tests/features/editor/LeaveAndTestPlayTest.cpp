// Leaving the editor with Escape (asking first when edits would be lost), and the test play: back to
// the board as it was left, on a scratch copy of the player's settings.
#include "EditorFixture.h"

#include "engine/ui/FocusNavigator.h"
#include "features/editor/EditorStatus.h"
#include "services/achievements/GameAchievements.h"
#include "services/playerdata/CPlayerPrefs.h"
#include "services/playerdata/CurrencyController.h"
#include "services/playerdata/GameSettings.h"
#include "services/playerdata/Prefs.h"
#include "support/BoardText.h"
#include "support/FileBytes.h"
#include "ui/dialog/DialogController.h"
#include "ui/dialog/YesNoDialog.h"

#include <functional>

namespace editortest {
namespace {

using Mode = Level::LevelMode;
using Type = TileDefs::Type;

class EditorScenes : public EditorFixture {
protected:
    void SetUp() override {
        engine.RegisterScene(content::kHomeScene, "Home", [](Engine&) {});
        engine.RegisterScene(content::kLevelSelectScene, "LevelSelect", [](Engine&) {});
        engine.RegisterScene(content::kGameScene, "Game", [](Engine&) {});
        EditorFixture::SetUp();
    }
    // The straight run, its hint path, one drag off the track and written: a board with nothing unsaved.
    void SavedRun() {
        StraightRun();
        board->GenerateHintPath();
        Scramble();
        controller->targetMoveInput->SetText("2");
        board->SaveLevel();
        ASSERT_FALSE(board->lastSavedFile.empty());
    }
    void Escape() {
        Key(KeyCode::Escape);
        clock.Advance(0.6);
    }
    Dialog* TopDialog() const {
        DialogController* dialogs = DialogController::instance.get();
        return dialogs != nullptr ? dialogs->current.get() : nullptr;
    }
    static std::string Caption(Dialog& dialog, const char* button) {
        GameObject* b = dialog.gameObject()->FindInDescendants(button);
        GameObject* label = b != nullptr ? b->FindChild("Label") : nullptr;
        return label != nullptr ? label->GetComponent<Text>()->text() : std::string("(no ") + button + ")";
    }
    void Answer(Dialog& dialog, const char* button) {
        FocusNavigator::Press(dialog.gameObject()->FindInDescendants(button));
        clock.Advance(0.6);
    }
};

TEST_F(EditorScenes, EscapeGoesHomeAtOnceWhenNothingWouldBeLost) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
    };
    const Case cases[] = {
        {"no board yet", [] {}},
        {"a board just added", [this] { NewBoard(5); }},
        {"a board just loaded", [this] { board->LoadLevel(LevelFromText(Mode::Classic, 3, {".. .. ..", ".. N- ..", "S> .. G<"}, {})); }},
        {"a board just saved", [this] { SavedRun(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        c.setUp();
        Escape();
        EXPECT_EQ(engine.activeSceneIndex(), content::kHomeScene);
    }
}

TEST_F(EditorScenes, EscapeWithUnsavedChangesAsksAndOnlyAYesLeaves) {
    SavedRun();
    Place(3, 3, FixedBlank);
    ASSERT_TRUE(board->HasUnsavedChanges());
    Escape();
    ASSERT_EQ(engine.activeSceneIndex(), content::kEditorScene);
    auto* question = dynamic_cast<YesNoDialog*>(TopDialog());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->title->text(), "UNSAVED CHANGES");
    EXPECT_NE(question->message->text().find("The changes since the last save are lost"), std::string::npos);
    EXPECT_EQ(Caption(*question, "Yes"), "leave");
    EXPECT_EQ(Caption(*question, "No"), "keep editing");
    // The shortcuts wait while the question is open.
    Select(2, 3);
    Key(KeyCode::Space);
    EXPECT_EQ(TileAt(2, 3), nullptr);

    Answer(*question, "No");
    EXPECT_EQ(TopDialog(), nullptr);
    EXPECT_EQ(engine.activeSceneIndex(), content::kEditorScene);
    EXPECT_NE(TileAt(3, 3), nullptr);

    // Escape again asks again; a second Escape answers the question, not the screen.
    Escape();
    ASSERT_NE(TopDialog(), nullptr);
    Escape();
    EXPECT_EQ(TopDialog(), nullptr);
    EXPECT_EQ(engine.activeSceneIndex(), content::kEditorScene);

    Escape();
    ASSERT_NE(TopDialog(), nullptr);
    Answer(*TopDialog(), "Yes");
    clock.Frames(2);
    EXPECT_EQ(engine.activeSceneIndex(), content::kHomeScene);
}

TEST_F(EditorScenes, EscapeInATextFieldOrOverThePaletteStaysInTheEditor) {
    NewBoard(4);
    // The world field, tapped to type in: its Escape ends the typing.
    Tap({-175, 740});
    ASSERT_TRUE(controller->worldInput->isFocused());
    Escape();
    EXPECT_FALSE(controller->worldInput->isFocused());
    EXPECT_EQ(engine.activeSceneIndex(), content::kEditorScene);
    // The palette closes first.
    board->OpenListTileScreen();
    Escape();
    EXPECT_FALSE(board->listTilesScreen->activeSelf());
    EXPECT_EQ(engine.activeSceneIndex(), content::kEditorScene);
    Escape();
    EXPECT_EQ(engine.activeSceneIndex(), content::kHomeScene);
}

// What the screen shows of a board, cell by cell, with the overlays in order and the fields.
struct BoardView {
    std::vector<std::string> cells;
    std::vector<std::pair<GridPos, std::vector<Vec3>>> overlays;
    GridPos selected;
    bool hintGenerated = false, hintShowing = false;
    std::string world, level, target;
    fs::path saved;

    friend bool operator==(const BoardView&, const BoardView&) = default;
};

BoardView View(const BoardEditor& b, const LevelEditorController& c) {
    BoardView v;
    for (int y = 0; y < b.size; ++y)
        for (int x = 0; x < b.size; ++x) {
            const Tile* t = b.GetTile({x, y});
            if (t == nullptr) {
                v.cells.emplace_back("empty");
                continue;
            }
            std::string cell = std::string(TileDefs::TypeName(t->p->type));
            for (auto p : t->p->paths) {
                cell += ' ';
                cell += TileDefs::PathName(p);
            }
            if (t->p->hasStar) cell += t->star ? " star" : " star-flag-without-star";
            if (t->gameObject()->localPosition() != b.GetLocalPosition({x, y})) cell += " misplaced";
            if (t->p->type == Type::Start && b.startTile.get() != t) cell += " not-the-start";
            if (t->p->type == Type::Goal && b.goalTile.get() != t) cell += " not-the-goal";
            v.cells.push_back(cell);
        }
    for (const auto& child : b.hintRegion->children())
        if (!child->IsDestroying())
            if (const auto* h = child->GetComponent<TileHint>()) v.overlays.emplace_back(h->position, h->paths);
    v.selected = b.selectedPosition;
    v.hintGenerated = b.hintGenerated;
    v.hintShowing = b.hintShowing;
    v.world = c.worldInput->text();
    v.level = c.levelInput->text();
    v.target = c.targetMoveInput->text();
    v.saved = b.lastSavedFile;
    return v;
}

TEST_F(EditorScenes, TestPlayComesBackToTheBoardAsItWasLeftUnsavedEditsIncluded) {
    controller->worldInput->SetText("1");
    controller->levelInput->SetText("5");
    SavedRun();
    // Edits after the save: a marker, a blocker, a starred straight, a new target, another selection.
    Select(2, 3);
    board->AddHint();
    Place(3, 3, FixedBlank);
    Place(0, 2, NormalUpDown);
    board->AddStar();
    controller->targetMoveInput->SetText("7");
    Select(3, 1);
    ASSERT_TRUE(board->HasUnsavedChanges());
    const BoardView before = View(*board, *controller);
    ASSERT_EQ(before.overlays.size(), 5u);
    ASSERT_FALSE(before.hintShowing);  // the star button hides the hints

    controller->TestPlay();
    EXPECT_TRUE(LogHas(log, LogLevel::Info, "as last saved; the changes since are not in it"));
    clock.Step();
    ASSERT_EQ(engine.activeSceneIndex(), content::kGameScene);
    engine.LoadScene(content::kLevelSelectScene);
    clock.Frames(3);
    ASSERT_EQ(engine.activeSceneIndex(), content::kEditorScene);
    Refetch();

    EXPECT_EQ(View(*board, *controller), before);
    EXPECT_TRUE(board->HasUnsavedChanges());
    EXPECT_EQ(EditorStatus::instance->shown(), "back from test play; the board is as it was left");
    // Editing goes on where it stopped: a drag still counts towards the target, and saving writes
    // the edits (the Classic star is reported, as before the test play).
    Drag(1, 1, {0, -1});
    EXPECT_EQ(controller->targetMoveInput->text(), "8");
    Drag(1, 0, {0, 1});
    board->SaveLevel();
    EXPECT_EQ(board->lastSavedFile, UserLevels() / "Classic" / "World_1" / "Level_5.json");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No need star in Classic mode"));
    EXPECT_EQ(board->level->hintPath.back(), (GridPos{2, 3}));
    EXPECT_FALSE(board->HasUnsavedChanges());
}

// A test play in a scene where the game's achievements, gems and progress are real: what it pays and
// stores is gone when the editor is back, and the player's file was not written.
TEST_F(EditorScenes, TestPlayStoresNothingOfThePlayersAndTheFirstRealWinStillPays) {
    TempDir playerData;
    PlayerPrefs::Open(playerData.path());
    GameSettings::Set({{"cryptoPasswordSalt", 1513774505}, {"cryptoKeyDerivationSalt", "63c3318292647dc9308fe5d1c5"}});
    CPlayerPrefs::useRijndael(true);
    auto& achievements = engine.Service<Tarnwick::GameAchievements>();
    Prefs::currentMode("Star");
    Prefs::currentWorld(2);
    ASSERT_TRUE(PlayerPrefs::Save());
    const fs::path file = playerData.path() / SettingsStore::kFileName;
    const std::string before = ReadBytes(file);
    const int balance = CurrencyController::GetBalance();
    const Tarnwick::LevelResult firstWin{"Classic", 0, 0, 3, 0, 1, 2};

    SavedRun();
    controller->TestPlay();
    clock.Step();
    ASSERT_EQ(engine.activeSceneIndex(), content::kGameScene);
    // What a won test play does: the achievements pay, the stars and the guide are stored and saved.
    EXPECT_EQ(Prefs::currentMode(), "Classic");
    achievements.ReportLevelCompleted(firstWin);
    const int paid = CurrencyController::GetBalance() - balance;
    ASSERT_GT(paid, 0);
    Prefs::SetNumStar(0, 0, 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(ReadBytes(file), before);

    // A replay of the tested level keeps the test play on.
    engine.LoadScene(content::kGameScene);
    clock.Frames(2);
    ASSERT_EQ(engine.activeSceneIndex(), content::kGameScene);
    ASSERT_TRUE(PlayerPrefs::InScratch());
    Prefs::currentLevel(1);  // Next
    engine.LoadScene(content::kGameScene);
    clock.Frames(3);
    ASSERT_EQ(engine.activeSceneIndex(), content::kEditorScene);
    EXPECT_FALSE(PlayerPrefs::InScratch());
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(CurrencyController::GetBalance(), balance);
    EXPECT_EQ(Prefs::currentMode(), "Star");
    EXPECT_EQ(Prefs::currentWorld(), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("num_star_Classic_0_0"));
    EXPECT_FALSE(achievements.GetAchievement("first_win")->isUnlocked);
    // The player's own first win pays in full.
    achievements.ReportLevelCompleted(firstWin);
    EXPECT_EQ(CurrencyController::GetBalance(), balance + paid);
    PlayerPrefs::UseInMemory();
}

}  // namespace
}  // namespace editortest
