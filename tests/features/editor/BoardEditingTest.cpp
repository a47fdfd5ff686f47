// Editor board and tile editing: the add-or-load guard, palette choices, stars, loading, fields,
// stored keys, moves and the shortcuts.
#include "features/play/LevelLookup.h"
#include "EditorFixture.h"

#include "support/BoardText.h"

#include <functional>

namespace editortest {
namespace {

using Mode = Level::LevelMode;
using Type = TileDefs::Type;

// The inherited SetUp loads the editor scene and runs its first frame before the body of a test
// starts, so board and controller are already set there. Tests build their own board from that
// state with NewBoard, LoadLevel or the controller's fields.
class BoardEditing : public EditorFixture {};

// One row of the guard table. The operation takes the board as an argument because the table is
// filled with captureless lambdas, and the loop passes in the fixture's board.
struct GuardCase {
    const char* name;
    std::function<void(BoardEditor&)> operation;
};

TEST_F(BoardEditing, GuardedOperationsBeforeAnyAddOrLoadLogTheErrorAndChangeNothing) {
    const GuardCase cases[] = {
        {"tile palette", [](BoardEditor& b) { b.OpenListTileScreen(); }},
        {"hint panel", [](BoardEditor& b) { b.OpenListHintScreen(); }},
        {"star", [](BoardEditor& b) { b.AddStar(); }},
        {"hint path", [](BoardEditor& b) { b.GenerateHintPath(); }},
        {"save", [](BoardEditor& b) { b.SaveLevel(); }},
    };
    // The rows share one board that has had no add or load. An operation that got past the guard
    // and left a level, a hint or an open screen behind would therefore fail its own row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        c.operation(*board);
        // Count takes the message at any level and demands exactly one line, while the Contains
        // check below pins the level to Error. Together they rule out a repeated message and one
        // logged at the wrong level.
        EXPECT_EQ(log.Count("You need to add or load level first"), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "You need to add or load level first"));
        EXPECT_FALSE(board->listTilesScreen->activeSelf());
        EXPECT_FALSE(board->listHintsScreen->activeSelf());
        EXPECT_EQ(board->level, nullptr);
        EXPECT_TRUE(board->hints.empty());
    }
    // The same two palettes must open once a level has been added. The log is cleared after the
    // add, so the last check covers just the opening and closing.
    board->AddLevel();
    log.Clear();
    board->OpenListTileScreen();
    EXPECT_TRUE(board->listTilesScreen->activeSelf());
    board->CloseListTileScreen();
    EXPECT_FALSE(board->listTilesScreen->activeSelf());
    board->OpenListHintScreen();
    EXPECT_TRUE(board->listHintsScreen->activeSelf());
    board->CloseListHintScreen();
    EXPECT_FALSE(board->listHintsScreen->activeSelf());
    EXPECT_FALSE(log.Contains("You need to add or load level first"));
}

TEST_F(BoardEditing, AddingLaysOutAnEmptyBoardOfTheTypedSizeAndMode) {
    NewBoard(5, Mode::Star);
    ASSERT_NE(board->level, nullptr);
    EXPECT_EQ(board->size, 5);
    EXPECT_EQ(board->level->size, 5);
    EXPECT_EQ(board->level->mode, Mode::Star);
    EXPECT_TRUE(board->level->maps.empty());
    // For a board of 5 the side of 900 canvas units gives cells 180 units wide.
    EXPECT_FLOAT_EQ(board->tileWidth, kBoardSide / 5);
    EXPECT_EQ(board->backsRegion->ChildCount(), 25);
    EXPECT_EQ(board->selectedPosition, (GridPos{0, 0}));
    EXPECT_TRUE(board->addLevel);
    // Star mode: the star button shows and the target-move field hides; Classic the reverse.
    EXPECT_TRUE(board->buttonAddStar->activeSelf());
    EXPECT_FALSE(board->targetMoveInput->activeSelf());
    NewBoard(4, Mode::Classic);
    EXPECT_FALSE(board->buttonAddStar->activeSelf());
    EXPECT_TRUE(board->targetMoveInput->activeSelf());
    // The 25 backs of the first board must be gone, not just joined by 16 new ones. NewBoard steps
    // a frame after the add, which gives removed children time to leave the region.
    EXPECT_EQ(board->backsRegion->ChildCount(), 16);
}

TEST_F(BoardEditing, APressOnTheBoardSelectsTheCellUnderItAndRefreshesTheCaptions) {
    NewBoard(4);
    Place(2, 1, NormalUpDown);
    // Tap takes canvas units with y pointing up. On a board of 4 a cell is 225 wide, so the centre
    // of (2, 1) is x = -450 + 2.5 * 225 = 112.5 and y = -400 + 1.5 * 225 = -62.5.
    Tap(CellPoint(2, 1));
    EXPECT_EQ(board->selectedPosition, (GridPos{2, 1}));
    EXPECT_EQ(board->selectedTile->localPosition(), board->GetLocalPosition({2, 1}));
    EXPECT_EQ(board->addTileText->text(), "edit tile");
    // Place had already selected (2, 1), so this tap is the one that has to move the selection.
    // The cell is empty, which turns the caption from edit back to add.
    Tap(CellPoint(3, 3));
    EXPECT_EQ(board->selectedPosition, (GridPos{3, 3}));
    EXPECT_EQ(board->addTileText->text(), "add tile");
    EXPECT_EQ(board->addStarText->text(), "add star");
}

TEST_F(BoardEditing, StartAndGoalAreUniqueButMayBeReplacedInTheirOwnCell) {
    struct Case {
        int first, second;
        const char* error;
        // A pointer to member names the handle that holds the role, so one loop body checks both
        // the start and the goal.
        engine::Handle<Tile> BoardEditor::*role;
        TileDefs::Path secondPath;
    };
    const Case cases[] = {
        {StartRight, StartUp, "Start tile already exists", &BoardEditor::startTile, TileDefs::Path::Up},
        {GoalLeft, GoalDown, "Goal tile already exists", &BoardEditor::goalTile, TileDefs::Path::Down}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // A fresh board for each row keeps the start tile of the first row out of the goal row.
        NewBoard(4);
        Place(0, 0, c.first);
        Tile* first = TileAt(0, 0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ((board->*c.role).get(), first);
        log.Clear();
        Place(0, 0, c.second);
        EXPECT_FALSE(log.Contains(c.error));
        // The same pointer means the tile was rewritten in place rather than destroyed and
        // rebuilt. The role handle relies on that, since it must still refer to this tile
        // afterwards.
        EXPECT_EQ(TileAt(0, 0), first);
        EXPECT_EQ(first->p->paths, std::vector<TileDefs::Path>{c.secondPath});
        EXPECT_EQ((board->*c.role).get(), first);
        // The role is now taken by the tile at (0, 0), so the same kind of tile in another cell is
        // refused. One error is logged, the cell stays empty and the role does not move.
        Place(1, 0, c.first);
        EXPECT_EQ(log.Count(c.error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        EXPECT_EQ(TileAt(1, 0), nullptr);
        EXPECT_EQ((board->*c.role).get(), first);
    }
}

TEST_F(BoardEditing, PaletteChoiceReplacesTheDescriptionAndKeepsTheStar) {
    NewBoard(4, Mode::Star);
    Place(1, 1, NormalUpDown);
    board->AddStar();
    Tile* t = TileAt(1, 1);
    ASSERT_NE(t, nullptr);
    GameObject* star = t->star.get();
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(board->addStarText->text(), "del star");
    Place(1, 1, NormalDownRight);
    EXPECT_EQ(TileAt(1, 1), t);
    EXPECT_EQ(t->p->type, Type::Normal);
    EXPECT_EQ(t->p->paths, (std::vector<TileDefs::Path>{TileDefs::Path::Down, TileDefs::Path::Right}));
    EXPECT_TRUE(t->p->hasStar);
    // The star object is compared by address: the new description must carry the star flag over
    // and leave the existing star object in place, not create a second one.
    EXPECT_EQ(t->star.get(), star);
    EXPECT_EQ(board->addTileText->text(), "edit tile");
    // Replacing the start by a track tile frees the start role.
    Place(0, 0, StartRight);
    Place(0, 0, FixedLeftRight);
    // If the handle still held the old tile, the StartUp placed at (2, 2) below would be refused
    // as a second start.
    EXPECT_FALSE(board->startTile);
    Place(2, 2, StartUp);
    EXPECT_EQ(board->startTile.get(), TileAt(2, 2));
}

TEST_F(BoardEditing, ErasingRemovesTheTileAndItsRoleAndLeavesAnEmptyCellAlone) {
    NewBoard(4);
    Place(0, 0, StartRight);
    Place(3, 0, GoalLeft);
    // A separate handle follows the tile object itself, apart from the board's own bookkeeping.
    // The cell and the role are empty at once, and this handle is checked after a frame, when the
    // destruction has been carried out.
    const Handle<Tile> start(TileAt(0, 0));
    Place(0, 0, Eraser);
    EXPECT_EQ(TileAt(0, 0), nullptr);
    EXPECT_FALSE(board->startTile);
    EXPECT_EQ(board->addTileText->text(), "add tile");
    clock.Step();
    EXPECT_FALSE(start);
    Select(3, 0);
    // D stands for palette cell 0, the eraser, so the goal is erased through the keyboard while
    // the start above went through the palette.
    Key(KeyCode::D);
    EXPECT_EQ(TileAt(3, 0), nullptr);
    EXPECT_FALSE(board->goalTile);
    log.Clear();
    // The cell never held a tile, so erasing it must be silent as well as harmless.
    Place(2, 2, Eraser);
    EXPECT_EQ(TileAt(2, 2), nullptr);
    EXPECT_TRUE(log.Lines().empty());
    // With the start gone a new one may go anywhere.
    Place(1, 1, StartUp);
    EXPECT_EQ(board->startTile.get(), TileAt(1, 1));
}

TEST_F(BoardEditing, StarsToggleOnTrackTilesUpToThree) {
    NewBoard(4, Mode::Star);
    // Four track tiles are one more than the star limit, so the last one can be refused.
    for (int x = 0; x < 4; ++x) Place(x, 1, NormalLeftRight);
    Place(0, 2, FixedBlank);
    for (int x = 0; x < 3; ++x) {
        Select(x, 1);
        board->AddStar();
    }
    EXPECT_EQ(board->GetNumStarAdded(), 3);
    log.Clear();
    Select(3, 1);
    board->AddStar();
    EXPECT_EQ(log.Count("The maximum number of star is 3"), 1);
    // The refusal must leave the tile's flag alone too, or the description would claim a star that
    // the board does not count.
    EXPECT_FALSE(TileAt(3, 1)->p->hasStar);
    EXPECT_EQ(board->addStarText->text(), "add star");
    // Off again, then the fourth tile may take one.
    Select(0, 1);
    // AddStar is a toggle: on a tile with a star it takes the star off. The count drops from 3 to
    // 2, which makes room for the tile at (3, 1).
    board->AddStar();
    EXPECT_FALSE(TileAt(0, 1)->p->hasStar);
    EXPECT_FALSE(TileAt(0, 1)->star);
    Select(3, 1);
    board->AddStar();
    EXPECT_TRUE(TileAt(3, 1)->p->hasStar);
    EXPECT_TRUE(TileAt(3, 1)->star);
    // No track, or no tile: nothing happens and nothing is logged.
    log.Clear();
    Select(0, 2);
    board->AddStar();
    Select(2, 3);
    board->AddStar();
    // FixedBlank is a tile with no paths, and (2, 3) holds no tile at all. Both cases return
    // quietly, and the count stays at 3.
    EXPECT_FALSE(TileAt(0, 2)->p->hasStar);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(board->GetNumStarAdded(), 3);
}

TEST_F(BoardEditing, LoadingALevelWithFourStarsShowsThreeAndClearsTheFourthInTheRecord) {
    // The strings list the top row first, so the last one is row 0 with the start at (0, 0) and
    // the goal at (3, 0). A trailing asterisk marks a star, four in all, and the 5 is the target
    // move.
    Level record = LevelFromText(Mode::Star, 5,
                                 {"N-* N-* .. ..",
                                  "N|* .. .. N|*",
                                  ".. .. .. ..",
                                  "S> N- N- G<"},
                                 {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    board->LoadLevel(record);
    clock.Step();
    EXPECT_TRUE(board->loadLevel);
    EXPECT_FALSE(board->addLevel);
    EXPECT_EQ(board->numStarLoaded, 3);
    EXPECT_EQ(board->GetNumStarAdded(), 3);
    // Cell order is rows from the bottom: (0,2), (3,2), (0,3) get stars, (1,3) loses its flag.
    EXPECT_TRUE(board->level->maps[8].hasStar);
    // The index into maps is y * size + x, so (3, 2) on this board of 4 is 2 * 4 + 3 = 11, and the
    // refused star at (1, 3) is 3 * 4 + 1 = 13.
    EXPECT_TRUE(board->level->maps[11].hasStar);
    EXPECT_TRUE(board->level->maps[12].hasStar);
    EXPECT_FALSE(board->level->maps[13].hasStar);
    EXPECT_FALSE(TileAt(1, 3)->star);
    // The tiles use the record's own descriptions; the start and goal are found.
    EXPECT_EQ(TileAt(1, 0)->p, &board->level->maps[1]);
    EXPECT_EQ(board->startTile.get(), TileAt(0, 0));
    EXPECT_EQ(board->goalTile.get(), TileAt(3, 0));
    EXPECT_EQ(OverlayCells(), (std::vector<GridPos>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    EXPECT_TRUE(board->hintShowing);
    EXPECT_TRUE(board->hintRegion->activeSelf());
    EXPECT_EQ(TargetField(), "5");
    // Showing a stored path does not count as generating one. This flag is what lets later drags
    // raise the target move.
    EXPECT_FALSE(board->hintGenerated);
}

TEST_F(BoardEditing, AShortRecordLeavesTheMissingCellsEmpty) {
    Level record = LevelFromText(Mode::Classic, 0, {".. ..", "S> G<"}, {});
    // The text gives 2 * 2 = 4 descriptions, but a size of 3 asks for 9 cells. Loading has to stop
    // reading after index 3 and leave the other five cells without tiles, so the start and the
    // goal are the two tiles that remain.
    record.size = 3;
    board->LoadLevel(record);
    clock.Step();
    EXPECT_EQ(board->tiles.size(), 2u);
    EXPECT_TRUE(Overlays().empty());
}

TEST_F(BoardEditing, FieldsEmptyALoneMinusAndABoardSizeOfZeroAndKeepThePreviousValue) {
    struct Case {
        const char* name;
        Handle<InputField> LevelEditorController::*field;
        int LevelEditorController::*value;
        const char* typed;
        const char* shown;  // the field's text afterwards
        int expected;
    };
    // The rows run in order on the same controller and build on each other. The size rows for 0
    // and a lone minus expect 6 because the first row stored 6.
    const Case cases[] = {
        {"size 6", &LevelEditorController::boardsizeInput, &LevelEditorController::boardSize, "6", "6", 6},
        {"size 0", &LevelEditorController::boardsizeInput, &LevelEditorController::boardSize, "0", "", 6},
        {"size -", &LevelEditorController::boardsizeInput, &LevelEditorController::boardSize, "-", "", 6},
        {"world 2", &LevelEditorController::worldInput, &LevelEditorController::worldIndex, "2", "2", 2},
        {"world -", &LevelEditorController::worldInput, &LevelEditorController::worldIndex, "-", "", 2},
        {"world 0", &LevelEditorController::worldInput, &LevelEditorController::worldIndex, "0", "0", 0},
        {"level 7", &LevelEditorController::levelInput, &LevelEditorController::levelIndex, "7", "7", 7},
        {"level -", &LevelEditorController::levelInput, &LevelEditorController::levelIndex, "-", "", 7},
        {"target 9", &LevelEditorController::targetMoveInput, &LevelEditorController::targetMove, "9", "9", 9},
        {"target -", &LevelEditorController::targetMoveInput, &LevelEditorController::targetMove, "-", "", 9},
        // The game refuses a negative target: the field goes back to the last good one.
        {"target -3", &LevelEditorController::targetMoveInput, &LevelEditorController::targetMove, "-3", "9", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputField* field = (controller->*c.field).get();
        // Setting the text runs the field's own handling at once, so the corrected text and the
        // stored value can be read straight after it. Zero is emptied in the size field but
        // accepted in the world field.
        field->SetText(c.typed);
        EXPECT_EQ(field->text(), c.shown);
        EXPECT_EQ(controller->*c.value, c.expected);
    }
    // A board of 6 from the last accepted size, not 0.
    board->AddLevel();
    EXPECT_EQ(board->size, 6);
}

TEST_F(BoardEditing, TheLoadCaptionFollowsTheRecordAtTheChosenPlace) {
    controller->worldInput->SetText("1");
    controller->levelInput->SetText("2");
    EXPECT_EQ(controller->loadLevelText->text(), "load");
    ASSERT_TRUE(controller->level.has_value());
    controller->worldInput->SetText("9");
    EXPECT_EQ(controller->loadLevelText->text(), "add");
    // The record found for world 1 must not outlive the change of world, so the optional is
    // emptied along with the caption.
    EXPECT_FALSE(controller->level.has_value());
    // A missing record is the ordinary "add" case, not an error.
    EXPECT_FALSE(log.Contains(LogLevel::Error, "World_9"));
}

TEST_F(BoardEditing, TheLoadButtonAddsOrLoadsAndStoresTheInputs) {
    controller->worldInput->SetText("9");
    controller->levelInput->SetText("3");
    controller->boardsizeInput->SetText("5");
    // World 9 has no record, so the button takes the add path and uses the typed size of 5.
    controller->OnLoadClick();
    EXPECT_TRUE(board->addLevel);
    EXPECT_EQ(board->size, 5);
    // The default of -1 is none of the expected values, so a key that was never written fails the
    // check.
    EXPECT_EQ(PlayerPrefs::GetInt("level_editor_world_index", -1), 9);
    EXPECT_EQ(PlayerPrefs::GetInt("level_editor_level_index", -1), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("level_editor_board_size", -1), 5);

    controller->worldInput->SetText("0");
    controller->levelInput->SetText("0");
    controller->OnLoadClick();
    clock.Step();
    EXPECT_TRUE(board->loadLevel);
    ASSERT_TRUE(controller->level.has_value());
    // When a record is loaded, the board takes its size from the record and not from the size
    // field.
    EXPECT_EQ(board->size, controller->level->size);
    EXPECT_FALSE(board->tiles.empty());
    controller->modeDropdown->SetValue(1);
    // The mode is stored by the dropdown's change itself, with no further press of the load
    // button.
    EXPECT_EQ(PlayerPrefs::GetInt("level_editor_level_mode", -1), 1);
    EXPECT_EQ(controller->levelmode, Mode::Star);
}

// This is a plain test because the preferences must be written before the scene is loaded, and the
// fixture's SetUp would already have loaded it.
TEST(EditorInputs, TheSceneStartsFromTheStoredInputs) {
    // Locals are destroyed in reverse order, so declaring the folder first keeps it alive until
    // the engine that was given its path is gone.
    TempDir data;
    Engine engine;
    ManualClock clock(engine);
    PlayerPrefs::UseInMemory();
    engine.Service<AssetLoader>().Configure(AssetLoader::LocateAssetDirectory(), data.path(), LevelLookup::UserRecords());
    PlayerPrefs::SetInt("level_editor_world_index", 2);
    PlayerPrefs::SetInt("level_editor_level_index", 11);
    PlayerPrefs::SetInt("level_editor_board_size", 6);
    PlayerPrefs::SetInt("level_editor_level_mode", 1);
    content::RegisterEditorScene(engine);
    engine.LoadSceneImmediate(content::kEditorScene);
    clock.Step();
    auto* c = LevelEditorController::instance.get();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->worldInput->text(), "2");
    EXPECT_EQ(c->levelInput->text(), "11");
    EXPECT_EQ(c->boardsizeInput->text(), "6");
    EXPECT_EQ(c->targetMoveInput->text(), "0");
    EXPECT_EQ(c->modeDropdown->value(), 1);
    EXPECT_EQ(c->worldIndex, 2);
    EXPECT_EQ(c->levelIndex, 11);
    EXPECT_EQ(c->boardSize, 6);
    EXPECT_EQ(c->levelmode, Mode::Star);
    EXPECT_EQ(c->loadLevelText->text(), "load");
}

TEST_F(BoardEditing, DragsRaiseTheTargetMoveOnlyAfterAHintPathWasGenerated) {
    StraightRun();
    Place(1, 1, NormalUpDown);
    // The helper presses the cell's centre, moves 12 units to begin the drag and then 0.4 * 225 =
    // 90 units more, which is enough to commit. The tile ends at (1, 2), and the target stays 0
    // because no path has been generated yet.
    Drag(1, 1, {0, 1});
    EXPECT_EQ(TileAt(1, 2) != nullptr, true);
    EXPECT_EQ(TileAt(1, 1), nullptr);
    EXPECT_EQ(TargetField(), "0");
    board->GenerateHintPath();
    ASSERT_TRUE(board->hintGenerated);
    Drag(1, 2, {1, 0});
    EXPECT_NE(TileAt(2, 2), nullptr);
    EXPECT_EQ(TargetField(), "1");
    EXPECT_EQ(controller->targetMove, 1);
    // Pulling a straight out of the track itself counts in the same way as moving a loose tile,
    // taking the target from 1 to 2.
    Drag(2, 0, {0, 1});
    EXPECT_EQ(TileAt(2, 0), nullptr);
    EXPECT_EQ(TargetField(), "2");
    // Blocked (occupied target, board edge) and unmovable tiles give no move.
    Drag(1, 0, {-1, 0});
    // The cell above the start is empty, so it is the kind of tile and not a blocked target that
    // stops this drag.
    Drag(0, 0, {0, 1});
    EXPECT_EQ(TargetField(), "2");
    EXPECT_NE(TileAt(1, 0), nullptr);
    // A further add keeps the generation flag: the target counts on after an add as well.
    board->AddLevel();
    EXPECT_TRUE(board->hintGenerated);
}

TEST_F(BoardEditing, ADragHidesTheHintsAndTheMoveRuleIsTheEditors) {
    StraightRun();
    board->GenerateHintPath();
    EXPECT_TRUE(board->hintShowing);
    Place(1, 1, NormalUpDown);
    Tile* t = TileAt(1, 1);
    // CanMove takes the step in cells, so this asks about (1, 2), which is free.
    EXPECT_TRUE(board->CanMove(*t, {0, 1, 0}));
    EXPECT_FALSE(board->CanMove(*t, {0, -1, 0}));  // the straight at (1, 0)
    // The top left corner of a board of 4 has no neighbour above, where y would be 4, or to the
    // left, where x would be -1.
    Select(0, 3);
    board->OnTileSelected(NormalUpDown);
    EXPECT_FALSE(board->CanMove(*TileAt(0, 3), {0, 1, 0}));   // off the board
    EXPECT_FALSE(board->CanMove(*TileAt(0, 3), {-1, 0, 0}));
    Drag(1, 1, {0, 1});
    EXPECT_FALSE(board->hintShowing);
    EXPECT_FALSE(board->hintRegion->activeSelf());
}

TEST_F(BoardEditing, SpaceAndDPickPaletteCellsEighteenAndZero) {
    NewBoard(4);
    Select(2, 2);
    Key(KeyCode::Space);
    ASSERT_NE(TileAt(2, 2), nullptr);
    EXPECT_EQ(TileAt(2, 2)->p->type, Type::Fixed);
    // Cell 18 is FixedBlank, so Space must give a fixed tile with an empty path list. D then picks
    // cell 0, the eraser, on the same cell.
    EXPECT_TRUE(TileAt(2, 2)->p->paths.empty());
    Key(KeyCode::D);
    EXPECT_EQ(TileAt(2, 2), nullptr);
}

TEST_F(BoardEditing, HAndRAddAndRemoveAHintMarkerOnTheSelectedCell) {
    NewBoard(4);
    Select(1, 2);
    // The hints are hidden first so that hintShowing being true further down is the work of the H
    // key.
    board->HideHint();
    Key(KeyCode::H);
    ASSERT_EQ(Overlays().size(), 1u);
    EXPECT_EQ(Overlays()[0]->gameObject()->name(), "TileHint2");
    EXPECT_EQ(Overlays()[0]->position, (GridPos{1, 2}));
    EXPECT_TRUE(Overlays()[0]->paths.empty());
    EXPECT_TRUE(board->hintShowing);
    Key(KeyCode::H);
    // A second press on a marked cell must not stack another marker there.
    EXPECT_EQ(Overlays().size(), 1u);
    Key(KeyCode::R);
    EXPECT_TRUE(Overlays().empty());
    // The overlay object and the entry in hints must go together, or the stored path would still
    // name a cell that shows no marker.
    EXPECT_TRUE(board->hints.empty());
}

TEST_F(BoardEditing, KeysTypedIntoAFieldAreNotShortcuts) {
    NewBoard(4);
    Place(2, 2, NormalUpDown);
    Select(2, 2);
    Tap({-175, 740});  // the world field
    // The tap at y = 740 lies above the board, whose top edge is at -400 + 900 = 500, so (2, 2)
    // stays selected. Without the focus check D would erase the tile there.
    ASSERT_TRUE(controller->worldInput->isFocused());
    Key(KeyCode::D);
    EXPECT_NE(TileAt(2, 2), nullptr);
}

TEST_F(BoardEditing, TheRightButtonOpensThePaletteATenthOfASecondLater) {
    NewBoard(4);
    Pointer(RawPointerEvent::Kind::Down, CellPoint(3, 1), 1);
    EXPECT_EQ(board->selectedPosition, (GridPos{3, 1}));
    // The press selects the cell at once, while the palette waits. The button is already up again
    // when the delay runs out, and the palette must open all the same.
    EXPECT_FALSE(board->listTilesScreen->activeSelf());
    Pointer(RawPointerEvent::Kind::Up, CellPoint(3, 1), 1);
    clock.Advance(0.1);
    EXPECT_TRUE(board->listTilesScreen->activeSelf());
    // A palette cell picked with the pointer lands on the selected cell and closes the palette.
    const auto* cell = board->gridTiles->Child(NormalLeftRight)->GetComponent<RectTransform>();
    const Vec3 world = cell->gameObject()->position();
    // Tap expects canvas units, and one world unit is 100 of them, so the cell's world position is
    // scaled up before the tap.
    Tap({world.x * 100, world.y * 100});
    EXPECT_FALSE(board->listTilesScreen->activeSelf());
    ASSERT_NE(TileAt(3, 1), nullptr);
    EXPECT_EQ(TileAt(3, 1)->p->paths, (std::vector<TileDefs::Path>{TileDefs::Path::Left, TileDefs::Path::Right}));
}

}  // namespace
}  // namespace editortest
