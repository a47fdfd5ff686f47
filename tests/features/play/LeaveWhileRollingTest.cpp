// A closed track's outcome on the real game scene: stored the moment the track closes, so that leaving
// while the ball rolls loses nothing and counts nothing twice; the skip button then only brings the
// ball home; the rewards of the win are told in one toast.
#include "GameFixture.h"
#include "support/SavePoints.h"

#include "services/achievements/GameAchievements.h"
#include "services/playerdata/ConfigController.h"
#include "features/play/SkipLevelDialog.h"
#include "features/play/WinDialog.h"
#include "engine/ui/Canvas.h"
#include "ui/scenes/SceneIds.h"
#include "ui/toast/Toast.h"

#include <functional>

namespace gametest {
namespace {

// A 3 x 3 Star level closed by one move, with a star on each of the three tiles the ball crosses.
constexpr const char* kOneMoveStarLevel = R"({"mode": "Star", "size": 3, "targetMove": 1,
 "maps": [{"type": "Start", "paths": ["Right"], "hasStar": true}, {"type": "None"},
          {"type": "Goal", "paths": ["Left"], "hasStar": true},
          {"type": "None"}, {"type": "Normal", "paths": ["Left", "Right"], "hasStar": true}, {"type": "None"},
          {"type": "None"}, {"type": "None"}, {"type": "None"}],
 "hintPath": [[0, 0], [1, 0], [2, 0]]})";

// What a fresh store pays for its first win of a level within its target: "first_win" and "perfect_1".
constexpr int kFirstWinGems = 10;

class RollingTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteLevel("Classic", 0, 4, kOneMoveLevel);
        SetCurrent("Classic", 0, 4);
        Prefs::unlockedLevel(4);
    }
    // Closes the track and lets the ball roll a little: it is on its way, not yet at the goal.
    void CloseTrack() {
        Slide(1, 1, 0, -1);
        Seconds(0.1);
        ASSERT_TRUE(board()->ballRunStarted());
        ASSERT_FALSE(board()->ballArrived());
    }
    void PressSkip() { ClickButton(controller()->skipLevelTr.get()); }
    void PressBack() {
        engine.Service<Input>().PushKey(KeyCode::Escape, true);
        Step();
        engine.Service<Input>().PushKey(KeyCode::Escape, false);
        Step();
    }
    static int Progress(const char* id) { return Tarnwick::GameAchievements::Get().GetAchievement(id)->currentStep; }
    savepoints::Snapshot File() { return savepoints::ReadFile(PlayerPrefs::Store().FilePath()); }
};

class LeaveWhileRolling;

struct LeaveCase {
    const char* name;
    std::function<void(LeaveWhileRolling&)> leave;
    int sceneAfter;
};

class LeaveWhileRolling : public RollingTest, public ::testing::WithParamInterface<LeaveCase> {
public:
    // The ways a player leaves the board while the ball rolls.
    static void Back(LeaveWhileRolling& t) { t.PressBack(); }
    static void SkipThenNext(LeaveWhileRolling& t) {
        t.PressSkip();
        t.Seconds(1);
        auto* win = dynamic_cast<WinDialog*>(t.currentDialog());
        ASSERT_NE(win, nullptr);
        t.ClickButton(win->gameObject()->FindInDescendants("Next"));
    }
    static void AnotherScene(LeaveWhileRolling& t) { t.engine.LoadScene(content::kHomeScene); }
};

// Whichever way the player leaves, the file holds the level's stars, its completion and the rewards of
// the win (paid once), and coming back to skip the passed level changes none of it.
TEST_P(LeaveWhileRolling, KeepsTheStarsAndTheWinCountedOnce) {
    const int balance = CurrencyController::GetBalance();
    const int wins = Progress("win_10");
    EnterGame();
    CloseTrack();
    GetParam().leave(*this);
    Seconds(2);
    EXPECT_EQ(engine.activeSceneIndex(), GetParam().sceneAfter);
    const auto file = File();
    EXPECT_EQ(savepoints::IntOr(file, "num_star_Classic_0_4", 0), 3);
    EXPECT_EQ(savepoints::IntOr(file, "unlocked_level_Classic_0", 0), 5);
    EXPECT_EQ(savepoints::IntOr(file, "best_move_Classic_0_4", -1), 1);
    EXPECT_EQ(Progress("win_10"), wins + 1);
    EXPECT_EQ(CurrencyController::GetBalance(), balance + kFirstWinGems);

    SetCurrent("Classic", 0, 4);
    EnterGame();
    PressSkip();
    Seconds(1);
    EXPECT_EQ(currentDialogType(), DialogType::Win);
    EXPECT_EQ(Progress("win_10"), wins + 1);
    EXPECT_EQ(CurrencyController::GetBalance(), balance + kFirstWinGems);
    EXPECT_EQ(Prefs::GetNumStar(0, 4), 3);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveWhileRolling,
                         ::testing::Values(LeaveCase{"Back", LeaveWhileRolling::Back, content::kLevelSelectScene},
                                           LeaveCase{"SkipThenNext", LeaveWhileRolling::SkipThenNext, content::kGameScene},
                                           LeaveCase{"AnotherScene", LeaveWhileRolling::AnotherScene, content::kHomeScene}),
                         [](const auto& info) { return std::string(info.param.name); });

// Skip while the ball rolls: the ball is at the goal at once, the level-complete dialog follows half a
// second later with the stars of the run, and nothing is paid, asked for or done twice.
TEST_F(RollingTest, SkipWhileTheBallRollsOnlyBringsTheBallHome) {
    EnterGame();
    CloseTrack();
    const int balance = CurrencyController::GetBalance();
    const int wins = Progress("win_10");
    PressSkip();
    EXPECT_TRUE(board()->ballArrived());
    EXPECT_EQ(board()->ball->localPosition(), board()->goalTile->localPosition());
    EXPECT_EQ(Prefs::unlockedLevel(), 5);
    EXPECT_EQ(currentDialog(), nullptr) << "no skip-level dialog";
    const double skipped = engine.time().time;
    EXPECT_NEAR(ballEndTime, skipped, 1e-9);
    Seconds(0.48);
    EXPECT_EQ(currentDialog(), nullptr);
    Seconds(0.04);
    ASSERT_EQ(currentDialogType(), DialogType::Win);
    Seconds(2);
    auto* win = dynamic_cast<WinDialog*>(currentDialog());
    ASSERT_NE(win, nullptr);
    int shown = 0;
    for (auto& s : win->stars) shown += s->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(win->praise->text(), WinDialog::kArrivedText);
    EXPECT_EQ(PlayedCount("ball_end"), 1);
    EXPECT_EQ(CurrencyController::GetBalance(), balance);
    EXPECT_EQ(Progress("win_10"), wins);
}

// On a Star level the stars still ahead of the ball take off when the skip brings it home.
TEST_F(RollingTest, SkipOnAStarLevelSendsTheStarsAheadOfTheBallToTheHeader) {
    WriteLevel("Star", 0, 2, kOneMoveStarLevel);
    SetCurrent("Star", 0, 2);
    Prefs::unlockedLevel(2);
    EnterGame();
    Slide(1, 1, 0, -1);
    ASSERT_FALSE(board()->ballArrived());
    EXPECT_EQ(board()->earnedStars(), 3);
    PressSkip();
    EXPECT_TRUE(board()->ballArrived());
    Seconds(1.5);
    EXPECT_EQ(board()->starCollected, 3);
    for (auto& slot : board()->headerStarTransforms) EXPECT_TRUE(slot->activeSelf());
    EXPECT_TRUE(board()->flyingStars.empty());
    EXPECT_EQ(Prefs::GetNumStar(0, 2), 3);
}

// The skip-level dialog opened while a finger still drags the closing tile: once the track has closed,
// confirming sells nothing; the dialog closes and the ball is brought home.
TEST_F(RollingTest, ASkipDialogLeftOpenWhileTheTrackClosesTakesNoGems) {
    const int cost = ConfigController::Config().skipLevelCost;
    CurrencyController::SetBalance(cost);
    EnterGame();
    Tile* t = TileAt(1, 1);
    const Vec3 from = t->gameObject()->position();
    const Vec3 to = board()->gameObject()->TransformPoint(t->GetLocalPosition({1, 0}));
    const Vec3 begin = from + (to - from) / (to - from).Length() * 0.15f;
    Push(RawPointerEvent::Kind::Down, from);
    Push(RawPointerEvent::Kind::Move, begin);
    Push(RawPointerEvent::Kind::Move, begin + (to - from) * 0.5f);
    PressSkip();
    Step();
    ASSERT_EQ(currentDialogType(), DialogType::SkipLevel);
    Push(RawPointerEvent::Kind::Up, begin + (to - from) * 0.5f);
    Seconds(0.05);
    ASSERT_TRUE(controller()->isComplete) << "the drag ended under the dialog and closed the track";
    ASSERT_FALSE(board()->ballArrived());

    auto* dialog = dynamic_cast<SkipLevelDialog*>(currentDialog());
    ASSERT_NE(dialog, nullptr);
    ClickButton(dialog->gameObject()->FindInDescendants("Yes"));
    EXPECT_EQ(CurrencyController::GetBalance(), cost + kFirstWinGems) << "only the win's rewards, no skip price";
    EXPECT_TRUE(board()->ballArrived());
    EXPECT_EQ(Prefs::unlockedLevel(), 5);
    Seconds(1);
    EXPECT_EQ(currentDialogType(), DialogType::Win);
    EXPECT_EQ(Prefs::GetNumStar(0, 4), 3);
}

// A first win completes two achievements: one toast tells of both and of all their gems, nothing waits
// behind it to be dropped, and it is still up when the level-complete dialog opens, drawn over its
// dimming.
TEST_F(RollingTest, AFirstWinTellsOfAllItsRewardsInOneToast) {
    const int balance = CurrencyController::GetBalance();
    EnterGame();
    Toast* toast = Toast::instance.get();
    ASSERT_NE(toast, nullptr);
    Slide(1, 1, 0, -1);
    EXPECT_EQ(CurrencyController::GetBalance(), balance + kFirstWinGems);
    ASSERT_TRUE(toast->isShowing);
    EXPECT_TRUE(toast->queue.empty());
    auto* text = toast->messageTransform->GetComponent<Text>();
    EXPECT_EQ(text->text(), "成就达成：完成第一个关卡等2项  +" + std::to_string(kFirstWinGems) + "宝石");

    while (currentDialogType() != DialogType::Win && engine.time().time < 5) Step();
    ASSERT_EQ(currentDialogType(), DialogType::Win);
    EXPECT_TRUE(toast->anim->GetBool("show"));
    EXPECT_GT(toast->GetComponent<Canvas>()->sortingOrder, currentDialog()->GetComponent<Canvas>()->sortingOrder);
    Seconds(4);
    EXPECT_FALSE(toast->isShowing);
    EXPECT_TRUE(toast->queue.empty());
}

}  // namespace
}  // namespace gametest
