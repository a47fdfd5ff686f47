// The game binary from the outside: a headless run and a windowed run draw the check scene with its
// Chinese text into a screenshot, and a bad command line fails with exit code 2 and one line.
#include "GameProcess.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using e2e::Lines;
using e2e::RunProcess;
using e2e::TempDir;

const std::string kGame = GLIDE_MARBLE_BINARY;
const std::string kCheckScene = "9";

struct PictureStats {
    int width = 0;
    int height = 0;
    size_t distinctColours = 0;
    double backgroundShare = 1;  // share of pixels in the most common colour
    int titleTextPixels = 0;     // near-white pixels where the check scene's title stands
};

// Reads a PNG back and measures what the checks need; the title band is given in canvas units of the
// 1080 x 1920 reference and scaled to the picture.
PictureStats Measure(const std::string& png) {
    PictureStats s;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (loaded == nullptr) return s;
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    s.width = img->w;
    s.height = img->h;
    std::map<Uint32, int> counts;
    const float scale = static_cast<float>(img->w) / 1080.f;
    const int top = static_cast<int>(90 * scale), bottom = static_cast<int>(210 * scale);
    const int left = static_cast<int>(100 * scale), right = static_cast<int>(980 * scale);
    for (int y = 0; y < img->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(img->pixels) + y * img->pitch);
        for (int x = 0; x < img->w; ++x) {
            const Uint32 p = row[x] & 0x00FFFFFFu;
            ++counts[p];
            const bool white = ((p >> 16) & 255) > 220 && ((p >> 8) & 255) > 220 && (p & 255) > 220;
            if (white && y >= top && y < bottom && x >= left && x < right) ++s.titleTextPixels;
        }
    }
    int most = 0;
    for (const auto& [c, n] : counts) most = std::max(most, n);
    s.distinctColours = counts.size();
    s.backgroundShare = static_cast<double>(most) / (static_cast<double>(img->w) * img->h);
    SDL_FreeSurface(img);
    return s;
}

void ExpectCheckSceneDrawn(const PictureStats& s, int width, int height) {
    EXPECT_EQ(s.width, width);
    EXPECT_EQ(s.height, height);
    // Text edges, the shaded marble and the panels give many colours; a blank or cleared frame has one.
    EXPECT_GT(s.distinctColours, 200u);
    EXPECT_LT(s.backgroundShare, 0.9);
    // "滑行弹珠 · 引擎检查" in white in the header band: thousands of pixels at full size.
    EXPECT_GT(s.titleTextPixels, width * height / 1000) << "the title text is missing";
}

TEST(EndToEnd, HeadlessRunWritesAScreenshotOfTheCheckScene) {
    TempDir dir;
    const std::string png = dir.File("headless.png");
    const auto r = RunProcess({kGame, "--headless", "--frames", "30", "--scene", kCheckScene, "--screenshot", png,
                               "--data-dir", dir.File("data")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(std::filesystem::exists(png)) << r.err;
    ExpectCheckSceneDrawn(Measure(png), 1080, 1920);
    EXPECT_TRUE(std::filesystem::exists(dir.File("data") + "/settings.db")) << "the settings store opens in --data-dir";
}

TEST(EndToEnd, HeadlessSizeAndGameClockLimit) {
    TempDir dir;
    const std::string png = dir.File("small.png");
    const auto r = RunProcess({kGame, "--headless", "--seconds", "1.5", "--size", "540x960", "--scene", kCheckScene,
                               "--screenshot", png, "--data-dir", dir.File("data")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ExpectCheckSceneDrawn(Measure(png), 540, 960);
}

TEST(EndToEnd, WindowedRunUnderXvfbWritesAScreenshot) {
    if (!e2e::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    const std::string png = dir.File("window.png");
    const auto r = RunProcess({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", kGame, "--frames", "30", "--scene",
                               kCheckScene, "--screenshot", png, "--data-dir", dir.File("data")},
                              120);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The default window: half the reference canvas.
    ExpectCheckSceneDrawn(Measure(png), 540, 960);
}

TEST(EndToEnd, DefaultStartSceneDrawsSomething) {
    TempDir dir;
    const std::string png = dir.File("start.png");
    const auto r = RunProcess({kGame, "--headless", "--frames", "30", "--screenshot", png, "--data-dir", dir.File("data")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const PictureStats s = Measure(png);
    EXPECT_EQ(s.width, 1080);
    EXPECT_GT(s.distinctColours, 200u);
    EXPECT_LT(s.backgroundShare, 0.9);
}

// Without a usable font the game still runs, says so in one line and draws no text; the font is
// looked for while the game starts, and the line comes from the renderer when it takes the font over.
TEST(EndToEnd, WithoutAUsableFontTheRunSaysSoOnceAndSucceeds) {
    TempDir dir;
    const std::string config = dir.File("fonts.conf");
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                             "<fontconfig></fontconfig>\n";
    const std::string notAFont = dir.File("notes.ttf");
    std::ofstream(notAFont) << "not a font at all";
    struct Case {
        std::vector<std::string> argv;
        std::string line;  // the one error line
    };
    const Case cases[] = {
        {{"env", "FONTCONFIG_FILE=" + config, kGame},
         "[error] no font with Chinese characters found (install fonts-noto-cjk or pass --font FILE); texts are not "
         "drawn"},
        {{kGame, "--font", notAFont}, "[error] font " + notAFont + " cannot be opened: "},
    };
    for (const auto& c : cases) {
        auto argv = c.argv;
        argv.insert(argv.end(), {"--headless", "--frames", "3", "--data-dir", dir.File("data")});
        const auto r = RunProcess(argv);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        int errors = 0, matching = 0;
        for (const auto& line : Lines(r.err)) {
            if (line.rfind("[error]", 0) == 0) ++errors;
            if (line.rfind(c.line, 0) == 0) ++matching;
        }
        EXPECT_EQ(errors, 1) << r.err;
        EXPECT_EQ(matching, 1) << r.err;
    }
}

TEST(EndToEnd, ScreenshotThatCannotBeWrittenFailsTheRun) {
    TempDir dir;
    const auto r = RunProcess({kGame, "--headless", "--frames", "2", "--screenshot", dir.File("no/such/dir/x.png"),
                               "--data-dir", dir.File("data")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("screenshot"), std::string::npos) << r.err;
}

struct BadCommandLine {
    std::vector<std::string> args;
    std::string mentions;  // a word the error line must contain
};

class EndToEndBadCommandLine : public testing::TestWithParam<BadCommandLine> {};

TEST_P(EndToEndBadCommandLine, ExitsWithCode2AndOneLine) {
    TempDir dir;
    std::vector<std::string> argv{kGame};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    argv.insert(argv.end(), {"--data-dir", dir.File("data")});
    const auto r = RunProcess(argv);
    EXPECT_EQ(r.exitCode, 2);
    const auto lines = Lines(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_NE(lines[0].find(GetParam().mentions), std::string::npos) << lines[0];
    EXPECT_TRUE(r.out.empty()) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndToEndBadCommandLine,
    testing::Values(BadCommandLine{{"--bogus"}, "--bogus"}, BadCommandLine{{"--headless", "--frames", "many"}, "frames"},
                    BadCommandLine{{"--headless", "--frames", "0"}, "frames"},
                    BadCommandLine{{"--headless", "--frames", "3", "--seconds", "1"}, "excludes"},
                    BadCommandLine{{"--headless", "--size", "1080"}, "size"},
                    BadCommandLine{{"--headless", "--font", "/no/such/font.ttf"}, "font"},
                    BadCommandLine{{"--headless", "--scene", "77"}, "77"},
                    // Numbers past what a run can mean: no run that never ends, no wrapped value.
                    BadCommandLine{{"--headless", "--frames", "9223372036854775808"}, "1892160000"},
                    BadCommandLine{{"--headless", "--frames", "-5"}, "--frames"},
                    BadCommandLine{{"--headless", "--seconds", "1e300"}, "31536000"},
                    BadCommandLine{{"--headless", "--seconds", "-1"}, "--seconds"},
                    BadCommandLine{{"--headless", "--scene", "-1"}, "--scene"},
                    BadCommandLine{{"--headless", "--size", "0x0"}, "16x16"},
                    BadCommandLine{{"--headless", "--autoplay", "99999999999"}, "--autoplay"}));

// An empty data folder is no folder: it must not fall back to the player's own one.
TEST(EndToEnd, AnEmptyDataFolderIsAUsageErrorAndThePlayersFolderIsLeftAlone) {
    TempDir dir;
    const std::string home = dir.File("xdg");
    for (const char* option : {"--data-dir", "--assets", "--screenshot", "--ad-log"}) {
        SCOPED_TRACE(option);
        const auto r = RunProcess({"env", "XDG_DATA_HOME=" + home, "HOME=" + dir.File("home"), kGame, "--headless",
                                   "--frames", "3", option, ""});
        EXPECT_EQ(r.exitCode, 2) << r.err;
        const auto lines = Lines(r.err);
        ASSERT_EQ(lines.size(), 1u) << r.err;
        EXPECT_NE(lines[0].find(std::string(option) + ": must not be empty"), std::string::npos) << lines[0];
        EXPECT_FALSE(std::filesystem::exists(home)) << "the player's folder was used";
        EXPECT_FALSE(std::filesystem::exists(dir.File("home"))) << "the player's folder was used";
    }
}

TEST(EndToEnd, HelpListsTheOptionsAndSucceeds) {
    const auto r = RunProcess({kGame, "--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* option : {"--headless", "--frames", "--seconds", "--scene", "--data-dir", "--screenshot", "--font"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

}  // namespace
