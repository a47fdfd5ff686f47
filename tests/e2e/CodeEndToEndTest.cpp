// The real binary and level codes: --code plays the code's level, autoplay wins it, and the result
// lands under the code's keys with nothing of the shipped levels' progress; a bad code is refused
// with its reason before anything starts.
#include "GameProcess.h"
#include "support/SettingsFiles.h"

#include "rules/LevelCode.h"
#include "rules/LevelJson.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <string>

namespace {

// A shipped level is encoded in this process and handed to the game binary with --code; the run is
// then judged by its exit code, its output and the settings.db in a temporary data folder. A
// played code must leave its result there, while a refused one must exit with 2 and give the
// reason on the error stream.
const std::string kGame = GLIDE_MARBLE_BINARY;

std::string ShippedCode(const std::string& place) {
    return LevelCode::Encode(LevelJson::Load(std::filesystem::path(GM_ASSET_DIR) / "levels" / place));
}

TEST(CodeEndToEnd, ACodeGivenOnTheCommandLineIsPlayedAndItsResultKeptApart) {
    const std::string code = ShippedCode("Classic/World_1/Level_5.json");
    e2e::TempDir data;
    const e2e::ProcessResult r =
        e2e::RunProcess({kGame, "--headless", "--code", code, "--autoplay", "1", "--data-dir", data.path()});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto lines = e2e::Lines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    // Searching backwards from position 0 can match only at 0, so this tests how the line begins.
    EXPECT_EQ(lines[0].rfind(fmt::format("code/{} moves=", code), 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" stars=3"), std::string::npos) << lines[0];

    const std::string db = data.File("settings.db");
    // The offset 6 skips "moves=", and stoi stops at the first non-digit: from "moves=12 stars=3"
    // it reads 12, which becomes text again to compare with the query's result.
    const std::string moves = std::to_string(std::stoi(lines[0].substr(lines[0].find("moves=") + 6)));
    EXPECT_EQ(settingsfiles::Query(db, fmt::format("SELECT value FROM prefs WHERE key = 'code_best_move_{}'", code)), moves);
    EXPECT_EQ(settingsfiles::Query(db, fmt::format("SELECT value FROM prefs WHERE key = 'code_stars_{}'", code)), "3");
    // LIKE matches from the start of the key, so the code_best_move_ and code_stars_ rows checked
    // above do not count here.
    EXPECT_EQ(settingsfiles::Query(db, "SELECT count(*) FROM prefs WHERE key LIKE 'best_move_%' OR key LIKE 'num_star_%'"
                                       " OR key LIKE 'unlocked_level_%' OR key LIKE 'unlock_world_%'"
                                       " OR key LIKE 'continue%' OR key LIKE 'current%'"),
              "0");
}

TEST(CodeEndToEnd, ABadCodeIsRefusedWithItsReasonBeforeTheGameStarts) {
    const std::string code = ShippedCode("Star/World_0/Level_0.json");
    e2e::TempDir data;
    // The first case drops the last four characters, the number its reason names; the second puts
    // C in place of the leading version character.
    const struct {
        std::string code;
        std::string reason;
    } cases[] = {
        {code.substr(0, code.size() - 4), "the code is cut short: 4 characters are missing"},
        {fmt::format("C{}", code.substr(1)), "the code is of version C"},
    };
    for (const auto& c : cases) {
        const e2e::ProcessResult r = e2e::RunProcess({kGame, "--headless", "--frames", "5", "--code", c.code, "--data-dir", data.path()});
        EXPECT_EQ(r.exitCode, 2) << c.code;
        EXPECT_NE(r.err.find("--code"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(data.File("settings.db"))) << "nothing started";
    }
    // The code itself is valid here; asking for two levels is what gets refused, since a code
    // holds one.
    const e2e::ProcessResult many = e2e::RunProcess({kGame, "--headless", "--code", code, "--autoplay", "2", "--data-dir", data.path()});
    EXPECT_EQ(many.exitCode, 2);
    EXPECT_NE(many.err.find("N must be 1"), std::string::npos) << many.err;
}

}  // namespace
