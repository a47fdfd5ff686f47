// Autoplay through the real scenes with the shipped levels: solver moves as pointer drags, one line
// per level, Next pressed on the level-complete dialog, the exit code.
#include "features/play/GameFixture.h"

#include "app/Autoplay.h"

#include <regex>
#include <sstream>

namespace gametest {
namespace {

// Plays levels through the autoplay service in the fixture's engine and checks the printed lines,
// the exit code and the stored progress. A test first prepares what it needs of level files and
// preferences and then calls Run, which starts the service and steps the clock until the run is
// finished or the time is up. The start position comes from the preferences, so they must be set
// before Run. The last test needs no engine: it asks AutoplayStart directly where a run would
// begin.
class AutoplayTest : public GameTest {
protected:
    // Steps until the run ends (at most `seconds` of game time); returns the printed lines.
    std::vector<std::string> Run(app::AutoplayOptions options, double seconds = 120) {
        auto& autoplay = engine.Service<app::Autoplay>();
        autoplay.Begin(std::move(options), out);
        while (!autoplay.finished() && engine.time().time < seconds) clock.Step();
        // The time limit ends the loop as well, so a run that gets stuck shows up as missing lines
        // and not as a test that never returns.
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Belongs to the fixture because the service writes to it during the steps after Begin, and
    // the tests print it when the line count is wrong.
    std::ostringstream out;
};

TEST_F(AutoplayTest, TheFirstThreeClassicLevelsAreWonByDragsAndReportedOneLineEach) {
    clock.SetFrameSeconds(1.0 / 60.0);
    app::AutoplayOptions options;
    options.levels = 3;
    options.mode = "Classic";
    const auto lines = Run(options);
    ASSERT_TRUE(engine.Service<app::Autoplay>().finished());
    ASSERT_EQ(lines.size(), 3u) << out.str();
    // The groups capture level, moves and target. Three stars are part of the pattern, so a level
    // won with fewer does not match.
    const std::regex form(R"(Classic/0/(\d+) moves=(\d+) target=(\d+) stars=3)");
    for (int i = 0; i < 3; ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[static_cast<size_t>(i)], m, form)) << lines[static_cast<size_t>(i)];
        EXPECT_EQ(std::stoi(m[1]), i);
        EXPECT_LE(std::stoi(m[2]), std::stoi(m[3]));
    }
    EXPECT_EQ(engine.Service<app::Autoplay>().exitCode(), 0);
    EXPECT_TRUE(engine.QuitRequested());
    // Levels 0, 1 and 2 have been won, so 3 is now both the unlocked level and the one to continue
    // with.
    EXPECT_EQ(Prefs::GetUnlockedLevel("Classic", 0), 3);
    EXPECT_EQ(Prefs::continuePlayMode(), "Classic");
    EXPECT_EQ(Prefs::continuePlayLevel(), 3);
}

TEST_F(AutoplayTest, StarLevelsAreSolvedThroughEveryStarForThreeStars) {
    clock.SetFrameSeconds(1.0 / 60.0);
    app::AutoplayOptions options;
    options.levels = 2;
    options.mode = "Star";
    const auto lines = Run(options);
    ASSERT_EQ(lines.size(), 2u) << out.str();
    const std::regex form(R"(Star/0/\d+ moves=\d+ target=\d+ stars=3)");
    for (const auto& line : lines) EXPECT_TRUE(std::regex_match(line, form)) << line;
    EXPECT_EQ(engine.Service<app::Autoplay>().exitCode(), 0);
}

TEST_F(AutoplayTest, ALevelThatCannotBeLoadedFailsTheRunWithExitOne) {
    // Both copies of the level are unreadable, so the load fails whichever of them is used.
    WriteLevel("Classic", 0, 0, "not a level");
    WriteShippedLevel("Classic", 0, 0, "not a level either");
    app::AutoplayOptions options;
    options.levels = 2;
    options.mode = "Classic";
    const auto lines = Run(options, 20);
    // Two levels were asked for, but the first failure ends the run, so only one line is printed.
    ASSERT_EQ(lines.size(), 1u) << out.str();
    EXPECT_EQ(lines[0], "Classic/0/0 failed: the level could not be loaded");
    EXPECT_EQ(engine.Service<app::Autoplay>().exitCode(), 1);
}

TEST_F(AutoplayTest, AfterAWorldsLastLevelItGoesOnInTheNextWorldAndStopsAfterTheLastWorld) {
    WriteLevel("Classic", 2, 59, kOneMoveLevel);
    WriteLevel("Classic", 3, 0, kOneMoveLevel);
    WriteLevel("Classic", 3, 59, kOneMoveLevel);
    // The options name no mode, so the run starts from this continue position. Levels count from 0
    // and 59 is the last of a world, so 2/59 is followed by 3/0.
    Prefs::continuePlayMode("Classic");
    Prefs::continuePlayWorld(2);
    Prefs::continuePlayLevel(59);
    Prefs::UnlockWorld("Classic", 2);
    app::AutoplayOptions options;
    options.levels = 2;
    auto lines = Run(options);
    ASSERT_EQ(lines.size(), 2u) << out.str();
    EXPECT_EQ(lines[0], "Classic/2/59 moves=1 target=1 stars=3");
    EXPECT_EQ(lines[1], "Classic/3/0 moves=1 target=1 stars=3");
    EXPECT_EQ(engine.Service<app::Autoplay>().exitCode(), 0);
}

TEST_F(AutoplayTest, PastTheLastLevelOfTheLastWorldTheRunFails) {
    // World 3 is the last one: its level 59 can be won, but the second level asked for does not
    // exist.
    WriteLevel("Classic", 3, 59, kOneMoveLevel);
    Prefs::continuePlayMode("Classic");
    Prefs::continuePlayWorld(3);
    Prefs::continuePlayLevel(59);
    Prefs::UnlockWorld("Classic", 3);
    app::AutoplayOptions options;
    options.levels = 2;
    const auto lines = Run(options);
    ASSERT_EQ(lines.size(), 2u) << out.str();
    EXPECT_EQ(lines[0], "Classic/3/59 moves=1 target=1 stars=3");
    // The failure line names the level just won, since there is no next position to report.
    EXPECT_EQ(lines[1], "Classic/3/59 failed: there is no level after this one");
    EXPECT_EQ(engine.Service<app::Autoplay>().exitCode(), 1);
}

TEST(AutoplayStart, TheContinuePositionOrTheRequestedModesFirstUnpassedLevel) {
    // Has to come first: the start at 0/0 expected for Classic below holds only while no progress
    // is stored for it.
    PlayerPrefs::UseInMemory();
    Prefs::continuePlayMode("Star");
    Prefs::continuePlayWorld(1);
    Prefs::continuePlayLevel(7);
    app::PlayPosition p = app::AutoplayStart(std::nullopt);
    EXPECT_EQ(p.mode, "Star");
    EXPECT_EQ(p.world, 1);
    EXPECT_EQ(p.level, 7);
    // A requested mode sets the stored Star position aside and goes by the progress in that mode,
    // which is still empty.
    p = app::AutoplayStart(std::string("Classic"));
    EXPECT_EQ(p.mode, "Classic");
    EXPECT_EQ(p.world, 0);
    EXPECT_EQ(p.level, 0);
    // An unlocked level of 60 means that levels 0 to 59 are all passed, so the search moves on to
    // world 1 and stops at its level 12.
    Prefs::SetUnlockedLevel("Classic", 0, 60);
    Prefs::UnlockWorld("Classic", 1);
    Prefs::SetUnlockedLevel("Classic", 1, 12);
    p = app::AutoplayStart(std::string("Classic"));
    EXPECT_EQ(p.world, 1);
    EXPECT_EQ(p.level, 12);
}

}  // namespace
}  // namespace gametest
