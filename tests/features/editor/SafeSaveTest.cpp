// The editor never replaces a good level with a broken one: edge taps select a cell of the board, a
// negative target is refused, a record the game would refuse leaves the old file, and every such
// report is on the editor's message line as well as in the log.
#include "EditorFixture.h"

#include "features/editor/EditorStatus.h"
#include "rules/LevelJson.h"

#include <fstream>
#include <sstream>

namespace editortest {
namespace {

class SafeSave : public EditorFixture {
protected:
    EditorStatus* status() const { return EditorStatus::instance.get(); }
    std::string Shown() const { return status() != nullptr ? status()->shown() : std::string("(no status line)"); }
    std::string OnScreen() const {
        GameObject* o = engine.FindIncludingInactive("Status");
        GameObject* t = o != nullptr ? o->FindChild("Text") : nullptr;
        return t != nullptr ? t->GetComponent<Text>()->text() : std::string("(no status text)");
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path SavedFile() const { return UserLevels() / "Classic" / "World_0" / "Level_0.json"; }
    // A good record on disk: the straight run, hint path generated, target 2.
    std::string SaveGoodLevel() {
        StraightRun();
        controller->worldInput->SetText("0");
        controller->levelInput->SetText("0");
        controller->targetMoveInput->SetText("2");
        board->GenerateHintPath();
        board->SaveLevel();
        EXPECT_EQ(board->lastSavedFile, SavedFile());
        return Read(SavedFile());
    }
};

TEST_F(SafeSave, ATapOnTheBoardsTopOrRightEdgeSelectsTheLastCellAndAMarkerThereIsSaved) {
    NewBoard(4);
    struct Case {
        const char* where;
        Vec2 point;
        GridPos cell;
    };
    const Case cases[] = {
        {"top edge", kBoardLowerLeft + Vec2{100, kBoardSide}, {0, 3}},
        {"right edge", kBoardLowerLeft + Vec2{kBoardSide, 300}, {3, 1}},
        {"top right corner", kBoardLowerLeft + Vec2{kBoardSide, kBoardSide}, {3, 3}},
        {"lower left corner", kBoardLowerLeft, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Tap(c.point);
        EXPECT_EQ(board->selectedPosition, c.cell);
        EXPECT_EQ(board->selectedTile->localPosition(), board->GetLocalPosition(c.cell));
    }

    StraightRun();
    controller->targetMoveInput->SetText("2");
    board->GenerateHintPath();
    Tap(kBoardLowerLeft + Vec2{kBoardSide, kBoardSide});
    board->AddHint();
    board->SaveLevel();
    ASSERT_EQ(board->lastSavedFile, SavedFile());
    const Level saved = LevelJson::Parse(Read(SavedFile()));
    EXPECT_EQ(saved.hintPath.back(), (GridPos{3, 3}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SAVED"));
    EXPECT_EQ(Shown(), "SAVED");
}

TEST_F(SafeSave, ARecordTheGameWouldRefuseKeepsTheOldFileAndSaysWhyOnScreen) {
    const std::string good = SaveGoodLevel();
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"a marker outside the board",
         [this] {
             board->selectedPosition = {1, 4};
             board->AddHint();
         },
         "cell (1, 4) is outside the 4x4 board"},
        {"a negative target that did not come through the field", [this] { controller->targetMove = -2; },
         "targetMove: -2 is negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        (void)SaveGoodLevel();
        c.spoil();
        log.Clear();
        board->SaveLevel();
        EXPECT_EQ(Read(SavedFile()), good);
        EXPECT_TRUE(board->lastSavedFile.empty());
        EXPECT_FALSE(log.Contains("SAVED"));
        EXPECT_TRUE(LogHas(log, LogLevel::Error, c.reason));
        EXPECT_NE(Shown().find(c.reason), std::string::npos) << Shown();
        EXPECT_NE(Shown().find("the old file is kept"), std::string::npos) << Shown();
        EXPECT_EQ(status()->shownLevel(), LogLevel::Error);
        EXPECT_EQ(OnScreen(), Shown());
        // The record on disk is still one the game reads.
        EXPECT_NO_THROW(LevelJson::Parse(Read(SavedFile())));
    }
}

TEST_F(SafeSave, ANegativeTargetTypedIntoTheFieldIsRefusedOnScreen) {
    StraightRun();
    controller->targetMoveInput->SetText("5");
    controller->targetMoveInput->SetText("-4");
    EXPECT_EQ(controller->targetMove, 5);
    EXPECT_EQ(controller->targetMoveInput->text(), "5");
    EXPECT_NE(Shown().find("cannot be negative"), std::string::npos) << Shown();
    EXPECT_EQ(status()->shownLevel(), LogLevel::Error);
}

TEST_F(SafeSave, HintGenerationAndTestPlayErrorsAreOnScreen) {
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* shown;
    };
    const Case cases[] = {
        {"no level yet", [this] { board->GenerateHintPath(); }, "You need to add or load level first"},
        {"no start tile",
         [this] {
             NewBoard(4);
             board->GenerateHintPath();
         },
         "Can not generate hint path because there is no start tile"},
        {"not connected",
         [this] {
             StraightRun();
             Place(1, 0, Eraser);
             board->GenerateHintPath();
         },
         "Can not generate hint path because tiles are not connected"},
        {"test play before a save", [this] { controller->TestPlay(); }, "save the level before test play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        c.act();
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(OnScreen(), c.shown);
        EXPECT_EQ(status()->shownLevel(), LogLevel::Error);
    }
}

TEST_F(SafeSave, TestPlayRefusesWhenTheGameWouldOpenAnotherFileThanTheSavedOne) {
    engine.RegisterScene(3, "Game", [](Engine&) {});
    (void)SaveGoodLevel();
    // The saved file gone, the game would fall back to the shipped level of the same place.
    fs::remove(SavedFile());
    controller->TestPlay();
    clock.Step();
    EXPECT_EQ(engine.activeSceneIndex(), content::kEditorScene);
    EXPECT_NE(Shown().find("not the saved"), std::string::npos) << Shown();
}

}  // namespace
}  // namespace editortest
