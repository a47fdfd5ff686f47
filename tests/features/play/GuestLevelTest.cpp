// A guest level on the real game scene: its own record and result sink, the shipped progress left
// alone, the level-complete dialog's Replay, Levels and Next for it, and the session's end.
#include "GameFixture.h"

#include "features/play/GuestLevel.h"
#include "features/play/WinDialog.h"
#include "rules/LevelJson.h"

#include <map>

namespace gametest {
namespace {

// Plays a one-move level through to the win dialog, or leaves it half-played, and checks what
// reaches the caller's callbacks and what stays in the stored preferences. A guest test builds its
// play with MakePlay, starts it with Begin, moves the tile with Slide and fetches the dialog with
// WinAfterBall. The result callback fills the fixture's two vectors, which the tests then count.
// The last test plays the same board as a numbered level, for comparison.
class GuestTest : public GameTest {
protected:
    GuestPlay MakePlay() {
        GuestPlay play;
        play.level = LevelJson::Parse(kOneMoveLevel);
        play.title = "代码关卡";
        play.subtitle = "测试";
        // Worse than the one-move, three-star win the tests make, so a win has to replace it: the
        // best shown goes from 4 to 1.
        play.bestMove = 4;
        play.bestStars = 1;
        play.onResult = [this](const GuestResult& r) {
            results.push_back(r);
            // A write of the sink's own, so the stored values change by exactly one known key,
            // which the progress check takes out again.
            PlayerPrefs::SetInt("guest_sink", r.moves);
            inSavePoint.push_back(PlayerPrefs::InSavePoint());
        };
        return play;
    }
    void Begin(GuestPlay play) {
        GuestLevel::Play(engine, std::move(play), false);
        Step(3);
    }
    // Reads each key both as a string and as an int with fallback -7, so two snapshots can be
    // compared without knowing which type a key holds.
    std::map<std::string, std::string> StoredValues() const {
        std::map<std::string, std::string> values;
        for (std::string_view key : PlayerPrefs::Store().Keys())
            values[std::string(key)] = PlayerPrefs::GetString(key, "") + "/" + std::to_string(PlayerPrefs::GetInt(key, -7));
        return values;
    }
    // Lets 300 frames pass for the ball to arrive. The result is null when no dialog is open or
    // another kind is, so callers assert it before use.
    WinDialog* WinAfterBall() {
        Seconds(3);
        return dynamic_cast<WinDialog*>(currentDialog());
    }
    GameObject* WinButton(WinDialog* win, std::string_view name) {
        return win->gameObject()->FindInDescendants(name);
    }

    // Entry i here and in inSavePoint come from the same callback run.
    std::vector<GuestResult> results;
    std::vector<bool> inSavePoint;
};

TEST_F(GuestTest, AWinGoesToTheSinkOnceAndTheShippedProgressIsLeftAlone) {
    SetCurrent("Classic", 2, 17);
    Prefs::UnlockWorld("Classic", 2);
    Prefs::unlockedLevel(17);
    PlayerPrefs::Save();
    // Taken before the session begins, so anything written by its start counts as a change too.
    auto before = StoredValues();

    Begin(MakePlay());
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->size, 3);
    EXPECT_EQ(board()->worldNameText->text(), "代码关卡");
    EXPECT_EQ(board()->levelNameText->text(), "测试");
    EXPECT_EQ(board()->bestMoveText->text(), "4");
    EXPECT_FALSE(controller()->skipLevelTr->activeSelf());
    // Called directly because the hidden button can't be clicked: the skip itself must also do
    // nothing in a guest level.
    controller()->SkipLevel();
    EXPECT_EQ(currentDialog(), nullptr);

    Slide(1, 1, 0, -1);
    // The result is already there when the slide has landed, before the win dialog; the count is
    // checked again once the dialog is open.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].won);
    EXPECT_EQ(results[0].moves, 1);
    EXPECT_EQ(results[0].stars, 3);
    EXPECT_EQ(inSavePoint, std::vector<bool>{true});
    EXPECT_EQ(board()->bestMoveText->text(), "1");

    WinDialog* win = WinAfterBall();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->levelName->text(), "代码关卡");
    EXPECT_EQ(results.size(), 1u);

    // Every stored value but the sink's own is as it was: no current, unlocked, continue, best or star key.
    auto after = StoredValues();
    after.erase("guest_sink");
    for (auto& [key, value] : after) {
        auto it = before.find(key);
        if (it != before.end()) {
            EXPECT_EQ(value, it->second) << key;
            continue;
        }
        // A new key may be one a scene's start writes, never one of the levels' progress.
        for (const char* progress : {"best_move_", "num_star_", "unlocked_level_", "unlock_world_", "current", "continue"})
            EXPECT_NE(key.rfind(progress, 0), 0u) << key;
    }
    EXPECT_EQ(Prefs::currentLevel(), 17);
    EXPECT_EQ(Prefs::unlockedLevel(), 17);
    EXPECT_EQ(Prefs::GetNumStar(2, 17), 0);
    EXPECT_EQ(Prefs::bestMove(), -1);
}

TEST_F(GuestTest, ReplayKeepsTheSessionAndShowsTheNewBestLevelsLeadsWhereTheCallerSaid) {
    GuestPlay play = MakePlay();
    play.leaveScene = content::kWorldSelectScene;
    Begin(std::move(play));
    Slide(1, 1, 0, -1);
    WinDialog* win = WinAfterBall();
    ASSERT_NE(win, nullptr);
    // Without a next step from the caller there is no Next.
    EXPECT_FALSE(WinButton(win, "Next")->activeSelf());
    ClickButton(WinButton(win, "Replay"));
    Seconds(1);
    EXPECT_EQ(engine.activeSceneIndex(), content::kGameScene);
    ASSERT_NE(GuestLevel::Current(), nullptr);
    // Zero moves with the session still current: the board is new, the session is not.
    EXPECT_EQ(board()->currentMove(), 0);
    EXPECT_EQ(board()->bestMoveText->text(), "1");
    Slide(1, 1, 0, -1);
    EXPECT_EQ(results.size(), 2u);

    win = WinAfterBall();
    ASSERT_NE(win, nullptr);
    ClickButton(WinButton(win, "Levels"));
    Seconds(1);
    EXPECT_EQ(engine.activeSceneIndex(), content::kWorldSelectScene);
    EXPECT_EQ(GuestLevel::Current(), nullptr);

    // The game scene after the session plays the shipped continue level again.
    EnterGame();
    EXPECT_EQ(board()->levelNameText->text(), "关卡 1");
    EXPECT_TRUE(controller()->skipLevelTr->activeSelf());
}

TEST_F(GuestTest, NextRunsTheCallersStep) {
    GuestPlay play = MakePlay();
    int nexts = 0;
    play.onNext = [&nexts] { ++nexts; };
    Begin(std::move(play));
    Slide(1, 1, 0, -1);
    WinDialog* win = WinAfterBall();
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(WinButton(win, "Next")->activeSelf());
    ClickButton(WinButton(win, "Next"));
    // No frame runs between the two clicks, so the second reaches the same dialog and must not run
    // the step again.
    ClickButton(WinButton(win, "Next"));
    EXPECT_EQ(nexts, 1);
}

TEST_F(GuestTest, LeavingAnUnfinishedBoardReportsItPlayedUnlessNoMoveWasMade) {
    Begin(MakePlay());
    // Up into the empty cell above: a move that does not close the track.
    Slide(1, 1, 0, 1);
    ASSERT_EQ(board()->currentMove(), 1);
    engine.LoadSceneImmediate(content::kGameScene);  // a replay
    Step(2);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].won);
    EXPECT_EQ(results[0].moves, 1);
    EXPECT_EQ(results[0].stars, 0);

    // The replayed board has no move on it, so leaving it adds no second result, though it does
    // end the session.
    engine.LoadSceneImmediate(content::kHomeScene);
    Step(2);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(GuestLevel::Current(), nullptr);
}

TEST_F(GuestTest, TheShippedWinDialogReplaysTheSameLevelAndLevelsOpensTheLevelList) {
    WriteLevel("Classic", 0, 7, kOneMoveLevel);
    SetCurrent("Classic", 0, 7);
    EnterGame();
    Slide(1, 1, 0, -1);
    WinDialog* win = WinAfterBall();
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(WinButton(win, "Next")->activeSelf());
    ClickButton(WinButton(win, "Replay"));
    Seconds(1);
    EXPECT_EQ(engine.activeSceneIndex(), content::kGameScene);
    EXPECT_EQ(Prefs::currentLevel(), 7);
    EXPECT_EQ(board()->currentMove(), 0);
    // Levels count from 0 in the preferences and from 1 on screen, so level 7 reads as 8.
    EXPECT_EQ(board()->levelNameText->text(), "关卡 8");

    Slide(1, 1, 0, -1);
    // Fetched anew, since the earlier dialog belonged to the scene that Replay left.
    win = WinAfterBall();
    ASSERT_NE(win, nullptr);
    ClickButton(WinButton(win, "Levels"));
    Seconds(1);
    EXPECT_EQ(engine.activeSceneIndex(), content::kLevelSelectScene);
}

}  // namespace
}  // namespace gametest
