// The game as a desktop program: it finds its assets from the option, the variable, or not at all (one
// line, exit 2); a keyboard alone wins levels; a window keeps its size and place in the settings.
#include "GameProcess.h"
#include "PictureCheck.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::Lines;
using e2e::RunProcess;
using e2e::TempDir;

const std::string kGame = GLIDE_MARBLE_BINARY;
const std::string kAssets = GM_ASSET_DIR;

struct AssetCase {
    const char* name;
    std::vector<std::string> env;   // VAR=value for the run
    std::vector<std::string> args;  // after the game's path
    int exitCode;
    std::string mentions;           // the error line names this place (empty: no error line)
};

class AssetLookup : public testing::TestWithParam<AssetCase> {};

TEST_P(AssetLookup, OptionThenVariableAndOneLineWhenNeitherIsUsable) {
    const AssetCase& c = GetParam();
    TempDir dir;
    fs::create_directories(dir.File("half/levels"));  // an asset folder missing everything but its levels
    std::vector<std::string> argv{"env"};
    for (std::string e : c.env) argv.push_back(std::regex_replace(e, std::regex("@HALF@"), dir.File("half")));
    argv.push_back(kGame);
    for (std::string a : c.args) argv.push_back(std::regex_replace(a, std::regex("@HALF@"), dir.File("half")));
    for (const char* a : {"--headless", "--frames", "2", "--data-dir"}) argv.emplace_back(a);
    argv.push_back(dir.File("data"));
    const auto r = RunProcess(argv);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    if (c.mentions.empty()) return;
    const auto lines = Lines(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_NE(lines[0].find(std::regex_replace(c.mentions, std::regex("@HALF@"), dir.File("half"))), std::string::npos)
        << lines[0];
    EXPECT_FALSE(fs::exists(dir.File("data") + "/settings.db")) << "nothing is stored by a run that cannot start";
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, AssetLookup,
    testing::Values(AssetCase{"OptionGiven", {}, {"--assets", kAssets}, 0, ""},
                    AssetCase{"VariableGiven", {"GLIDE_MARBLE_ASSETS=" + kAssets}, {}, 0, ""},
                    AssetCase{"OptionBeatsABadVariable", {"GLIDE_MARBLE_ASSETS=/nonexistent"}, {"--assets", kAssets}, 0, ""},
                    AssetCase{"MissingOptionFolder", {}, {"--assets", "/nonexistent/assets"}, 2, "/nonexistent/assets"},
                    AssetCase{"IncompleteOptionFolder", {}, {"--assets", "@HALF@"}, 2, "pictures/manifest.json"},
                    AssetCase{"BadVariableIsNotSkipped", {"GLIDE_MARBLE_ASSETS=@HALF@"}, {}, 2, "GLIDE_MARBLE_ASSETS"}),
    [](const testing::TestParamInfo<AssetCase>& i) { return std::string(i.param.name); });

TEST(Desktop, AGameOutsideItsBuildTreeWithNothingInstalledNamesThePlacesTried) {
    TempDir dir;
    fs::create_directories(dir.File("bin"));
    const std::string lone = dir.File("bin/glide-marble");
    fs::copy_file(kGame, lone);
    const auto r = RunProcess({lone, "--headless", "--frames", "2", "--data-dir", dir.File("data")});
    EXPECT_EQ(r.exitCode, 2);
    const auto lines = Lines(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_NE(lines[0].find(dir.File("share/glide-marble/assets")), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("--assets"), std::string::npos) << lines[0];
}

TEST(Desktop, KeyboardAloneWinsLevelsAndPressesNext) {
    TempDir dir;
    const auto r = RunProcess({kGame, "--headless", "--keyplay", "3", "--data-dir", dir.File("data")}, 120);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::regex line(R"(^(Classic|Star)/0/(\d+) moves=(\d+) target=(\d+) stars=([123])$)");
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, line)) << lines[i];
        // Next, reached with Tab and pressed with Enter, led on to the following level.
        EXPECT_EQ(std::stoi(m[2]), static_cast<int>(i)) << lines[i];
    }
}

// Pixels of the cursor's blue (a held tile's gold) in a picture taken while the keyboard plays.
int CursorPixels(const std::string& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (loaded == nullptr) return -1;
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    int n = 0;
    auto near = [](int v, int want) { return v > want - 12 && v < want + 12; };
    for (int y = 0; y < img->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(img->pixels) + y * img->pitch);
        for (int x = 0; x < img->w; ++x) {
            const int r = (row[x] >> 16) & 255, g = (row[x] >> 8) & 255, b = row[x] & 255;
            if ((near(r, 0x2f) && near(g, 0xd8) && near(b, 0xff)) || (near(r, 0xff) && near(g, 0xc9) && near(b, 0x3c))) ++n;
        }
    }
    SDL_FreeSurface(img);
    return n;
}

TEST(Desktop, TheKeyboardCursorIsVisibleWhilePlaying) {
    TempDir dir;
    const std::string png = dir.File("cursor.png");
    // Stopped in the middle of the first level, after the first keys.
    RunProcess({kGame, "--headless", "--keyplay", "1", "--frames", "50", "--size", "540x960", "--data-dir",
                dir.File("data"), "--screenshot", png});
    ASSERT_TRUE(e2e::Summarise(png).Drawn());
    // Two outlines of a cell a hundred-odd pixels wide, a few pixels thick.
    EXPECT_GT(CursorPixels(png), 1500);
}

// The window rectangle stored in a settings file (nullopt for a missing key).
std::optional<int> StoredInt(const std::string& db, const char* key) {
    sqlite3* h = nullptr;
    std::optional<int> value;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return value;
}

void Store(const std::string& db, const std::vector<std::pair<const char*, int>>& values) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)", nullptr, nullptr, nullptr), SQLITE_OK);
    for (const auto& [key, v] : values) {
        const std::string sql = "INSERT OR REPLACE INTO prefs VALUES('" + std::string(key) + "', " + std::to_string(v) + ")";
        ASSERT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(h);
}

e2e::ProcessResult RunWindowed(const std::string& dataDir) {
    return RunProcess({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", kGame, "--frames", "20", "--scene", "9",
                       "--data-dir", dataDir},
                      120);
}

TEST(Desktop, TheWindowKeepsItsSizeAndPlaceInTheSettings) {
    if (!e2e::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    const std::string db = dir.File("data") + "/settings.db";
    auto r = RunWindowed(dir.File("data"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(StoredInt(db, "window_width"), 540);
    EXPECT_EQ(StoredInt(db, "window_height"), 960);

    // Above the window's minimum size (378 x 672), which the game would otherwise raise it to.
    Store(db, {{"window_x", 200}, {"window_y", 40}, {"window_width", 600}, {"window_height", 880}});
    r = RunWindowed(dir.File("data"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(StoredInt(db, "window_width"), 600) << "the stored size was not used";
    EXPECT_EQ(StoredInt(db, "window_height"), 880);
    EXPECT_EQ(StoredInt(db, "window_x"), 200) << "the stored place was not used";
    EXPECT_EQ(StoredInt(db, "window_y"), 40);
}

TEST(Desktop, ClosingTheWindowQuitsAndKeepsTheSettings) {
    if (!e2e::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    // The session's request to end the program (SDL turns it into the same quit event as the window's
    // close button) while the home screen runs with no frame limit.
    const std::string script = "\"$0\" --data-dir \"$1\" & pid=$!; sleep 2; kill -TERM $pid; wait $pid";
    const auto r = RunProcess({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "sh", "-c", script, kGame,
                               dir.File("data")},
                              120);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(StoredInt(dir.File("data") + "/settings.db", "window_width"), 540) << "the settings were not flushed";
}

}  // namespace
