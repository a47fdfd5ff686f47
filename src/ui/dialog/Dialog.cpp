// The dialog base: show and hide animations, the delayed close and the back key.
#include "ui/dialog/Dialog.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/routine/Timer.h"
#include "engine/ui/Canvas.h"
#include "ui/dialog/DialogController.h"

void Dialog::Awake() {
    if (!anim) anim = GetComponent<engine::Animator>();
}

void Dialog::Start() {
    // Unowned: the event is this dialog's own member, and the handler must still run after Destroy
    // has ended the dialog's lifetime.
    completeClosedSubscription_ = onDialogCompleteClosed.Add([this] { OnDialogCompleteClosed(); });
    if (auto* canvas = GetComponent<engine::Canvas>()) canvas->ApplyPlacement();
}

void Dialog::Update() {
    if (!enableEscape || !engine().Service<engine::Input>().GetKeyDown(engine::KeyCode::Escape)) return;
    // One press closes one dialog: the top one. A dialog left visible under another (OVER_CURRENT),
    // or one re-shown by this very press, must not close with it.
    DialogController* controller = DialogController::instance.get();
    if (controller != nullptr && !controller->TakeBackKey(this)) return;
    OnBackKey();
}

bool Dialog::IsIdle() const {
    const engine::Animator* a = anim.get();
    return a != nullptr && a->IsInState("Idle");
}

void Dialog::Show() {
    gameObject()->SetActive(true);
    // A dialog without animation would otherwise never count as showing, and so could never close.
    if (!anim) {
        isShowing = true;
        closing_ = false;
        onDialogOpened.Invoke(this);
        return;
    }
    if (!IsIdle()) return;
    isShowing = true;
    closing_ = false;
    anim->SetTrigger("show");
    onDialogOpened.Invoke(this);
}

void Dialog::Close() {
    if (!isShowing) return;
    isShowing = false;
    closing_ = true;
    if (IsIdle() && hidingAnimation) {
        anim->SetTrigger("hide");
        if (anim->updateMode == engine::Animator::UpdateMode::UnscaledTime) {
            // A dialog that animates while the game stands still (paused, or held by an ad) must also
            // finish closing then, or it would wait for ever at time scale 0.
            engine::StartRoutine(this, CompleteCloseAfterRealtime(hidingAnimation->length));
        } else {
            engine::Timer::Schedule(this, hidingAnimation->length, [this] { CompleteClose(); });
        }
    } else {
        CompleteClose();
    }
}

engine::Routine Dialog::CompleteCloseAfterRealtime(double seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    CompleteClose();
}

void Dialog::Hide() {
    gameObject()->SetActive(false);
    isShowing = false;
}

void Dialog::CompleteClose() {
    onDialogClosed.Invoke(this);
    engine().Destroy(gameObject());
    onDialogCompleteClosed.Invoke();
}

void Dialog::OnDialogCompleteClosed() { onDialogCompleteClosed.Remove(completeClosedSubscription_); }
