// The level verifier: a sound record passes, and each kind of broken record is named.
#include "support/BoardText.h"

#include "rules/LevelJson.h"
#include "rules/LevelVerifier.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Mode = Level::LevelMode;

// Rows are written from the top down, while y counts from the bottom. The gap is at (1, 1) with
// the straight below it at (1, 0), so one slide up joins start and goal. That gives an optimum of
// 1 against a target of 2, and the hint lists the cells of the finished track.
Level GoodClassic() {
    return LevelFromText(Mode::Classic, 2, {".. .. ..", "S> .. G<", ".. N- .."}, {{0, 1}, {1, 1}, {2, 1}});
}

// Two starred straights already lie on the middle row. The third, at (3, 1), slides up into (3,
// 2), so a single move completes the track with all three stars.
Level GoodStar() {
    return LevelFromText(Mode::Star, 0,
                         {".. .. .. .. ..", ".. .. .. .. ..", "S> N-* N-* .. G<", ".. .. .. N-* ..", ".. .. .. .. .."},
                         {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}});
}

void SetCell(Level& level, GridPos p, const std::string& token) {
    // Index counts row by row from the bottom: in a 3x3 level (1, 0) is entry 1 and (1, 1) is
    // entry 4. There is no range check, so p must lie on the board and maps must still have its
    // full length.
    level.maps[static_cast<std::size_t>(p.Index(level.size))] = CellFromText(token);
}

TEST(LevelVerifier, SoundRecordsPass) {
    LevelFacts facts;
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // unexpected faults.
    EXPECT_EQ(LevelVerifier().Check(GoodClassic(), &facts), std::vector<std::string>{});
    EXPECT_EQ(facts.optimum, 1);
    EXPECT_EQ(LevelVerifier().Check(GoodStar(), &facts), std::vector<std::string>{});
    EXPECT_EQ(facts.starOptimum, 1);
}

struct BrokenCase {
    // Becomes the suffix of the test name, so it must be unique and hold only letters and digits.
    const char* name;
    std::function<Level()> make;
    // A fragment of the expected message, not the whole text.
    const char* fault;
};

class BrokenRecords : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenRecords, AreCaught) {
    const auto faults = LevelVerifier().Check(GetParam().make());
    ASSERT_FALSE(faults.empty());
    bool named = false;
    // One defect can break several rules at once, so the expected fragment may turn up in any of
    // the reported faults.
    for (const auto& f : faults) named = named || f.find(GetParam().fault) != std::string::npos;
    EXPECT_TRUE(named) << "faults: " << ::testing::PrintToString(faults);
}

// Each edited case changes its own copy of a sound record, so the defect stands alone.
// StarOutOfReach takes the star off (1, 2) and puts one on a fixed corner tile: the count stays at
// three, and only the search can find the fault.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenRecords,
    ::testing::Values(
        BrokenCase{"ShortMaps", [] { auto l = GoodClassic(); l.maps.pop_back(); return l; }, "maps has 8 entries"},
        BrokenCase{"NoGoal", [] { auto l = GoodClassic(); SetCell(l, {2, 1}, ".."); return l; }, "0 goal tiles"},
        BrokenCase{"AlreadySolved", [] { auto l = GoodClassic(); SetCell(l, {1, 0}, ".."); SetCell(l, {1, 1}, "N-"); return l; },
                   "already complete at the start"},
        BrokenCase{"Unsolvable", [] { auto l = GoodClassic(); SetCell(l, {1, 0}, "N|"); return l; }, "not solvable"},
        BrokenCase{"TargetBelowOptimum", [] { auto l = GoodClassic(); l.targetMove = 0; return l; }, "below the optimum 1"},
        BrokenCase{"HintReversed", [] { auto l = GoodClassic(); l.hintPath = {{2, 1}, {1, 1}, {0, 1}}; return l; }, "starts at (2, 1)"},
        BrokenCase{"HintEndsEarly", [] { auto l = GoodClassic(); l.hintPath = {{0, 1}, {1, 1}}; return l; }, "not at the goal cell"},
        BrokenCase{"HintJumps", [] { auto l = GoodClassic(); l.hintPath = {{0, 1}, {2, 1}}; return l; }, "not neighbours"},
        BrokenCase{"HintOnePoint", [] { auto l = GoodClassic(); l.hintPath = {{0, 1}}; return l; }, "has 1 points"},
        BrokenCase{"HintUnreachable",
                   [] { auto l = GoodClassic(); l.hintPath = {{0, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 1}}; return l; },
                   "not the track of a first complete track reachable"},
        BrokenCase{"ClassicWithStar", [] { auto l = GoodClassic(); SetCell(l, {1, 0}, "N-*"); return l; }, "has no stars, it has 1"},
        BrokenCase{"StarWithTwoStars", [] { auto l = GoodStar(); SetCell(l, {3, 1}, "N-"); return l; }, "needs 3 starred tiles, it has 2"},
        BrokenCase{"StarOutOfReach",
                   [] { auto l = GoodStar(); SetCell(l, {1, 2}, "N-"); SetCell(l, {0, 0}, "F*"); return l; },
                   "no sequence of moves ends the level with all three stars"},
        // The starred straight can reach the gap only after the plain one has passed through it, and
        // that pass already completes the track with two stars: play ends there.
        BrokenCase{"StarsOnlyPastACompleteTrack",
                   [] {
                       // Start and goal carry a star each, which makes three with the straight at
                       // (1, 3). Ignoring the early end, four slides down column 1 would park the
                       // plain tile at (1, 0) and bring the starred one to (1, 1).
                       return LevelFromText(Mode::Star, 0, {"F N-* F F", "F N- F F", "S>* .. G<* F", "F .. F F"},
                                            {{0, 1}, {1, 1}, {2, 1}});
                   },
                   "no sequence of moves ends the level with all three stars"},
        BrokenCase{"StarHintPastACompleteTrack",
                   [] {
                       // Same record as the case above, matched against the hint's own message:
                       // both faults must be reported together.
                       return LevelFromText(Mode::Star, 0, {"F N-* F F", "F N- F F", "S>* .. G<* F", "F .. F F"},
                                            {{0, 1}, {1, 1}, {2, 1}});
                   },
                   "hintPath is not the track of a first complete track reachable from the start with all three stars"}),
    [](const auto& info) { return std::string(info.param.name); });

class VerifierFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests that run in parallel out of each other's folders.
        dir_ = fs::temp_directory_path() / ("gm_verify_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that stopped before TearDown may have left files under
        // this name.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void Write(const fs::path& rel, const std::string& text) {
        fs::create_directories((dir_ / rel).parent_path());
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before CheckFolder reads it.
        std::ofstream(dir_ / rel) << text;
    }
    fs::path dir_;
};

TEST_F(VerifierFiles, NamesTheFileOfEachFault) {
    // The text breaks off before the value of size, so parsing has to fail.
    Write("bad.json", "{\"mode\": \"Classic\", \"size\": ");
    Write("good.json", LevelJson::Format(GoodClassic()));
    const auto checks = LevelVerifier().CheckFolder(dir_);
    // Sound files get an entry too, with no faults. The fatal assert guards the indexing below,
    // which also relies on bad.json coming before good.json.
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_EQ(checks[0].file, dir_ / "bad.json");
    ASSERT_EQ(checks[0].faults.size(), 1u);
    EXPECT_NE(checks[0].faults[0].find("does not load"), std::string::npos);
    EXPECT_TRUE(checks[1].faults.empty());
}

TEST_F(VerifierFiles, ModeMustMatchItsFolderAndWorldsMustBeComplete) {
    Write("Star/World_0/Level_0.json", LevelJson::Format(GoodClassic()));
    const auto checks = LevelVerifier().CheckFolder(dir_);
    // Every other place of the Star mode is reported missing, by its expected path.
    ASSERT_EQ(checks.size(), 240u);
    int missing = 0;
    for (const auto& c : checks) {
        if (c.file == dir_ / "Star/World_0/Level_0.json") {
            ASSERT_FALSE(c.faults.empty());
            EXPECT_EQ(c.faults[0], "mode is Classic but the record lies in the Star folder");
        } else {
            // Compares the whole list, so an entry with a further fault would not count as merely
            // missing.
            missing += c.faults == std::vector<std::string>{"is missing"} ? 1 : 0;
        }
    }
    EXPECT_EQ(missing, 239);
}

}  // namespace
