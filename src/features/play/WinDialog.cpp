// The level-complete dialog's star routine, its Replay, Levels and Next, and its close step.
#include "features/play/WinDialog.h"

#include "services/ads/TKBPlacements.h"
#include "engine/core/GameObject.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/tween/Tweening.h"
#include "services/playerdata/Prefs.h"
#include "services/playerdata/ModeCompletion.h"
#include "ui/dialog/DialogController.h"
#include "rules/Const.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Log.h"
#include "features/play/Board.h"
#include "features/play/GuestLevel.h"
#include "rules/LevelCode.h"
#include "ui/toast/Toast.h"
#include "features/play/MainController.h"
#include "ui/audio/Sound.h"
#include "ui/scenes/SceneLoading.h"

#include <string>

// Fills the level-complete dialog from the current Board, MainController and GuestLevel, then
// waits for the player's tap. Start sets the texts and buttons and launches ShowStars last, which
// brings the stars in over the following frames. A guest level, when there is one, supplies the
// title, relabels Levels and decides where Next and Levels lead. The encoded level stays in
// levelCode_ for the copy button. Handlers do nothing once the dialog has stopped showing.
void WinDialog::Start() {
    Dialog::Start();
    const GuestLevel* guest = GuestLevel::Current();
    // The stored level counts from zero, so level 0 is shown as number 1.
    if (engine::Text* t = levelName.get())
        t->SetContent(guest != nullptr ? guest->play().title : engine::TextContent::Format("关卡 {}", {Prefs::currentLevel() + 1}));
    if (guest != nullptr) {
        if (engine::GameObject* levels = levelsButton.get())
            if (engine::GameObject* label = levels->FindInDescendants("Label"))
                if (auto* t = label->GetComponent<engine::Text>()) t->SetText(kGuestLevelsLabel);
    }
    if (engine::GameObject* next = nextButton.get(); next != nullptr && guest != nullptr && !guest->HasNext()) {
        // Two buttons, then, centred under the card as the three were.
        next->SetActive(false);
        engine::GameObject* replay = replayButton.get();
        engine::GameObject* levels = levelsButton.get();
        if (replay != nullptr && levels != nullptr) {
            // Half the gap between the two remaining buttons. With Replay at -200, Levels at 0 and
            // the hidden Next at 200, half is 100 and the pair lands at -100 and 100, again
            // centred on 0.
            const float half = (levels->localPosition().x - replay->localPosition().x) / 2;
            replay->SetLocalPosition(replay->localPosition() + engine::Vec3(half, 0, 0));
            levels->SetLocalPosition(levels->localPosition() + engine::Vec3(half, 0, 0));
        }
    }
    if (engine::Text* t = praise.get()) {
        const MainController* mc = MainController::instance.get();
        // The test is whether this play has a star result at all, not how many stars it gave: a
        // result of 0 would still read as an arrival. Without a controller the arrival text is
        // used too.
        t->SetText(mc != nullptr && !mc->playedStars() ? kSkippedText : kArrivedText);
    }
    const Board* board = Board::instance.get();
    if (engine::Text* t = starMoves.get()) t->SetContent(board != nullptr && board->level ? Board::StarMovesLine(*board->level, false) : engine::TextContent());
    // Cleared first, so that without a board, or after a failed encode, it stays empty; that hides
    // the copy button and makes OnCopyCodeClick return early.
    levelCode_.clear();
    if (board != nullptr && board->level) {
        try {
            levelCode_ = LevelCode::Encode(*board->level);
        } catch (const LevelCode::EncodeError& e) {
            // A level that cannot be encoded costs only its code: the error is logged and Start
            // goes on to the stars.
            engine::Log::WarningF("level-complete dialog: the level has no code: {}", e.what());
        }
    }
    if (engine::Text* t = code.get()) t->SetVerbatim(levelCode_);
    if (engine::GameObject* b = copyButton.get()) b->SetActive(!levelCode_.empty());
    engine::StartRoutine(this, ShowStars(engine::Handle<WinDialog>(this)));
}

void WinDialog::OnCopyCodeClick() {
    if (!IsShowing() || levelCode_.empty()) return;
    const bool copied = engine().Service<engine::Clipboard>().SetText(levelCode_);
    if (Toast* toast = Toast::instance.get()) toast->ShowMessage(copied ? kCodeCopied : kCodeNotCopied, kToastSeconds);
}

engine::Routine WinDialog::ShowStars(engine::Handle<WinDialog> dialog) {
    // This play's stars; after a skip the best stored ones (none for a level never won).
    MainController* mc = MainController::instance.get();
    const std::optional<int> played = mc != nullptr ? mc->playedStars() : std::nullopt;
    const int n = played ? *played : (mc != nullptr ? mc->record() : PlayRecord::Shipped()).stars();
    // Hidden before the first wait, so no star is seen during the opening delay.
    for (auto& star : dialog->stars)
        if (engine::Image* s = star.get()) s->gameObject()->SetActive(false);
    TKBAdManager::RequestStarsAds();
    co_await engine::WaitForSeconds(kFirstStarDelay);
    // Bounded by the array as well as by n. With n = 2 the stars start at about 0.5 s and 0.8 s,
    // and the third stays hidden.
    for (int i = 0; i < n && i < static_cast<int>(dialog->stars.size()); ++i) {
        if (engine::Image* s = dialog->stars[static_cast<size_t>(i)].get()) {
            engine::GameObject* o = s->gameObject();
            o->SetActive(true);
            // The resting place has to be read before the star is displaced, because the move
            // below uses it as its target.
            const engine::Vec3 p = o->localPosition();
            o->SetLocalPosition(p + engine::Vec3(0, kStarDrop, 0));
            o->SetLocalScale({kStarStartScale, kStarStartScale, kStarStartScale});
            s->SetAlpha(kStarStartAlpha);
            engine::tween::MoveLocal(o, p, kStarStepSeconds);
            engine::tween::ScaleTo(o, {1, 1, 1}, kStarStepSeconds);
            engine::tween::FadeTo(s, 1.0f, kStarStepSeconds).SetIgnoreTimeScale();
        }
        if (Sound* sound = Sound::instance.get())
            sound->Play(static_cast<Sound::Others>(static_cast<int>(Sound::Others::Star1) + i), 1.0f);
        // As long as the tweens, so one star lands before the next appears.
        co_await engine::WaitForSeconds(kStarStepSeconds);
    }
}

void WinDialog::OnNextClick() {
    // A second tap while the dialog hides would skip a level.
    if (!IsShowing()) return;
    // A guest level has its own successor; this path returns before the stored level is read or
    // moved on.
    if (GuestLevel* guest = GuestLevel::Current()) {
        Close();
        guest->Next();
        return;
    }
    const int level = Prefs::currentLevel();
    // Levels run from 0 to NUMLEVEL - 1. If NUMLEVEL were 100, level 98 would move on to 99, while
    // 99 falls through to the branches for a finished world.
    if (level < Const::NUMLEVEL - 1) {
        Prefs::currentLevel(level + 1);
        SceneLoading::LoadScene(content::kGameScene, true);
    } else if (ModeCompletion::IsLastLevel(Prefs::currentWorld(), level) &&
               ModeCompletion::IsComplete(Prefs::currentMode())) {
        // The mode's last level: its celebration, and from there the daily level.
        if (DialogController* dc = DialogController::instance.get()) {
            // The celebration takes this dialog's place through the controller, so this path
            // returns without calling Close itself.
            dc->ShowDialog(DialogType::Celebration, DialogShow::REPLACE_CURRENT);
            return;
        }
        // Without a dialog controller there is nothing to show the celebration, so world select is
        // the fallback.
        SceneLoading::LoadScene(content::kWorldSelectScene, true);
    } else {
        SceneLoading::LoadScene(content::kWorldSelectScene, true);
    }
    Close();
}

void WinDialog::OnReplayClick() {
    if (!IsShowing()) return;
    // The game scene again: the same shipped level (the continue position has moved on, the current
    // level has not), or the guest level, whose session lasts through it.
    SceneLoading::ReloadScene(true);
    Close();
}

void WinDialog::OnLevelsClick() {
    if (!IsShowing()) return;
    if (GuestLevel* guest = GuestLevel::Current())
        guest->Leave();
    else
        SceneLoading::LoadScene(content::kLevelSelectScene, true);
    Close();
}

// The handlers that close the dialog come through this override, which keeps the ad request in one
// place, after the base class has closed.
void WinDialog::Close() {
    Dialog::Close();
    TKBAdManager::RequestLevelCompleteCloseAds();
}
