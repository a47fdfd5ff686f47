// Hint path generation, hint markers, the save verdicts, the written record, the save folder rule,
// the solver report and test play.
#include "EditorFixture.h"

#include "features/editor/LevelFiles.h"
#include "features/editor/SolutionReport.h"
#include "features/editor/TestPlaySession.h"
#include "services/playerdata/Prefs.h"
#include "support/BoardText.h"
#include "rules/LevelJson.h"
#include "rules/LevelCode.h"
#include "engine/platform/Clipboard.h"
#include "features/editor/EditorStatus.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace editortest {
namespace {

using Mode = Level::LevelMode;
using Type = TileDefs::Type;

// The return type turns a braced list into a vector, which EXPECT_EQ needs because a macro
// argument compared with a bare list would not compile.
std::vector<Vec3> Dirs(std::initializer_list<Vec3> v) { return v; }
constexpr Vec3 kLeft{-1, 0, 0}, kRight{1, 0, 0};

class HintPath : public EditorFixture {};

// The run lies in row 0, so x alone changes along it. The two ends have one direction each,
// towards their only neighbour, and the middle tiles have two, stored left before right; the
// comparison is between vectors, so that order counts.
TEST_F(HintPath, AStraightRunGivesOverlaysInWalkOrderWithTheirDirections) {
    StraightRun();
    board->GenerateHintPath();
    EXPECT_TRUE(board->hintGenerated);
    EXPECT_TRUE(board->hintShowing);
    const auto overlays = Overlays();
    // An ASSERT, since the lines below index up to overlays[3] and a shorter list would be read
    // past its end.
    ASSERT_EQ(overlays.size(), 4u);
    EXPECT_EQ(OverlayCells(), (std::vector<GridPos>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(overlays[0]->paths, Dirs({kRight}));
    EXPECT_EQ(overlays[1]->paths, Dirs({kLeft, kRight}));
    EXPECT_EQ(overlays[2]->paths, Dirs({kLeft, kRight}));
    EXPECT_EQ(overlays[3]->paths, Dirs({kLeft}));
    EXPECT_EQ(board->hints.size(), 4u);
    ASSERT_EQ(board->pathTiles.size(), 4u);
    // The walked tiles start and end with the very objects the board holds as start and goal,
    // compared by address.
    EXPECT_EQ(board->pathTiles.front().get(), board->startTile.get());
    EXPECT_EQ(board->pathTiles.back().get(), board->goalTile.get());
}

TEST_F(HintPath, GeneratingAgainGivesTheSameOverlaysAndDropsTheMarkers) {
    StraightRun();
    board->GenerateHintPath();
    Select(2, 3);
    // The marker goes to the selected cell (2,3), off the track, and makes five overlays out of
    // four. The next generation has to drop it from both the overlays and the hints map.
    board->AddHint();
    EXPECT_EQ(Overlays().size(), 5u);
    board->GenerateHintPath();
    EXPECT_EQ(OverlayCells(), (std::vector<GridPos>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(board->hints.count({2, 3}), 0u);
    // An object being destroyed can still be listed as a child, so the clock steps once before the
    // raw child count is compared.
    clock.Step();
    EXPECT_EQ(board->hintRegion->ChildCount(), 4);
}

TEST_F(HintPath, TheWalksThreeFailuresLogTheirErrorAndLeaveTheOverlays) {
    // Each edit is a cell and the palette entry placed there. Eraser empties the cell; the other
    // entries replace its tile.
    struct Case {
        const char* error;
        std::vector<std::pair<GridPos, int>> edits;
    };
    const Case cases[] = {
        {"Can not generate hint path because there is no start tile", {{{0, 0}, Eraser}}},
        {"Can not generate hint path because there is no goal tile", {{{3, 0}, Eraser}}},
        // The start's exit runs into an empty cell.
        {"Can not generate hint path because tiles are not connected", {{{1, 0}, Eraser}}},
        // Off the board.
        {"Can not generate hint path because tiles are not connected", {{{0, 0}, StartLeft}}},
        // The next tile has no path facing back; it still counts as walked.
        {"Can not generate hint path because tiles are not connected", {{{2, 0}, NormalUpDown}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        StraightRun();
        // A good path is generated before the edits, so the four overlays checked at the end must
        // have outlived the failed walk that follows.
        board->GenerateHintPath();
        for (const auto& [cell, palette] : c.edits) Place(cell.x, cell.y, palette);
        // Only the second generation may supply the messages: the exact count of 1 would otherwise
        // include lines from earlier steps, and three cases share the same text.
        log.Clear();
        board->GenerateHintPath();
        EXPECT_EQ(log.Count(c.error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        EXPECT_EQ(OverlayCells(), (std::vector<GridPos>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    }
    // These two lines see the last case only. There the walk takes the start, (1,0) and then
    // (2,0), whose up-down paths do not face back, so it stops with 3 tiles and (2,0) at the end.
    EXPECT_EQ(board->pathTiles.size(), 3u);
    EXPECT_EQ(board->pathTiles.back().get(), TileAt(2, 0));
}

// The fixed straight replaces the plain one at (1,0) and has the same left and right paths, so the
// walk still covers all four cells.
TEST_F(HintPath, TheTrackMayRunThroughFixedTiles) {
    StraightRun();
    Place(1, 0, FixedLeftRight);
    board->GenerateHintPath();
    EXPECT_EQ(OverlayCells().size(), 4u);
}

class Saving : public EditorFixture {
protected:
    // Returns a copy, so what a test holds does not follow later changes to the board's record.
    Level Saved() const { return *board->level; }
};

TEST_F(Saving, TheHintPathIsSavedInWalkOrderWithMarkersAfterTheGoal) {
    StraightRun();
    board->GenerateHintPath();
    // The scramble has to follow GenerateHintPath, because the walk needs the tiles still
    // connected. The saved path then comes from the overlays, which stay where they were when a
    // tile is dragged away.
    Scramble();
    // Typed after the scramble: a drag counts towards the target and raises the number in this
    // field.
    controller->targetMoveInput->SetText("3");
    Select(1, 2);
    board->AddHint();
    board->SaveLevel();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SAVED"));
    // The first four cells are the track from start to goal; the marker at (1,2) follows as the
    // fifth entry.
    EXPECT_EQ(board->level->hintPath, (std::vector<GridPos>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 2}}));
    EXPECT_EQ(board->level->targetMove, 3);
    EXPECT_EQ(board->level->size, 4);
    // A removed overlay leaves the others in order.
    Select(1, 0);
    // RemoveHint works on the selected cell, here (1,0), which is the second step of the track.
    // The save then writes four cells, closing the gap without sorting.
    board->RemoveHint();
    board->SaveLevel();
    EXPECT_EQ(board->level->hintPath, (std::vector<GridPos>{{0, 0}, {2, 0}, {3, 0}, {1, 2}}));
}

TEST_F(Saving, EveryEmptyCellIsStoredAsNoneAndTilesKeepTheRecordsDescriptions) {
    StraightRun();
    board->GenerateHintPath();
    board->SaveLevel();
    // A reference, not a copy: the star check at the end relies on seeing the record change
    // through it.
    const Level& l = *board->level;
    ASSERT_EQ(l.maps.size(), 16u);
    // Cells are stored row by row from y = 0, so (x, y) on this board is entry y * 4 + x. The run
    // fills entries 0 to 3, and entries 4 to 15 are the empty rows above it.
    for (int i = 4; i < 16; ++i) EXPECT_EQ(l.maps[static_cast<size_t>(i)], (TileP{Type::None, {}, false}));
    EXPECT_EQ(l.maps[0].type, Type::Start);
    EXPECT_EQ(l.maps[3].type, Type::Goal);
    // The tile points into the record's own vector after a save. Anything that reallocates or
    // replaces maps must therefore give the tiles new pointers.
    EXPECT_EQ(TileAt(2, 0)->p, &l.maps[2]);
    // A star toggled after the save changes the record at once.
    Select(1, 0);
    board->AddStar();
    EXPECT_TRUE(l.maps[1].hasStar);
}

// One row of the verdict table: the board's mode and star count, the text typed as target, and
// what the save must log and store.
struct VerdictCase {
    // Becomes the end of the test's name, so it has to be unique and made of characters the test
    // framework accepts there.
    const char* name;
    Mode mode;
    int stars;
    const char* target;
    LogLevel level;
    const char* message;
    // The record holds 42 before the save. A stored 42 means the save left the target alone, as in
    // the Star rows; a Classic save writes the typed number even when its verdict is an error.
    int storedTarget;
    // The solver's line: a warning where something asks for a look.
    LogLevel solver;
};

class SaveVerdict : public EditorFixture, public ::testing::WithParamInterface<VerdictCase> {};

// The path is generated on the connected run, then a tile is dragged off, then the target is
// typed, in that order for the reasons that hold in every saving test: the walk needs the run
// whole and the drag changes the field.
TEST_P(SaveVerdict, TheStarCountAndTargetGiveTheVerdictAfterTheRecordIsWritten) {
    const VerdictCase& c = GetParam();
    NewBoard(4, c.mode);
    Place(0, 0, StartRight);
    Place(1, 0, NormalLeftRight);
    Place(2, 0, NormalLeftRight);
    Place(3, 0, GoalLeft);
    for (int i = 0; i < c.stars; ++i) {
        // The first two stars go on the straights at (1,0) and (2,0). For the third this selects
        // the goal at (3,0), but the Place below moves the work to (0,1), so the star lands on a
        // new tile there.
        Select(i + 1, 0);
        if (i < 2) {
            board->AddStar();
        } else {
            Place(0, 1, NormalUpDown);
            board->AddStar();
        }
    }
    // A number that no row types, so it can be told from a target written by the save.
    board->level->targetMove = 42;
    board->GenerateHintPath();
    Scramble();
    controller->targetMoveInput->SetText(c.target);
    // Messages logged while the board was built must not satisfy the checks on the save.
    log.Clear();
    board->SaveLevel();
    EXPECT_TRUE(log.Contains(c.level, c.message)) << c.message;
    EXPECT_EQ(board->level->targetMove, c.storedTarget);
    EXPECT_EQ(board->level->maps.size(), 16u);
    EXPECT_EQ(board->level->hintPath.size(), 4u);
    // A missing target move is only a warning: the save still ends in "SAVED".
    EXPECT_EQ(log.Contains(LogLevel::Info, "SAVED"), c.level != LogLevel::Error);
    // The record reached its file whatever the verdict.
    EXPECT_TRUE(fs::exists(board->lastSavedFile));
    // The solver's line has its own level, apart from the verdict's: a star error can come with a
    // plain solver line, and a good save with a warning.
    EXPECT_TRUE(LogHas(log, c.solver, "Solver: "));
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, SaveVerdict,
    ::testing::Values(VerdictCase{"ClassicSaved", Mode::Classic, 0, "5", LogLevel::Info, "SAVED", 5, LogLevel::Info},
                      VerdictCase{"ClassicNoTarget", Mode::Classic, 0, "0", LogLevel::Warning,
                                  "You need to input the target move", 0, LogLevel::Warning},
                      VerdictCase{"ClassicWithStar", Mode::Classic, 1, "5", LogLevel::Error, "No need star in Classic mode", 5,
                                  LogLevel::Info},
                      VerdictCase{"StarTwo", Mode::Star, 2, "5", LogLevel::Error, "We need 3 stars in Star mode", 42,
                                  LogLevel::Info},
                      // The third star lies off every track: the level can be won, though not with all three.
                      VerdictCase{"StarThree", Mode::Star, 3, "5", LogLevel::Info, "SAVED", 42, LogLevel::Warning}),
    [](const auto& info) { return std::string(info.param.name); });

// Two ways to lack a path: no overlays at all, and a lone marker that belongs to no track. Both
// stop the save after the size and before the target, the hint path and the file.
TEST_F(Saving, WithoutAHintPathOnlyTheSizeIsWritten) {
    struct Case {
        const char* error;
        int markers;
    };
    for (const Case c : {Case{"You need to generate hints", 0}, Case{"Something wrong with hint path", 1}}) {
        SCOPED_TRACE(c.error);
        Level record = LevelFromText(Mode::Classic, 4, {"S> G<", ".. .."}, {});
        record.size = 3;  // a record whose stored size differs from its board
        board->LoadLevel(record);
        // The board is set to 2 by hand while its record says 3, so the 2 checked below can only
        // have been put there by the save.
        board->size = 2;
        for (int i = 0; i < c.markers; ++i) board->AddHint();
        controller->targetMoveInput->SetText("9");
        log.Clear();
        board->SaveLevel();
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        EXPECT_EQ(board->level->size, 2);
        // The target is still the 4 the record was loaded with, although the field says 9.
        EXPECT_EQ(board->level->targetMove, 4);
        EXPECT_TRUE(board->level->hintPath.empty());
        EXPECT_FALSE(log.Contains("SAVED"));
        EXPECT_TRUE(board->lastSavedFile.empty());
    }
}

TEST_F(Saving, TheRecordIsWrittenWhereTheGameLooksItUp) {
    StraightRun();
    controller->worldInput->SetText("1");
    controller->levelInput->SetText("7");
    board->GenerateHintPath();
    Scramble();
    controller->targetMoveInput->SetText("6");
    board->SaveLevel();
    // The mode names the first folder, and the world and level fields give the numbers: 1 and 7
    // lead to World_1 and Level_7.
    const fs::path file = UserLevels() / "Classic" / "World_1" / "Level_7.json";
    EXPECT_EQ(board->lastSavedFile, file);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // Checked both ways: the file holds exactly the formatter's text, and parsing that text gives
    // back an equal record.
    EXPECT_EQ(text.str(), LevelJson::Format(*board->level));
    EXPECT_EQ(LevelJson::Parse(text.str()), *board->level);
    // No temporary file is left beside it, and the lookup now finds the saved record first.
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) entries += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 1);
    // The test makes no lookup of its own after the save, so the controller's level and its "load"
    // caption were refreshed by the save.
    ASSERT_TRUE(controller->level.has_value());
    EXPECT_EQ(*controller->level, *board->level);
    EXPECT_EQ(controller->loadLevelText->text(), "load");
}

// The refusal comes before anything touches the disk: not even the root of the user's levels is
// created.
TEST_F(Saving, APlaceOutsideTheGamesWorldsIsNotWritten) {
    StraightRun();
    controller->worldInput->SetText("4");
    board->GenerateHintPath();
    board->SaveLevel();
    EXPECT_TRUE(board->lastSavedFile.empty());
    EXPECT_TRUE(LogHas(log, LogLevel::Error, "Classic/World_4/Level_0.json not written"));
    EXPECT_FALSE(fs::exists(UserLevels()));
}

TEST(LevelFolders, ASourceCheckoutGetsTheShippedTreeElseTheUserFolder) {
    TempDir root;
    const fs::path source = root / "src", user = root / "data" / "levels";
    fs::create_directories(source / "assets" / "levels");
    // The fields are the source folder, the assets folder the game reads, and the user's level
    // folder. SaveRoot takes the checkout's tree only when the first two belong together and that
    // tree can be written.
    LevelFolders f{source, source / "assets", user};
    EXPECT_TRUE(f.IsSourceCheckout());
    EXPECT_EQ(f.SaveRoot(), source / "assets" / "levels");
    // The game reads another assets folder (an installed copy): the checkout would not be seen.
    fs::create_directories(root / "installed");
    f.assetDir = root / "installed";
    EXPECT_EQ(f.SaveRoot(), user);
    // No checkout at all.
    f = LevelFolders{root / "missing", root / "missing" / "assets", user};
    EXPECT_EQ(f.SaveRoot(), user);
    f.userLevelDir.clear();
    // With neither a checkout nor a user folder there is no place to save, which is an empty
    // optional and not an empty path.
    EXPECT_EQ(f.SaveRoot(), std::nullopt);
    // Root may write whatever the permission bits say, so the read-only case would not show
    // anything when the tests run as root.
    if (::geteuid() != 0) {
        f = LevelFolders{source, source / "assets", user};
        ::chmod((source / "assets" / "levels").c_str(), 0555);
        // A checkout whose level tree is read-only falls back to the user's folder.
        EXPECT_EQ(f.SaveRoot(), user);
        ::chmod((source / "assets" / "levels").c_str(), 0755);
    }
}

TEST(LevelFilesWrite, ReplacesTheRecordWholeAndFailsWithoutTouchingIt) {
    TempDir root;
    const fs::path file = root / "Classic" / "World_0" / "Level_1.json";
    std::string error;
    // Nothing has created Classic/World_0 yet, so the writer has to make the parent folders
    // itself.
    ASSERT_TRUE(LevelFiles::WriteAtomically(file, "first\n", &error)) << error;
    ASSERT_TRUE(LevelFiles::WriteAtomically(file, "second\n", &error)) << error;
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "second");
    int entries = 0;
    for (const auto& e : fs::directory_iterator(file.parent_path())) entries += e.is_regular_file() ? 1 : 0;
    // One regular file after two writes: the second took the place of the first, and no temporary
    // file stayed behind.
    EXPECT_EQ(entries, 1);
    // A folder where the file should be: the rename fails, the temporary file is removed.
    const fs::path blocked = root / "Classic" / "World_0" / "Level_2.json";
    fs::create_directories(blocked / "inside");
    // A file cannot be renamed over a folder, so the failure comes at the last step, when the
    // temporary file already exists.
    EXPECT_FALSE(LevelFiles::WriteAtomically(blocked, "x", &error));
    EXPECT_FALSE(error.empty());
    entries = 0;
    for (const auto& e : fs::directory_iterator(file.parent_path())) entries += e.is_regular_file() ? 1 : 0;
    // The blocking folder is not a regular file and is not counted; the one entry is still
    // Level_1.json.
    EXPECT_EQ(entries, 1);
    // A file where a folder should be.
    std::ofstream(root / "plain") << "x";
    // Here the failure comes earlier: the parent is a plain file, so no folder can be made under
    // that name.
    EXPECT_FALSE(LevelFiles::WriteAtomically(root / "plain" / "Level_0.json", "x", &error));
}

// Board rows are written top first, so the last string is row 0 and the middle one of three is row
// 1. The whole sentence is compared, which makes this test the place to update when the wording
// changes.
TEST(SolutionReportText, NamesTheOptimumAndWhetherTheTargetCanBeReached) {
    // One move (the straight at (1,1) down into (1,0)) completes the track.
    const std::vector<std::string> oneMove = {".. .. ..", ".. N- ..", "S> .. G<"};
    struct Case {
        std::vector<std::string> rows;
        Mode mode;
        int target;
        const char* expected;
    };
    const Case cases[] = {
        {oneMove, Mode::Classic, 2, "Solver: optimal solution 1 moves; the target move 2 can be reached"},
        {oneMove, Mode::Classic, 1, "Solver: optimal solution 1 moves; the target move 1 can be reached"},
        {{".. .. ..", ".. .. ..", "S> N- G<"}, Mode::Classic, 3,
         "Solver: the board is already solved, scramble it by dragging tiles"},
        {oneMove, Mode::Classic, 0, "Solver: optimal solution 1 moves; no target move is set"},
        {{".. .. ..", ".. N| ..", "S> .. G<"}, Mode::Classic, 3,
         "Solver: the level has no solution from its scrambled arrangement"},
        {{".. .. ..", ".. N-* ..", "S> .. G<"}, Mode::Star, 0, "Solver: optimal solution 1 moves collecting every star"},
        // Play stops at the first complete track, and the plain straight makes one on its way out.
        {{"F N-* F F", "F N- F F", "S> .. G< F", "F .. F F"}, Mode::Star, 0,
         "Solver: no route ends the level collecting every star; each completes a track with fewer stars first"},
        {{".. N-* ..", "S> N- G<", ".. .. .."}, Mode::Star, 0,
         "Solver: the board is already complete with 0 of 1 stars, scramble it by dragging tiles"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // No hint path is given here, so the sentence has no part about the hint.
        EXPECT_EQ(SolutionReport::Describe(LevelFromText(c.mode, c.target, c.rows, {})), c.expected);
    }
    // The straight starts at (0,2) and is needed at (1,0): one column across and two rows down,
    // three moves of one cell. The target of 1 is below that.
    Level twoMoves = LevelFromText(Mode::Classic, 1, {"N- .. ..", ".. .. ..", "S> .. G<"}, {});
    EXPECT_EQ(SolutionReport::Describe(twoMoves), "Solver: optimal solution 3 moves; the target move 1 cannot be reached");

    // The saved hint must be a track the level can end on.
    Level hinted = LevelFromText(Mode::Classic, 2, oneMove, {{0, 0}, {1, 0}, {2, 0}});
    // The hint is judged against the solved board and not the present one: (1,0) is empty now, and
    // the one move fills it.
    EXPECT_EQ(SolutionReport::Describe(hinted), "Solver: optimal solution 1 moves; the target move 2 can be reached");
    // This path leaves the start upwards and turns corners, while the start opens to the right and
    // the only loose tile is a straight. The move count stays as it was and the remark is added at
    // the end.
    hinted.hintPath = {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 0}};
    EXPECT_EQ(SolutionReport::Describe(hinted),
              "Solver: optimal solution 1 moves; the target move 2 can be reached; the hint path is not a track the "
              "level can end on");
}

// Playable means nothing to remark, Doubtful means written with a warning, and Unwinnable is kept
// for boards the game cannot finish. A target that is too low or missing is only a doubt.
TEST(SolutionReportVerdict, OnlyWhatTheGameCannotWinIsUnwinnable) {
    using Kind = SolutionVerdict::Kind;
    const std::vector<std::string> oneMove = {".. .. ..", ".. N- ..", "S> .. G<"};
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        Mode mode;
        int target;
        Kind kind;
        // Only the beginning is given, so a row need not repeat what the verdict adds after it.
        const char* text;  // the start of the verdict
    };
    const Case cases[] = {
        {"target reachable", oneMove, Mode::Classic, 2, Kind::Playable, "optimal solution 1 moves"},
        {"no target", oneMove, Mode::Classic, 0, Kind::Doubtful, "optimal solution 1 moves; no target move is set"},
        {"target too low", {"N- .. ..", ".. .. ..", "S> .. G<"}, Mode::Classic, 1, Kind::Doubtful, "optimal solution 3 moves"},
        {"no start", {".. .. ..", ".. N- ..", "N- .. G<"}, Mode::Classic, 1, Kind::Unwinnable, "the board has no start tile"},
        {"no goal", {".. .. ..", ".. N- ..", "S> .. N-"}, Mode::Classic, 1, Kind::Unwinnable, "the board has no goal tile"},
        {"two goals", {".. .. G<", ".. N- ..", "S> .. G<"}, Mode::Classic, 1, Kind::Unwinnable,
         "the board has 2 goal tiles; the game needs one"},
        {"solved", {".. .. ..", ".. .. ..", "S> N- G<"}, Mode::Classic, 1, Kind::Unwinnable, "the board is already solved"},
        {"no solution", {".. .. ..", ".. N| ..", "S> .. G<"}, Mode::Classic, 1, Kind::Unwinnable,
         "the level has no solution"},
        // A Star level that ends only with fewer stars is still won; one with no track at all is not.
        {"star off every track", {"F N-* F F", "F N- F F", "S> .. G< F", "F .. F F"}, Mode::Star, 0, Kind::Doubtful,
         "no route ends the level collecting every star"},
        {"star level without a track", {".. .. ..", ".. N|* ..", "S> .. G<"}, Mode::Star, 0, Kind::Unwinnable,
         "the level has no solution"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SolutionVerdict v = SolutionReport::Judge(LevelFromText(c.mode, c.target, c.rows, {}));
        EXPECT_EQ(v.kind, c.kind) << v.text;
        // Searching backwards from position 0 can match only at 0, which makes this a starts-with
        // test.
        EXPECT_EQ(v.text.rfind(c.text, 0), 0u) << v.text;
    }
    // A search that runs out of states proves nothing: such a board is written, with the doubt said.
    const SolutionVerdict unknown = SolutionReport::Judge(LevelFromText(Mode::Classic, 3, {"N- .. ..", ".. .. ..", "S> .. G<"}, {}), 1);
    // The same board is solved in 3 moves in the "target too low" row. With a limit of 1 the
    // search ends before it can find that track, and the outcome must not be taken for "no
    // solution".
    EXPECT_EQ(unknown.kind, Kind::Doubtful);
    EXPECT_NE(unknown.text.find("the optimal move count is unknown"), std::string::npos) << unknown.text;
}

TEST_F(Saving, TestPlayPointsTheGameAtTheSavedLevelAndComesBackToTheEditor) {
    // Nothing has been saved yet, so there is no level to play and the call only logs an error.
    controller->TestPlay();
    EXPECT_TRUE(LogHas(log, LogLevel::Error, "save the level before test play"));
    // Empty scenes stand in for the game and the level select, so only the switching between scene
    // numbers is tested. The editor itself is scene 4.
    engine.RegisterScene(3, "Game", [](Engine&) {});
    engine.RegisterScene(2, "LevelSelect", [](Engine&) {});
    // With an argument these set the preference, without one they read it. The values differ from
    // the tested Classic level 5 of world 1, so the checks at the end can tell a real restore from
    // a leftover.
    Prefs::currentMode("Star");
    Prefs::currentWorld(2);
    Prefs::currentLevel(30);
    StraightRun();
    controller->worldInput->SetText("1");
    controller->levelInput->SetText("5");
    board->GenerateHintPath();
    Scramble();
    board->SaveLevel();
    controller->TestPlay();
    // The scene change takes effect with the next step, so the active scene is read after it.
    clock.Step();
    EXPECT_EQ(engine.activeSceneIndex(), 3);
    EXPECT_EQ(Prefs::currentMode(), "Classic");
    EXPECT_EQ(Prefs::currentWorld(), 1);
    EXPECT_EQ(Prefs::currentLevel(), 5);
    // The game reloading itself (a replay) keeps the session.
    engine.LoadScene(3);
    clock.Step();
    EXPECT_EQ(engine.activeSceneIndex(), 3);
    // The next level is not the one under test: back to the editor.
    Prefs::currentLevel(6);
    engine.LoadScene(3);
    // More than one frame is needed: the game scene is loaded first, and the session then sends
    // the engine on to the editor.
    clock.Frames(3);
    // The editor scene has been built anew by now. The fixture's board and controller have to be
    // fetched again before use, so these checks read only the engine and the preferences.
    EXPECT_EQ(engine.activeSceneIndex(), 4);
    EXPECT_EQ(Prefs::currentMode(), "Star");
    EXPECT_EQ(Prefs::currentWorld(), 2);
    EXPECT_EQ(Prefs::currentLevel(), 30);
    // The session's own object has to be gone too, or it would go on watching later scene changes.
    EXPECT_EQ(engine.Find("EditorTestPlay"), nullptr);
}

TEST_F(Saving, LeavingTheGameForAnotherSceneEndsTheTestPlay) {
    engine.RegisterScene(3, "Game", [](Engine&) {});
    engine.RegisterScene(2, "LevelSelect", [](Engine&) {});
    StraightRun();
    board->GenerateHintPath();
    Scramble();
    board->SaveLevel();
    controller->TestPlay();
    clock.Step();
    ASSERT_EQ(engine.activeSceneIndex(), 3);
    // Leaving for the level select ends the test play without any change of level, and the engine
    // goes to the editor in place of the scene asked for.
    engine.LoadScene(2);
    clock.Frames(3);
    EXPECT_EQ(engine.activeSceneIndex(), 4);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "TestPlaySession: test play ended; back to the level editor"));
}

// The code button: the board as it would be saved, as a code on the status line and the clipboard;
// the code plays back the very record the editor saves.
TEST_F(Saving, TheCodeButtonShowsAndCopiesTheCodeOfTheRecordAsSaved) {
    // Called before any board exists: it must copy nothing, and the single entry expected further
    // down confirms that.
    board->CopyCode();
    EXPECT_TRUE(engine.Service<engine::Clipboard>().written().empty()) << "no board yet";
    StraightRun();
    board->GenerateHintPath();
    Scramble();
    // Typed after the scramble, since the drag changes the field, and before CopyCode, since the
    // code has to carry this target.
    controller->targetMoveInput->SetText("1");
    board->CopyCode();
    const auto& written = engine.Service<engine::Clipboard>().written();
    ASSERT_EQ(written.size(), 1u);
    ASSERT_NE(EditorStatus::instance, nullptr);
    // The status line may hold other words around the code, so the code is searched for inside it.
    EXPECT_NE(EditorStatus::instance->shown().find(written[0]), std::string::npos) << EditorStatus::instance->shown();
    // The save comes after the copy on purpose: the code was made from the unsaved board and still
    // has to equal the record written now.
    board->SaveLevel();
    const LevelCode::Decoded back = LevelCode::Decode(written[0]);
    // Stops here with the decoder's reason when there is no level, because the next line
    // dereferences it.
    ASSERT_TRUE(back.level) << back.reason;
    EXPECT_EQ(*back.level, Saved());
}


}  // namespace
}  // namespace editortest
