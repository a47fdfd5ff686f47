// The level lookup over the user level folder and the shipped levels: a record of the player's that
// the reader refuses gives way to the shipped one, with a line in the log, and never blocks the level.
#include "features/play/GameFixture.h"

#include "features/play/LevelLookup.h"
#include "rules/LevelJson.h"

namespace gametest {
namespace {

// A lookup tries the record in the test's own level folder first and falls back to the shipped one
// if that is refused. The tests put good or broken records in that folder, call LevelLookup or
// enter the game scene, and compare the outcome with a level parsed independently.
class LevelLookupTest : public GameTest {
protected:
    // Reads the asset folder directly through LevelJson, so the expected level does not depend on
    // the lookup under test.
    static Level Shipped(std::string_view mode, int world, int level) {
        return LevelJson::Load(LevelFile(AssetLoader::LocateAssetDirectory() / "levels", mode, world, level));
    }
};

TEST_F(LevelLookupTest, ARefusedRecordOfThePlayersGivesWayToTheShippedOne) {
    std::string longHint = R"({"mode": "Classic", "size": 3, "hintPath": [)";
    // The first entry goes in without a comma, which keeps the 100,000-entry array well-formed
    // JSON.
    for (int i = 0; i < 100'000; ++i) longHint += i == 0 ? "[0, 0]" : ", [0, 0]";
    longHint += "]}";
    const struct {
        const char* what;
        std::string record;
    } cases[] = {
        {"an empty record", "{}"},
        {"not JSON", "not a level"},
        {"a field of the wrong kind", R"({"size": "four"})"},
        {"no goal", R"({"size": 2, "maps": [{"type": "Start", "paths": ["Right"]}, {"type": "Normal", "paths": ["Left", "Up"]},
                                            {"type": "None"}, {"type": "None"}]})"},
        {"two starts", R"({"size": 2, "maps": [{"type": "Start", "paths": ["Right"]}, {"type": "Goal", "paths": ["Left"]},
                                               {"type": "Start", "paths": ["Up"]}, {"type": "None"}]})"},
        {"a hint path longer than any board allows", longHint},
    };
    // World 1, level 7 must exist among the shipped levels, since every case below falls back to
    // it.
    const Level shipped = Shipped("Classic", 1, 7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteLevel("Classic", 1, 7, c.record);
        // A new capture for each case, because all cases write the same path: a line logged for an
        // earlier record would otherwise satisfy the checks below.
        LogCapture log;
        const auto level = LevelLookup::GetLevel("Classic", 1, 7);
        ASSERT_TRUE(level.has_value());
        EXPECT_EQ(*level, shipped);
        const std::string user = LevelFile(dir_ / "levels", "Classic", 1, 7).string();
        // A refusal leaves two lines: an error naming the player's file, then a warning that the
        // shipped level is played instead.
        EXPECT_TRUE(LogHas(log, LogLevel::Error, user + " cannot be read"));
        EXPECT_TRUE(LogHas(log, LogLevel::Warning, user + " refused; playing the shipped"));
    }
}

TEST_F(LevelLookupTest, APlayableRecordOfThePlayersIsStillPlayedFirst) {
    WriteLevel("Classic", 1, 7, kOneMoveLevel);
    LogCapture log;
    const auto level = LevelLookup::GetLevel("Classic", 1, 7);
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ(*level, LevelJson::Parse(kOneMoveLevel));
    // An accepted record logs nothing at all, so a line in the log always points to a problem with
    // a record.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LevelLookupTest, WhenNeitherRecordCanBeReadBothAreNamedAndThereIsNoLevel) {
    WriteLevel("Star", 2, 30, "{}");
    // Valid JSON, but with a mode alone it is no playable level, so the fallback is refused too.
    WriteShippedLevel("Star", 2, 30, R"({"mode": "Star"})");
    LogCapture log;
    EXPECT_FALSE(LevelLookup::GetLevel("Star", 2, 30).has_value());
    EXPECT_TRUE(LogHas(log, LogLevel::Error, LevelFile(dir_ / "levels", "Star", 2, 30).string() + " cannot be read"));
    EXPECT_TRUE(LogHas(log, LogLevel::Error, LevelFile(dir_ / "assets/levels", "Star", 2, 30).string() + " cannot be read"));
    // The warning belongs to a successful fallback; with no level to play it must not appear.
    EXPECT_FALSE(LogHas(log, LogLevel::Warning, "playing the shipped"));
}

// The game scene itself: the player's refused record does not send the player back to level select.
TEST_F(LevelLookupTest, TheGameScenePlaysTheShippedLevelInPlaceOfARefusedOne) {
    WriteLevel("Classic", 0, 4, "{}");
    SetCurrent("Classic", 0, 4);
    EnterGame();
    EXPECT_EQ(engine.activeSceneIndex(), content::kGameScene);
    ASSERT_NE(board(), nullptr);
    ASSERT_NE(board()->level, nullptr);
    // The player's record is an empty object, so matching tiles can only have come from the
    // shipped file.
    EXPECT_EQ(board()->level->maps, Shipped("Classic", 0, 4).maps);
    // Both end tiles being set shows that the board was built from that level, not merely that the
    // level was loaded.
    EXPECT_NE(board()->startTile.get(), nullptr);
    EXPECT_NE(board()->goalTile.get(), nullptr);
}

}  // namespace
}  // namespace gametest
