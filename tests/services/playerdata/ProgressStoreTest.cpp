// The progress keys in the clear: names, defaults, per-mode separation and the completion rules.
#include "PlayerDataFixture.h"

#include "services/playerdata/Prefs.h"
#include "services/playerdata/ProgressRules.h"
#include "rules/Const.h"

#include <fmt/format.h>

#include <functional>
#include <limits>
#include <variant>

using engine::PlayerPrefs;

namespace {

// Checks stored progress from two sides: a value goes in through the Prefs accessors and is looked
// up under its raw PlayerPrefs key, or goes in raw and is read back through Prefs. Many accessors
// build their key from the stored current mode, world and level, so tests set that position before
// touching stars, best moves or the unlocked level. The later tests run ProgressRules on top of
// the same keys and read the resulting unlocks and continue position. The fixture gives each test
// its own settings file, so a key that was not written reads as its default.
class ProgressStoreTest : public PlayerDataTest {};

// The two mode defaults differ: the current mode starts as Classic, the continue mode as Star. A
// best move of -1 means no record yet, which leaves 0 free to be a real count.
TEST_F(ProgressStoreTest, FreshInstallDefaults) {
    EXPECT_EQ(Prefs::currentMode(), "Classic");
    EXPECT_EQ(Prefs::currentWorld(), 0);
    EXPECT_EQ(Prefs::currentLevel(), 0);
    EXPECT_EQ(Prefs::unlockedLevel(), 0);
    EXPECT_EQ(Prefs::bestMove(), -1);
    EXPECT_EQ(Prefs::continuePlayMode(), "Star");
    EXPECT_EQ(Prefs::continuePlayWorld(), 0);
    EXPECT_EQ(Prefs::continuePlayLevel(), 0);
    for (const char* mode : {"Classic", "Star"}) {
        EXPECT_TRUE(Prefs::IsWorldUnlocked(mode, 0)) << mode;
        for (int w = 1; w < Const::NUMWORLD; ++w) EXPECT_FALSE(Prefs::IsWorldUnlocked(mode, w)) << mode << w;
        for (int w = 0; w < Const::NUMWORLD; ++w) EXPECT_EQ(Prefs::GetUnlockedLevel(mode, w), 0);
    }
    // World 3, level 59 is the last level there is, since both indexes start at 0.
    EXPECT_EQ(Prefs::GetNumStar(3, 59), 0);
    EXPECT_EQ(Prefs::noti3Ruby() + Prefs::noti4Ruby() + Prefs::noti5Ruby() + Prefs::noti6Ruby() + Prefs::noti7Ruby(), 0);
}

// Each writer must land under exactly its key, in the clear, with the engine's integer or text form.
TEST_F(ProgressStoreTest, EveryWriterUsesItsKeyInTheClear) {
    // The alternative held in `stored` selects the check: an int must be stored as an integer, a
    // string as text.
    struct Case {
        const char* key;
        std::function<void()> write;
        std::variant<int, std::string> stored;
    };
    // The cases run in this order against one store. The first three set Star, world 2, level 15,
    // which is why bestMove(11) must land under best_move_Star_2_15. SetNumStar takes its world
    // and level as arguments but still takes the mode from the current one, so moving or removing
    // the first rows changes the keys expected further down.
    const std::vector<Case> cases = {
        {"currentMode", [] { Prefs::currentMode("Star"); }, std::string("Star")},
        {"currentWorld", [] { Prefs::currentWorld(2); }, 2},
        {"currentLevel", [] { Prefs::currentLevel(15); }, 15},
        {"unlocked_level_Star_2", [] { Prefs::SetUnlockedLevel("Star", 2, 7); }, 7},
        // The properties below follow the current mode, world and level set by the first three cases.
        {"unlocked_level_Star_2", [] { Prefs::unlockedLevel(8); }, 8},
        {"best_move_Star_2_15", [] { Prefs::bestMove(11); }, 11},
        {"num_star_Star_2_15", [] { Prefs::SetNumStar(2, 15, 3); }, 3},
        {"num_star_Star_1_0", [] { Prefs::SetNumStar(1, 0, 1); }, 1},
        {"unlock_world_Classic_3", [] { Prefs::UnlockWorld("Classic", 3); }, 1},
        {"continue_play_mode", [] { Prefs::continuePlayMode("Classic"); }, std::string("Classic")},
        {"continue_play_world", [] { Prefs::continuePlayWorld(3); }, 3},
        {"continue_play_level", [] { Prefs::continuePlayLevel(59); }, 59},
        {"noti_3_ruby", [] { Prefs::noti3Ruby(30); }, 30},
        {"noti_4_ruby", [] { Prefs::noti4Ruby(40); }, 40},
        {"noti_5_ruby", [] { Prefs::noti5Ruby(50); }, 50},
        {"noti_6_ruby", [] { Prefs::noti6Ruby(60); }, 60},
        {"noti_7_ruby", [] { Prefs::noti7Ruby(70); }, 70},
    };
    for (const Case& c : cases) {
        c.write();
        // An absent key would make the reads below compare a fallback value, so the test stops
        // here instead.
        ASSERT_TRUE(PlayerPrefs::HasKey(c.key)) << c.key;
        if (const int* i = std::get_if<int>(&c.stored)) {
            // FindString gives null for a value not held as text, which tells a stored 15 from a
            // stored "15".
            EXPECT_EQ(PlayerPrefs::Store().FindString(c.key), nullptr) << c.key << " should be an integer";
            EXPECT_EQ(PlayerPrefs::GetInt(c.key, -999), *i) << c.key;
        } else {
            EXPECT_EQ(PlayerPrefs::GetString(c.key), std::get<std::string>(c.stored)) << c.key;
        }
    }
    // Reading back after the whole table has run also shows that no later write disturbed an
    // earlier key. The value is 8 because the property wrote over the 7 that SetUnlockedLevel had
    // put under the same key, and it is found only because continuePlayMode("Classic") left the
    // current mode at Star.
    EXPECT_EQ(Prefs::unlockedLevel(), 8);
    EXPECT_EQ(Prefs::GetUnlockedLevel("Star", 2), 8);
    EXPECT_EQ(Prefs::bestMove(), 11);
    EXPECT_EQ(Prefs::GetNumStar(2, 15), 3);
    EXPECT_TRUE(Prefs::IsWorldUnlocked("Classic", 3));
    EXPECT_FALSE(Prefs::IsWorldUnlocked("Star", 3));
    EXPECT_EQ(Prefs::noti7Ruby(), 70);
    // No progress write reaches the disk by itself.
    EXPECT_FALSE(OnDisk("currentLevel").has_value());
}

// World 0 counts as open even with an explicit 0 stored, so a damaged flag cannot lock the player
// out of the first world.
TEST_F(ProgressStoreTest, WorldZeroIsOpenWhateverItsKeyHolds) {
    PlayerPrefs::SetInt("unlock_world_Classic_0", 0);
    EXPECT_TRUE(Prefs::IsWorldUnlocked("Classic", 0));
    PlayerPrefs::SetInt("unlock_world_Classic_1", 2);
    EXPECT_FALSE(Prefs::IsWorldUnlocked("Classic", 1)) << "only the value 1 opens a world";
}

// World and level stay at 1 and 4 throughout; only the mode changes, so any value that leaked
// across would show at once.
TEST_F(ProgressStoreTest, StarsAndBestMovesAreSeparatePerMode) {
    Prefs::currentWorld(1);
    Prefs::currentLevel(4);
    Prefs::currentMode("Classic");
    Prefs::SetNumStar(1, 4, 3);
    Prefs::bestMove(9);
    Prefs::currentMode("Star");
    EXPECT_EQ(Prefs::GetNumStar(1, 4), 0);
    EXPECT_EQ(Prefs::bestMove(), -1);
    // This lower count must go to the Star key and leave the 3 stored for Classic alone.
    Prefs::SetNumStar(1, 4, 1);
    Prefs::currentMode("Classic");
    EXPECT_EQ(Prefs::GetNumStar(1, 4), 3);
    EXPECT_EQ(Prefs::bestMove(), 9);
}

// Stars are progress: a worse replay keeps the best count, under the same key and in the same form.
TEST_F(ProgressStoreTest, SetNumStarKeepsTheBestCount) {
    Prefs::SetNumStar(0, 0, 1);
    EXPECT_EQ(Prefs::GetNumStar(0, 0), 1);
    Prefs::SetNumStar(0, 0, 3);
    Prefs::SetNumStar(0, 0, 1);
    Prefs::SetNumStar(0, 0, 0);
    EXPECT_EQ(Prefs::GetNumStar(0, 0), 3);
    // The raw read, with -1 as its fallback, proves that the 3 is really stored as an integer
    // under the usual key.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("num_star_Classic_0_0", -1), 3);
}

// KeepBestMove returns whether it stored the count, and fewer moves are better.
TEST_F(ProgressStoreTest, KeepBestMoveStoresOnlyABetterCount) {
    Prefs::currentLevel(3);
    struct Step {
        int moves;
        bool stored;
        int best;
    };
    // The steps build on one another. 12 is stored because there is no record, a second 12 is a
    // tie and 15 is worse, so both are refused, and 7 replaces 12. -1 is refused although it is
    // below 7, because it stands for no record, while 0 is a valid count and wins.
    for (const Step& s : {Step{12, true, 12}, Step{12, false, 12}, Step{15, false, 12}, Step{7, true, 7},
                          Step{-1, false, 7}, Step{0, true, 0}}) {
        EXPECT_EQ(ProgressRules::KeepBestMove(s.moves), s.stored) << s.moves;
        EXPECT_EQ(Prefs::bestMove(), s.best) << s.moves;
    }
    Prefs::currentLevel(4);
    EXPECT_EQ(Prefs::bestMove(), -1) << "another level has its own best";
}

// Values the game never writes, as an edited or damaged file holds them. Callers do arithmetic on
// what they read (3 - stars, level + 1, world + 1), so each reads within its range, with one line.
TEST_F(ProgressStoreTest, AStoredValueOutsideItsRangeReadsAsTheNearestEnd) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    // The ranges covered are 0 to 3 stars, 0 to 60 unlocked levels, worlds 0 to 3, levels 0 to 59,
    // and best moves from -1 upwards.
    const struct {
        const char* key;
        int stored;
        std::function<int()> read;
        int expected;
    } cases[] = {
        {"num_star_Classic_0_0", kMin, [] { return Prefs::GetNumStar(0, 0); }, 0},
        {"num_star_Classic_0_0", -1, [] { return Prefs::GetNumStar(0, 0); }, 0},
        {"num_star_Classic_0_0", 4, [] { return Prefs::GetNumStar(0, 0); }, 3},
        {"num_star_Classic_0_0", kMax, [] { return Prefs::GetNumStar(0, 0); }, 3},
        {"unlocked_level_Classic_0", kMin, [] { return Prefs::unlockedLevel(); }, 0},
        {"unlocked_level_Classic_0", 61, [] { return Prefs::unlockedLevel(); }, Const::NUMLEVEL},
        {"unlocked_level_Star_2", kMax, [] { return Prefs::GetUnlockedLevel("Star", 2); }, Const::NUMLEVEL},
        {"currentWorld", kMax, [] { return Prefs::currentWorld(); }, Const::NUMWORLD - 1},
        {"currentWorld", -5, [] { return Prefs::currentWorld(); }, 0},
        {"currentLevel", Const::NUMLEVEL, [] { return Prefs::currentLevel(); }, Const::NUMLEVEL - 1},
        {"currentLevel", kMin, [] { return Prefs::currentLevel(); }, 0},
        {"best_move_Classic_0_0", -7, [] { return Prefs::bestMove(); }, -1},
        {"best_move_Classic_0_0", kMin, [] { return Prefs::bestMove(); }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} = {}", c.key, c.stored));
        // Cases share keys and position: a currentWorld left over from an earlier row would change
        // which key bestMove() looks up. After the wipe the position is the default Classic, world
        // 0, level 0.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(c.key, c.stored);
        // Reopening makes the value pass through the file, as a damaged one would arrive.
        Restart();
        // Capturing starts after the write and the restart, so the single line counted below
        // belongs to the read.
        engine::LogCapture log;
        EXPECT_EQ(c.read(), c.expected);
        // The next line indexes the first entry, so an empty log has to end the test here.
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& line = log.Lines()[0].text;
        EXPECT_TRUE(line.starts_with(fmt::format("Progress setting \"{}\" holds {}, outside ", c.key, c.stored))) << line;
        EXPECT_TRUE(line.ends_with(fmt::format("; it reads as {}", c.expected))) << line;
        // The correction applies to the value returned; the stored one stays as it was.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), c.stored) << "a read writes nothing";
    }
    // The ends of each range themselves read as they are, silently.
    PlayerPrefs::SetInt("num_star_Classic_0_0", 3);
    // The last case left no position keys behind, so the accessors below still resolve to Classic,
    // world 0, level 0.
    PlayerPrefs::SetInt("unlocked_level_Classic_0", Const::NUMLEVEL);
    PlayerPrefs::SetInt("best_move_Classic_0_0", -1);
    engine::LogCapture log;
    EXPECT_EQ(Prefs::GetNumStar(0, 0), 3);
    EXPECT_EQ(Prefs::unlockedLevel(), Const::NUMLEVEL);
    EXPECT_EQ(Prefs::bestMove(), -1);
    EXPECT_TRUE(log.Lines().empty());
}

// The completion rules add 1 to the level and the world; with the largest int stored for both (and
// for the unlocked level) that used to run past the int range.
TEST_F(ProgressStoreTest, CompletingWithOutOfRangeStoredValuesStaysInRange) {
    Prefs::currentMode("Star");
    PlayerPrefs::SetInt("currentWorld", std::numeric_limits<int>::max());
    PlayerPrefs::SetInt("currentLevel", std::numeric_limits<int>::max());
    // The key names world 3 because the oversized currentWorld above reads as 3.
    PlayerPrefs::SetInt("unlocked_level_Star_3", std::numeric_limits<int>::max());
    ProgressRules::CompleteCurrentLevel();
    // Read as world 3, level 59, all 60 passed: nothing opens, and Play stays on the last level.
    EXPECT_EQ(Prefs::unlockedLevel(), Const::NUMLEVEL);
    // With all 60 levels already passed this counts as a replay, so not even the flag for the
    // world after the last is written.
    EXPECT_FALSE(PlayerPrefs::HasKey("unlock_world_Star_4"));
    EXPECT_EQ(Prefs::continuePlayWorld(), 3);
    EXPECT_EQ(Prefs::continuePlayLevel(), 59);
}

// Classic is used because the continue mode defaults to Star; with Star the mode check would pass
// even if nothing had been written.
TEST_F(ProgressStoreTest, EnteringALevelMakesItTheContinuePosition) {
    Prefs::currentMode("Classic");
    Prefs::currentWorld(2);
    Prefs::currentLevel(17);
    ProgressRules::EnterCurrentLevel();
    EXPECT_EQ(Prefs::continuePlayMode(), "Classic");
    EXPECT_EQ(Prefs::continuePlayWorld(), 2);
    EXPECT_EQ(Prefs::continuePlayLevel(), 17);
}

// One completed level and its expected outcome. Levels count from 0 while the unlocked value runs
// from 0 to 60, so a level equal to `unlockedBefore` is the highest open one, and a lower level is
// a replay.
struct Completion {
    const char* name;
    int world, level, unlockedBefore;
    int unlockedAfter;
    int openedWorld;  // -1: no world flag written
    int continueWorld, continueLevel;
};

class CompletionTest : public PlayerDataTest, public ::testing::WithParamInterface<Completion> {};

TEST_P(CompletionTest, UnlocksAndMovesTheContinuePosition) {
    const Completion& c = GetParam();
    Prefs::currentMode("Star");
    Prefs::currentWorld(c.world);
    Prefs::currentLevel(c.level);
    // This writes under the current mode and world, so it has to follow the two setters above.
    Prefs::unlockedLevel(c.unlockedBefore);
    ProgressRules::CompleteCurrentLevel();
    EXPECT_EQ(Prefs::unlockedLevel(), c.unlockedAfter);
    // The loop includes NUMWORLD itself, one past the last real world, because finishing the last
    // world writes that flag.
    for (int w = 1; w <= Const::NUMWORLD; ++w)
        EXPECT_EQ(PlayerPrefs::HasKey("unlock_world_Star_" + std::to_string(w)), w == c.openedWorld) << w;
    EXPECT_FALSE(PlayerPrefs::HasKey("unlock_world_Classic_" + std::to_string(c.world + 1)));
    EXPECT_EQ(Prefs::continuePlayMode(), "Star");
    EXPECT_EQ(Prefs::continuePlayWorld(), c.continueWorld);
    EXPECT_EQ(Prefs::continuePlayLevel(), c.continueLevel);
}

// The row at world 1, level 59 with 59 unlocked raises the count to 60, opens world 2 and
// continues at its level 0. With 60 already unlocked no flag is written, yet the continue position
// still moves to world 2. The names become part of the test names, so they must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rules, CompletionTest,
    ::testing::Values(Completion{"HighestOpenLevel", 0, 0, 0, 1, -1, 0, 1},
                      Completion{"PassedLevelChangesNothingButTheContinuePosition", 1, 3, 10, 10, -1, 1, 4},
                      Completion{"LastLevelOpensTheNextWorld", 1, 59, 59, 60, 2, 2, 0},
                      Completion{"ReplayedLastLevelOpensNothing", 1, 59, 60, 60, -1, 2, 0},
                      // There is no world 4: its flag is written, but Play stays on a level that exists.
                      Completion{"LastLevelOfTheLastWorld", 3, 59, 59, 60, 4, 3, 59}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
