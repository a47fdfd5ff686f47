// End to end: a level built from an empty board with the editor's own operations, scrambled, saved
// into a data directory's user level folder, then played by the real binary with --autoplay.
#include "EditorFixture.h"

#include "e2e/GameProcess.h"
#include "features/editor/SolutionReport.h"
#include "rules/Arrangement.h"
#include "rules/Solver.h"

namespace editortest {
namespace {

class EditorEndToEnd : public EditorFixture {};

TEST_F(EditorEndToEnd, ALevelBuiltAndSavedInTheEditorIsPlayedByAutoplay) {
    // The scene table of the binary must hold the game and the editor; a usage error names a missing one.
    for (const char* scene : {"3", "4"}) {
        const auto probe = e2e::RunProcess({GLIDE_MARBLE_BINARY, "--headless", "--data-dir", data.path().string(),
                                            "--scene", scene, "--frames", "1"},
                                           60);
        if (probe.exitCode != 0) GTEST_SKIP() << "the binary has no scene " << scene << ": " << probe.err;
    }
    // The solved board: start (0,0) right, straights to a bend at (3,0) turning up, goal (3,1) from below.
    NewBoard(4);
    Place(0, 0, StartRight);
    Place(1, 0, NormalLeftRight);
    Place(2, 0, NormalLeftRight);
    Place(3, 0, NormalUpLeft);
    Place(3, 1, GoalDown);
    Place(0, 2, FixedBlank);
    controller->worldInput->SetText("0");
    controller->levelInput->SetText("0");
    board->GenerateHintPath();
    ASSERT_TRUE(board->hintGenerated);
    // Scramble: the straight at (2,0) up, the bend into its cell; each drag raises the target.
    Drag(2, 0, {0, 1});
    Drag(3, 0, {-1, 0});
    ASSERT_EQ(controller->targetMove, 2);
    ASSERT_EQ(board->GetTile({3, 0}), nullptr);
    board->SaveLevel();
    ASSERT_TRUE(log.Contains(LogLevel::Info, "SAVED"));
    const fs::path file = UserLevels() / "Classic" / "World_0" / "Level_0.json";
    ASSERT_EQ(board->lastSavedFile, file);

    const SolveResult solved = Solver::Solve(Arrangement::FromLevel(*board->level));
    ASSERT_TRUE(solved.Solved());
    EXPECT_TRUE(LogHas(log, LogLevel::Info, fmt::format("Solver: optimal solution {} moves", solved.MoveCount())));

    const auto result = e2e::RunProcess({GLIDE_MARBLE_BINARY, "--headless", "--data-dir", data.path().string(),
                                         "--autoplay", "1", "--mode", "Classic"},
                                        120);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    const std::string expected = fmt::format("Classic/0/0 moves={} target={}", solved.MoveCount(), 2);
    EXPECT_NE(result.out.find(expected), std::string::npos) << result.out << result.err;
}

}  // namespace
}  // namespace editortest
