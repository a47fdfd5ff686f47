// End to end: levels built with the editor's own operations and played by the real binary, by
// --autoplay and by a test play started from the editor's buttons.
#include "EditorFixture.h"

#include "e2e/GameProcess.h"
#include "features/editor/SolutionReport.h"
#include "rules/Arrangement.h"
#include "rules/Solver.h"
#include "support/FileBytes.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>

namespace editortest {
namespace {

// The colours of a PNG's pixels in a window-pixel rectangle, row by row; empty when it cannot be read.
std::vector<std::uint32_t> Pixels(const std::string& png, int left, int top, int right, int bottom) {
    std::vector<std::uint32_t> out;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (loaded == nullptr) return out;
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (img == nullptr) return out;
    for (int y = top; y < bottom && y < img->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(img->pixels) + y * img->pitch);
        for (int x = left; x < right && x < img->w; ++x) out.push_back(row[x] & 0x00FFFFFFu);
    }
    SDL_FreeSurface(img);
    return out;
}

class EditorEndToEnd : public EditorFixture {
protected:
    // The scene table of the binary must hold the game and the editor; a usage error names a missing one.
    bool BinaryHasGameAndEditor(std::string* why) const {
        for (const char* scene : {"3", "4"}) {
            const auto probe = e2e::RunProcess({GLIDE_MARBLE_BINARY, "--headless", "--data-dir", data.path().string(),
                                                "--scene", scene, "--frames", "1"},
                                               60);
            if (probe.exitCode != 0) {
                *why = "the binary has no scene " + std::string(scene) + ": " + probe.err;
                return false;
            }
        }
        return true;
    }
};

TEST_F(EditorEndToEnd, ALevelBuiltAndSavedInTheEditorIsPlayedByAutoplay) {
    std::string why;
    if (!BinaryHasGameAndEditor(&why)) GTEST_SKIP() << why;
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

// A designer's session in the real binary: load the level, save it, mark a cell by hand (an unsaved
// edit), test play and win it with the keyboard, then Next, which ends the test play. A first win
// pays gems, passes the guide and unlocks a level; none of it may reach the designer's own settings
// file, and the editor must come back with the board as it was left.
TEST_F(EditorEndToEnd, ATestPlayLeavesThePlayersSettingsFileAsItWasAndComesBackToTheEditedBoard) {
    std::string why;
    if (!BinaryHasGameAndEditor(&why)) GTEST_SKIP() << why;
    // A column: start (0,0) up, two straights, goal (0,3) entered from below; the upper straight is
    // dragged right, so one move (it back, left) wins.
    NewBoard(4);
    Place(0, 0, StartUp);
    Place(0, 1, NormalUpDown);
    Place(0, 2, NormalUpDown);
    Place(0, 3, GoalDown);
    Place(3, 3, FixedBlank);
    controller->worldInput->SetText("0");
    controller->levelInput->SetText("0");
    board->GenerateHintPath();
    Drag(0, 2, {1, 0});
    ASSERT_NE(board->GetTile({1, 2}), nullptr);
    board->SaveLevel();
    ASSERT_TRUE(log.Contains(LogLevel::Info, "SAVED"));

    // The binary saves too; from a source checkout that would be the shipped tree, so it reads a copy.
    const fs::path assets = data.path() / "assets";
    fs::copy(AssetLoader::LocateAssetDirectory(), assets, fs::copy_options::recursive);
    const std::string bin = GLIDE_MARBLE_BINARY;
    auto args = [&](std::vector<std::string> more) {
        std::vector<std::string> a = {bin, "--headless", "--assets", assets.string(), "--data-dir", data.path().string(),
                                      "--scene", "4"};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    // The designer's settings as an earlier session left them.
    const auto seeded = e2e::RunProcess(args({"--tap", "5:Load", "--frames", "30"}), 60);
    ASSERT_EQ(seeded.exitCode, 0) << seeded.err;
    const fs::path settings = data.path() / "settings.db";
    const std::string before = ReadBytes(settings);
    ASSERT_FALSE(before.empty());

    // Load, save, select the middle cell, mark it (H), test play.
    const std::vector<std::string> edit = {"--tap", "5:Load", "--tap", "10:Save", "--tap", "12:BoardEditor",
                                           "--press", "14:H"};
    // In the game: the cursor shown (the first arrow), from the top-left corner down and right to the
    // straight, pick it up, slide it left; the win dialog, then Next.
    std::vector<std::string> testPlay = edit;
    for (const char* step : {"--tap", "15:TestPlay", "--probe", "20", "--press", "76:Down", "--press", "80:Down", "--press", "84:Right",
                             "--press", "88:Space", "--press", "92:Left", "--probe", "300", "--tap",
                             "400:Win/Panel/Next", "--probe", "460"})
        testPlay.emplace_back(step);

    // Killed as soon as the editor is back, so that nothing after the test play (a quit save) counts.
    std::vector<std::string> killed = testPlay;
    killed.insert(killed.end(), {"--frames", "1000000"});
    bool stopped = false;
    const auto run = e2e::RunProcess(args(killed), 120, [&stopped](const std::string& out, pid_t child) {
        if (out.find("probe 460 ") == std::string::npos) return false;
        stopped = true;
        kill(-child, SIGKILL);  // no quit save runs
        return true;
    });
    ASSERT_TRUE(stopped) << run.out << run.err;
    EXPECT_NE(run.out.find("probe 20 scene=3"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("probe 300 scene=3 dialog=Win"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("probe 460 scene=4"), std::string::npos) << run.out;
    EXPECT_TRUE(ReadBytes(settings) == before) << "the test play wrote to the player's settings file";
    EXPECT_FALSE(fs::exists(data.path() / "settings.db-journal"));

    // The board after the round trip, against the same edits without one: the same picture.
    const std::string alone = (data.path() / "alone.png").string(), back = (data.path() / "back.png").string();
    std::vector<std::string> plain = edit;
    plain.insert(plain.end(), {"--frames", "60", "--screenshot", alone});
    ASSERT_EQ(e2e::RunProcess(args(plain), 60).exitCode, 0);
    std::vector<std::string> round = testPlay;
    round.insert(round.end(), {"--frames", "470", "--screenshot", back});
    const auto shown = e2e::RunProcess(args(round), 120);
    ASSERT_EQ(shown.exitCode, 0) << shown.out << shown.err;
    // The board's rectangle on the 1080 x 1920 window.
    const auto expected = Pixels(alone, 90, 460, 990, 1360);
    const auto actual = Pixels(back, 90, 460, 990, 1360);
    ASSERT_EQ(expected.size(), 900u * 900u);
    size_t differing = 0;
    for (size_t i = 0; i < expected.size() && i < actual.size(); ++i) differing += expected[i] != actual[i] ? 1 : 0;
    EXPECT_EQ(actual.size(), expected.size());
    EXPECT_EQ(differing, 0u);
}

}  // namespace
}  // namespace editortest
