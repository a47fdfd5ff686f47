// The game binary playing itself: `--autoplay` wins levels through the real game screens, prints one
// line per level, keeps the progress in its data folder, and leaves a picture of the game scene and of
// the level-complete dialog when asked for a screenshot.
#include "GameProcess.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

using e2e::Lines;
using e2e::RunProcess;
using e2e::TempDir;

const std::string kGame = GLIDE_MARBLE_BINARY;

struct LevelLine {
    std::string mode;
    int world = -1;
    int level = -1;
    int moves = -1;
    int target = -1;
    int stars = -1;
};

// The level lines of a run's output, checking that every output line is one.
std::vector<LevelLine> LevelLines(const std::string& out) {
    static const std::regex line(R"(^(Classic|Star)/(\d+)/(\d+) moves=(\d+) target=(\d+) stars=(\d+)$)");
    std::vector<LevelLine> lines;
    for (const auto& text : Lines(out)) {
        std::smatch m;
        EXPECT_TRUE(std::regex_match(text, m, line)) << "not a level line: " << text;
        if (m.empty()) continue;
        lines.push_back({m[1], std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6])});
    }
    return lines;
}

// Consecutive levels from `first` in one world of `mode`, each won with 1 to 3 stars.
void ExpectWonInOrder(const std::vector<LevelLine>& lines, const std::string& mode, int first) {
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].mode, mode);
        EXPECT_EQ(lines[i].world, 0);
        EXPECT_EQ(lines[i].level, first + static_cast<int>(i));
        EXPECT_GE(lines[i].moves, 1);
        EXPECT_GE(lines[i].stars, 1);
        EXPECT_LE(lines[i].stars, 3);
    }
}

struct Picture {
    int width = 0;
    size_t distinctColours = 0;
    double backgroundShare = 1;  // share of pixels in the most common colour
    std::vector<Uint32> pixels;
};

Picture Load(const std::string& png) {
    Picture p;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (loaded == nullptr) return p;
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    p.width = img->w;
    std::map<Uint32, int> counts;
    for (int y = 0; y < img->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(img->pixels) + y * img->pitch);
        for (int x = 0; x < img->w; ++x) {
            p.pixels.push_back(row[x] & 0x00FFFFFFu);
            ++counts[p.pixels.back()];
        }
    }
    int most = 0;
    for (const auto& [c, n] : counts) most = std::max(most, n);
    p.distinctColours = counts.size();
    p.backgroundShare = static_cast<double>(most) / static_cast<double>(p.pixels.size());
    SDL_FreeSurface(img);
    return p;
}

void ExpectDrawn(const Picture& p) {
    EXPECT_EQ(p.width, 1080);
    // Wood, tiles, text and shading give thousands of colours; a blank or cleared frame has one.
    EXPECT_GT(p.distinctColours, 500u);
    EXPECT_LT(p.backgroundShare, 0.5);
}

// Share of pixels that differ between two pictures of the same size.
double Difference(const Picture& a, const Picture& b) {
    if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 1;
    size_t differ = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) differ += a.pixels[i] != b.pixels[i] ? 1 : 0;
    return static_cast<double>(differ) / static_cast<double>(a.pixels.size());
}

TEST(Autoplay, WinsThreeClassicLevelsAndTheNextRunContinuesAfterThem) {
    TempDir dir;
    const std::string data = dir.File("data");
    const auto first = RunProcess({kGame, "--headless", "--data-dir", data, "--autoplay", "3", "--mode", "Classic"}, 120);
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    const auto lines = LevelLines(first.out);
    ASSERT_EQ(lines.size(), 3u) << first.out;
    ExpectWonInOrder(lines, "Classic", 0);

    // A new process on the same data folder: the stored progress points past the levels won.
    const auto second = RunProcess({kGame, "--headless", "--data-dir", data, "--autoplay", "1", "--mode", "Classic"}, 120);
    ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
    const auto next = LevelLines(second.out);
    ASSERT_EQ(next.size(), 1u) << second.out;
    ExpectWonInOrder(next, "Classic", 3);
}

TEST(Autoplay, WinsStarLevels) {
    TempDir dir;
    const auto r = RunProcess({kGame, "--headless", "--data-dir", dir.File("data"), "--autoplay", "2", "--mode", "Star"}, 120);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto lines = LevelLines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    ExpectWonInOrder(lines, "Star", 0);
}

// The run ends with the level-complete dialog open, so its last frame, the only one a headless run
// draws, shows the dialog over the board.
TEST(Autoplay, ScreenshotsOfTheGameSceneAndOfTheLevelCompleteDialog) {
    TempDir dir;
    const std::string gamePng = dir.File("game.png"), winPng = dir.File("win.png");
    const auto game = RunProcess({kGame, "--headless", "--data-dir", dir.File("a"), "--scene", "3", "--frames", "30",
                                  "--screenshot", gamePng});
    ASSERT_EQ(game.exitCode, 0) << game.err;
    const auto win = RunProcess({kGame, "--headless", "--data-dir", dir.File("b"), "--autoplay", "1", "--mode", "Classic",
                                 "--screenshot", winPng}, 120);
    ASSERT_EQ(win.exitCode, 0) << win.out << win.err;
    ASSERT_EQ(LevelLines(win.out).size(), 1u) << win.out;

    const Picture board = Load(gamePng), dialog = Load(winPng);
    ExpectDrawn(board);
    ExpectDrawn(dialog);
    // The dialog panel covers most of the board.
    EXPECT_GT(Difference(board, dialog), 0.3);
}

// In a window, frames are drawn only when something on screen changes: a level played there draws
// the frames of its drags, slides and the ball's roll, and leaves out the ones between (the window
// loop reports both when it ends).
TEST(Autoplay, AWindowDrawsTheFramesOfDragsAndTheBallRoll) {
    if (!e2e::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    const auto r = RunProcess({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", kGame, "--data-dir", dir.File("data"),
                               "--autoplay", "1", "--mode", "Classic"},
                              180);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    ASSERT_EQ(LevelLines(r.out).size(), 1u) << r.out;
    static const std::regex counts(R"((\d+) frames stepped, (\d+) drawn, (\d+) unchanged and left out)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.err, m, counts)) << r.err;
    const int stepped = std::stoi(m[1]), drawn = std::stoi(m[2]);
    // The first level's slides (a sixth of a second each) and its roll (about a second at 60 frames a
    // second) alone come to well over thirty moving frames.
    EXPECT_GE(drawn, 30) << r.err;
    EXPECT_LE(drawn, stepped);
}

TEST(Autoplay, AnUnknownModeIsACommandLineError) {
    TempDir dir;
    const auto r = RunProcess({kGame, "--headless", "--data-dir", dir.File("data"), "--autoplay", "1", "--mode", "Arcade"});
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
    EXPECT_TRUE(LevelLines(r.out).empty());
}

}  // namespace
