// Game scene start, completion bookkeeping, the delayed level-complete dialog and the skip button.
#include "features/play/MainController.h"

#include "services/ads/TKBPlacements.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Timer.h"
#include "engine/ui/Button.h"
#include "services/achievements/GameAchievements.h"
#include "services/playerdata/Prefs.h"
#include "services/playerdata/ProgressRules.h"
#include "services/playerdata/ConfigController.h"
#include "services/playerdata/DailyProgress.h"
#include "services/playerdata/ModeCompletion.h"
#include "features/play/LevelLookup.h"
#include "features/play/Board.h"
#include "features/play/BoardSounds.h"
#include "features/play/GuestLevel.h"
#include "ui/audio/Sound.h"
#include "ui/audio/Utils.h"
#include "ui/dialog/DialogController.h"
#include "ui/scenes/SceneLoading.h"

namespace {

Sound::Others EffectOf(BoardSound s) {
    switch (s) {
    case BoardSound::Slide: return Sound::Others::Slide;
    case BoardSound::GetStar: return Sound::Others::GetStar;
    case BoardSound::BallEnd: return Sound::Others::BallEnd;
    }
    return Sound::Others::Slide;
}

void ShowDialog(DialogType type) {
    if (DialogController* dc = DialogController::instance.get())
        dc->ShowDialog(type, DialogShow::REPLACE_CURRENT);
    else
        engine::Log::ErrorF("game scene: no dialog controller for the {} dialog", DialogTypeName(type));
}

}  // namespace

void MainController::Awake() {
    BaseController::Awake();
    instance = this;
    SetAsCurrent(lifetime());
    // The board names its effects; this scene plays them on the persistent sound player.
    BoardSounds::played.Add(this, [](BoardSound s, float volume) {
        if (Sound* sound = Sound::instance.get()) sound->Play(EffectOf(s), volume);
    });
}

void MainController::Start() {
    BaseController::Start();
    if (GuestLevel::Current() != nullptr) {
        levelLoaded_ = StartGuest();
        if (levelLoaded_) LineUpSkipButton();
        return;
    }
    const std::string mode = Prefs::currentMode();
    const int world = Prefs::currentWorld(), level = Prefs::currentLevel();
    std::optional<Level> record = LevelLookup::GetLevel(mode, world, level);
    Board* board = Board::instance.get();
    if (!record || board == nullptr) {
        if (record) engine::Log::Error("game scene: no board to load the level into");
        // Nothing to play: block every control and go back to the level list instead of an empty board.
        isComplete = true;
        SceneLoading::LoadScene(content::kLevelSelectScene, false);
        return;
    }
    board->LoadLevel(std::move(*record));
    levelLoaded_ = true;
    ProgressRules::EnterCurrentLevel();
    Tarnwick::Utils::SetMusic();
    LineUpSkipButton();
}

bool MainController::StartGuest() {
    GuestLevel* guest = GuestLevel::Current();
    Board* board = Board::instance.get();
    if (board == nullptr) {
        engine::Log::Error("game scene: no board to load the guest level into");
        isComplete = true;
        guest->Leave(false);
        return false;
    }
    board->LoadLevel(guest->play().level);
    guest->BoardStarted();
    // Nothing to open by skipping a level that is not on the worlds' road.
    if (engine::GameObject* skip = skipLevelTr.get()) skip->SetActive(false);
    if (GotoScene* back = backKey.get()) back->sceneIndex = guest->play().leaveScene;
    Tarnwick::Utils::SetMusic();
    return true;
}

PlayRecord& MainController::record() {
    GuestLevel* guest = GuestLevel::Current();
    return guest != nullptr ? guest->record() : PlayRecord::Shipped();
}

void MainController::OnDestroy() {
    // A guest board left (or replayed) unfinished tells its caller it was played.
    GuestLevel* guest = GuestLevel::Current();
    const Board* board = Board::instance.get();
    if (guest != nullptr && levelLoaded_ && !guest->reported() && board != nullptr && board->currentMove() > 0)
        guest->Report({0, board->currentMove(), false});
    BaseController::OnDestroy();
}

void MainController::LineUpSkipButton() {
    // Layouts settle in the first frame; the hint button's place is known only then.
    engine::Timer::Schedule(this, 0, [this] {
        engine::GameObject* skip = skipLevelTr.get();
        engine::GameObject* hint = hintTr.get();
        if (skip == nullptr || hint == nullptr) return;
        engine::Vec3 p = skip->position();
        p.x = hint->position().x;
        skip->SetPosition(p);
    });
}

void MainController::OnComplete() {
    isComplete = true;
    if (GuestLevel* guest = GuestLevel::Current()) {
        // A guest level is off the worlds' road and out of the achievements: its result goes to its
        // caller, inside the board's save.
        if (Board* board = Board::instance.get(); board != nullptr && board->ballRunStarted()) {
            playedStars_ = board->earnedStars();
            guest->Report({board->earnedStars(), board->currentMove(), true});
        }
    } else {
        ProgressRules::CompleteCurrentLevel();
        ReportWin();
        PayModeReward();
    }
    // The controls that play's end blocks also look blocked; the skip button stays usable.
    if (Board* board = Board::instance.get()) board->UpdateUndoRedoButton();
    if (engine::GameObject* hint = hintTr.get())
        if (auto* button = hint->GetComponent<engine::Button>()) button->SetInteractable(false);
}

void MainController::ReportWin() {
    // Only a closed track counts towards achievements; a skipped level does not. It counts when it
    // closes, so that leaving while the ball rolls loses nothing, and a skip after the win reaches the
    // completion again and must not count the win (and pay its rewards) once more.
    Board* board = Board::instance.get();
    if (board == nullptr || !board->ballRunStarted() || completionReported_) return;
    completionReported_ = true;
    playedStars_ = board->earnedStars();
    ModeCompletion::NoteWinDay(DailyProgress::Today());
    Tarnwick::GameAchievements::Get().ReportLevelCompleted(
        {Prefs::currentMode(), Prefs::currentWorld(), Prefs::currentLevel(), board->earnedStars(),
         board->previousStars(), board->currentMove(), board->targetMove()});
}

void MainController::PayModeReward() {
    // Paid inside the completion's save, so the reward, its flag and the progress that earned it reach
    // the disk together.
    const std::string mode = Prefs::currentMode();
    if (!ModeCompletion::IsLastLevel(Prefs::currentWorld(), Prefs::currentLevel()) || !ModeCompletion::IsComplete(mode))
        return;
    modeRewardPaid_ += ModeCompletion::PayReward(mode, ConfigController::Config().modeCompleteReward);
}

void MainController::OnBallToGoal() {
    engine::Timer::Schedule(this, kWinDialogDelay, [this] { ShowWinDialog(); });
}

void MainController::ShowWinDialog() {
    ShowDialog(DialogType::Win);
    if (Sound* sound = Sound::instance.get()) sound->Play(Sound::Others::Win, 1.0f);
}

void MainController::SkipLevel() {
    // While the ball rolls the level is already won and stored: skipping only brings the ball home now,
    // and the level-complete dialog follows its arrival as always.
    if (Board* board = Board::instance.get(); board != nullptr && board->ballRunStarted() && !board->ballArrived()) {
        board->FinishBallRun();
        return;
    }
    if (GuestLevel::Current() != nullptr) return;
    if (Prefs::unlockedLevel() == Prefs::currentLevel()) {
        // Never completed: the dialog asks for the gems and completes the level once they are paid.
        ShowDialog(DialogType::SkipLevel);
        return;
    }
    TKBAdManager::RequestInterstitial();
    // The completion reaches the disk now, not at the next scene's start.
    engine::PlayerPrefs::SavePoint save;
    OnComplete();
    OnBallToGoal();
}
