// The editor never replaces a good level with a broken one: edge taps select a cell of the board, a
// negative target is refused, a record the game would refuse or a board it cannot win leaves the old
// file, and every such report is on the editor's message line as well as in the log.
#include "EditorFixture.h"

#include "features/editor/EditorStatus.h"
#include "rules/LevelJson.h"
#include "ui/dialog/DialogController.h"
#include "ui/dialog/OkDialog.h"

#include "engine/ui/FocusNavigator.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace editortest {
namespace {

// Drives the level editor through taps, its input fields and save calls, then compares three
// places: the record on disk, the log and the editor's message line. Most tests first write a good
// record with SaveGoodLevel, spoil the board, save again and expect the file text to be unchanged.
// A report is read twice, from the status object with Shown and from the visible text with
// OnScreen, so a message that is set but not displayed is noticed.
class SafeSave : public EditorFixture {
protected:
    EditorStatus* status() const { return EditorStatus::instance.get(); }
    // A missing status line comes back as a readable text, so a comparison fails with a message
    // instead of crashing on a null pointer.
    std::string Shown() const { return status() != nullptr ? status()->shown() : std::string("(no status line)"); }
    std::string OnScreen() const {
        GameObject* o = engine.FindIncludingInactive("Status");
        GameObject* t = o != nullptr ? o->FindChild("Text") : nullptr;
        return t != nullptr ? t->GetComponent<Text>()->text() : std::string("(no status text)");
    }
    // A file that cannot be opened reads as an empty string, not as an error, so a comparison with
    // a good record also catches a deleted file.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path SavedFile() const { return UserLevels() / "Classic" / "World_0" / "Level_0.json"; }
    // A good record on disk: the straight run, hint path generated, target 2.
    std::string SaveGoodLevel() {
        // The order matters. The hint path can be generated only while the tiles are connected, so
        // it comes before Scramble, and the board must be scrambled before the save because a
        // solved board is refused.
        StraightRun();
        controller->worldInput->SetText("0");
        controller->levelInput->SetText("0");
        board->GenerateHintPath();
        Scramble();
        controller->targetMoveInput->SetText("2");
        board->SaveLevel();
        // This check does not stop the test, so a failed first save is recorded here and the
        // caller still goes on with whatever text Read finds.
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
    // A side of four cells has indices 0 to 3. Dividing the full side by the cell size gives 4,
    // one past the end, so a tap exactly on the top or right edge has to be brought back to 3. The
    // lower left corner is the opposite limit and gives 0 without any correction.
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
        // The visible marker must stand on the same cell as the stored selection, otherwise the
        // user would edit a cell other than the one shown.
        EXPECT_EQ(board->selectedTile->localPosition(), board->GetLocalPosition(c.cell));
    }

    StraightRun();
    board->GenerateHintPath();
    Scramble();
    controller->targetMoveInput->SetText("2");
    // The corner tap selects (3, 3) and AddHint appends the selected cell, so that cell becomes
    // the last point of the saved hint path.
    Tap(kBoardLowerLeft + Vec2{kBoardSide, kBoardSide});
    board->AddHint();
    board->SaveLevel();
    // Stops here if nothing was written, since parsing a missing record would only hide the real
    // failure.
    ASSERT_EQ(board->lastSavedFile, SavedFile());
    const Level saved = LevelJson::Parse(Read(SavedFile()));
    EXPECT_EQ(saved.hintPath.back(), (GridPos{3, 3}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SAVED"));
    // The solver's verdict joins it on screen: the marker is no part of a track.
    EXPECT_EQ(Shown(), "SAVED\nSolver: optimal solution 1 moves; the target move 2 can be reached; the hint path is not "
                       "a track the level can end on");
    // The file is written although the hint path is no track: a doubtful hint lowers the message
    // to a warning but does not block the save.
    EXPECT_EQ(status()->shownLevel(), LogLevel::Warning);
}

TEST_F(SafeSave, ARecordTheGameWouldRefuseKeepsTheOldFileAndSaysWhyOnScreen) {
    // Taken once before the loop. Each case saves the same level again, so the text on disk must
    // equal this one both before and after the refused save.
    const std::string good = SaveGoodLevel();
    struct Case {
        const char* what;
        // Runs after the editor is reopened and the good level saved, so it changes the board of
        // the current case and not one from an earlier scene.
        std::function<void()> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"a marker outside the board",
         [this] {
             // Sets the position directly, because a tap is brought back onto the board. Row 4 is
             // the first one outside a 4x4 board, whose rows are 0 to 3.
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
        // The good save has just logged SAVED. Without clearing, the check that the refused save
        // does not log it would fail.
        log.Clear();
        board->SaveLevel();
        EXPECT_EQ(Read(SavedFile()), good);
        // SaveGoodLevel had filled this path, so an empty one shows that a refused save also
        // resets it.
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

TEST_F(SafeSave, ABoardTheGameCannotWinIsNotWrittenAndTheScreenSaysWhy) {
    struct Case {
        const char* what;
        // Builds the board after the good save, through the fixture's board pointer as it stands
        // at the time of the call.
        std::function<void()> build;
        const char* reason;
        bool star = false;  // saved to the Star place, where no file is yet
    };
    const Case cases[] = {
        // Two markers by hand make a hint path of two points, without any start to walk from.
        {"no start tile, two hand markers",
         [this] {
             NewBoard(4);
             Place(1, 0, NormalLeftRight);
             Place(3, 0, GoalLeft);
             board->AddHint();
             Select(0, 0);
             board->AddHint();
         },
         "the board has no start tile"},
        {"no goal tile",
         [this] {
             NewBoard(4);
             Place(0, 0, StartRight);
             Place(1, 0, NormalLeftRight);
             board->AddHint();
             Select(0, 0);
             board->AddHint();
         },
         "the board has no goal tile"},
        {"the solved board, not scrambled",
         [this] {
             // Scramble is left out on purpose: the tiles still form the finished track, so there
             // would be nothing to play.
             StraightRun();
             board->GenerateHintPath();
         },
         "the board is already solved, scramble it by dragging tiles"},
        {"no move list completes a track",
         [this] {
             // The hint path is generated while the run is still whole. After the blank cuts it at
             // (1, 0), generation would fail and the save would stop at the missing hints instead
             // of the missing solution.
             StraightRun();
             board->GenerateHintPath();
             Place(1, 0, FixedBlank);
         },
         "the level has no solution from its scrambled arrangement"},
        {"a Star board that can complete no track",
         [this] {
             // The gap between start and goal needs two left-right tiles, but one of the two
             // placed there runs up and down. The hints are set by hand because no path can be
             // generated through unconnected tiles.
             NewBoard(4, Level::LevelMode::Star);
             Place(0, 0, StartRight);
             Place(1, 0, NormalUpDown);
             Place(2, 0, NormalLeftRight);
             Place(3, 0, GoalLeft);
             board->AddStar();
             Select(0, 0);
             board->AddHint();
             Select(3, 0);
             board->AddHint();
         },
         "the level has no solution from its scrambled arrangement", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        const std::string good = SaveGoodLevel();
        c.build();
        log.Clear();
        board->SaveLevel();
        // The Classic record is compared in the Star case too: a refused save in one mode must not
        // touch the file of the other.
        EXPECT_EQ(Read(SavedFile()), good);
        EXPECT_TRUE(board->lastSavedFile.empty());
        EXPECT_FALSE(log.Contains("SAVED"));
        // Not even the folder may appear, so the board has to be judged before any directory is
        // made for the file.
        EXPECT_FALSE(fs::exists(UserLevels() / "Star"));
        // For the first case this gives "Classic/World_0/Level_0.json not written: the board has
        // no start tile; the old file is kept". The Star case drops the last part, since no file
        // exists there to keep.
        EXPECT_EQ(Shown(), fmt::format("{}/World_0/Level_0.json not written: {}{}", c.star ? "Star" : "Classic", c.reason,
                                       c.star ? "" : "; the old file is kept"));
        EXPECT_EQ(status()->shownLevel(), LogLevel::Error);
        EXPECT_EQ(OnScreen(), Shown());
        // And a dialog says it, with the way back to the board.
        clock.Advance(0.6);
        // The cast gives null both when no dialog is open and when another kind is, and the next
        // check stops the test in either case.
        auto* dialog = dynamic_cast<OkDialog*>(DialogController::instance->current.get());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->title->text(), "NOT SAVED");
        std::string sentence = c.reason;
        // The dialog shows the reason as a sentence, so 't' becomes 'T'. The arithmetic needs a
        // lowercase ASCII letter in front, which the reasons in this table have.
        sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
        EXPECT_EQ(dialog->message->text(), sentence + (c.star ? "." : ".\nThe old file is kept."));
        GameObject* keep = dialog->gameObject()->FindInDescendants("Ok");
        ASSERT_NE(keep, nullptr);
        EXPECT_EQ(keep->FindChild("Label")->GetComponent<Text>()->text(), "keep editing");
        FocusNavigator::Press(keep);
        clock.Advance(0.6);
        EXPECT_FALSE(DialogController::instance->IsDialogShowing());
        // Closing the dialog must not count as saving: the refused edits are still marked as
        // unsaved.
        EXPECT_TRUE(board->HasUnsavedChanges());
    }
}

TEST_F(SafeSave, AfterARefusalEditingGoesOnAndTheMendedBoardIsWritten) {
    // The run lacks its start at (0, 0). The two hand-set markers get the save past the check for
    // hints, so the missing tile is the reason reported.
    NewBoard(4);
    Place(1, 0, NormalLeftRight);
    Place(2, 0, NormalLeftRight);
    Place(3, 0, GoalLeft);
    board->AddHint();
    Select(0, 0);
    board->AddHint();
    board->SaveLevel();
    ASSERT_FALSE(fs::exists(SavedFile()));
    // Without a file on disk nothing is said to be kept.
    EXPECT_EQ(Shown(), "Classic/World_0/Level_0.json not written: the board has no start tile");
    clock.Advance(0.6);
    auto* dialog = dynamic_cast<OkDialog*>(DialogController::instance->current.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->message->text(), "The board has no start tile.");
    dialog->OnOkClick();
    clock.Advance(0.6);

    // The start fills the empty cell and joins the four tiles, which lets the path be generated.
    // The later verdict has no complaint about the hint path, so the markers set by hand no longer
    // count.
    Place(0, 0, StartRight);
    board->GenerateHintPath();
    Scramble();
    board->SaveLevel();
    EXPECT_EQ(board->lastSavedFile, SavedFile());
    EXPECT_EQ(Shown(), "SAVED\nSolver: optimal solution 1 moves; the target move 1 can be reached");
    EXPECT_EQ(status()->shownLevel(), LogLevel::Info);
    EXPECT_FALSE(board->HasUnsavedChanges());
}

TEST_F(SafeSave, AHintPathGeneratedAfterAnErrorReplacesItOnScreen) {
    // No hint path exists yet, so this save fails and leaves an error on the message line for the
    // next step to replace.
    StraightRun();
    board->SaveLevel();
    ASSERT_EQ(Shown(), "You need to generate hints");
    board->GenerateHintPath();
    EXPECT_EQ(Shown(), "hint path generated through 4 tiles; scramble the board by dragging tiles");
    EXPECT_EQ(status()->shownLevel(), LogLevel::Info);
}

TEST_F(SafeSave, ANegativeTargetTypedIntoTheFieldIsRefusedOnScreen) {
    StraightRun();
    // An accepted value comes first, so the test can see that the refused -4 leaves both the
    // stored target and the field's text at 5.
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
             // Erasing the second tile leaves a gap between the start and the rest of the run,
             // while the start itself is still there, so the message differs from the case before.
             Place(1, 0, Eraser);
             board->GenerateHintPath();
         },
         "Can not generate hint path because tiles are not connected"},
        {"test play before a save", [this] { controller->TestPlay(); }, "save the level before test play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reopening the editor for each case keeps an earlier error from being taken for the new
        // one.
        Open();
        c.act();
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(OnScreen(), c.shown);
        EXPECT_EQ(status()->shownLevel(), LogLevel::Error);
    }
}

TEST_F(SafeSave, TestPlayRefusesWhenTheGameWouldOpenAnotherFileThanTheSavedOne) {
    // An empty scene under the game's index gives a wrongly started test play somewhere to go, so
    // it would show as a changed scene index.
    engine.RegisterScene(3, "Game", [](Engine&) {});
    (void)SaveGoodLevel();
    // The saved file gone, the game would fall back to the shipped level of the same place.
    fs::remove(SavedFile());
    controller->TestPlay();
    // A scene change may take effect only in the next frame, so one frame passes before the index
    // is read.
    clock.Step();
    EXPECT_EQ(engine.activeSceneIndex(), content::kEditorScene);
    EXPECT_NE(Shown().find("not the saved"), std::string::npos) << Shown();
}

}  // namespace
}  // namespace editortest
