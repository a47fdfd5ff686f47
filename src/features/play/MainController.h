// The game scene controller: loads the current level into the board, ends play when the level is
// completed or skipped, keeps the progress and opens the level-complete dialog.
#pragma once

#include "engine/core/GameObject.h"
#include "ui/scenes/SceneIds.h"
#include "engine/core/Lifetime.h"
#include "features/play/GameFlow.h"
#include "ui/scenes/BaseController.h"
#include "ui/scenes/GenericButtons.h"

#include <optional>

class MainController : public BaseController, public GameFlow {
public:
    // Seconds between the ball reaching the goal and the level-complete dialog.
    static constexpr double kWinDialogDelay = 0.5;
    static inline engine::Handle<MainController> instance;

    // The skip-level and hint buttons; the skip button is lined up under the hint button's x.
    engine::Handle<engine::GameObject> skipLevelTr;
    engine::Handle<engine::GameObject> hintTr;
    // The back key's scene change; a guest level points it at where its caller leads.
    engine::Handle<GotoScene> backKey;

    void OnComplete() override;
    void OnBallToGoal() override;
    // The guest level's record while one is played (GuestLevel), else the shipped level's.
    PlayRecord& record() override;
    // Bound to the skip-level button; works also once play has ended. While the ball rolls it only
    // finishes the run at once.
    void SkipLevel();

    // Whether Start found the current level (false: play is blocked and level select is loading).
    bool levelLoaded() const { return levelLoaded_; }
    // The stars of this board's own win, known from the moment its track closed; none when the level
    // was only skipped. The stored count is the best of every play, which may be more.
    std::optional<int> playedStars() const { return playedStars_; }
    // Gems this board's completion of its mode's last level paid (once per mode); 0 otherwise.
    int modeRewardPaid() const { return modeRewardPaid_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool StartGuest();
    void LineUpSkipButton();
    void ShowWinDialog();
    // Tells the achievements of this board's win, once.
    void ReportWin();
    // The mode's reward, when this completion finished the mode's last level.
    void PayModeReward();

    bool levelLoaded_ = false;
    bool completionReported_ = false;  // the win went to the achievements; once per loaded board
    std::optional<int> playedStars_;
    int modeRewardPaid_ = 0;
};
