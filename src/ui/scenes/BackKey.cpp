// Back-key filtering against the scene's dialogs.
#include "ui/scenes/BackKey.h"

#include "engine/core/Engine.h"
#include "ui/dialog/DialogController.h"

void BackKeyWatch::Attach(engine::Component& owner) {
    // Without a controller attached_ stays false, so the next key press tries again; once
    // subscribed, further calls do nothing.
    if (attached_ || !DialogController::instance) return;
    attached_ = true;
    engine::Engine& e = owner.engine();
    // The callback holds this watch by pointer, so the watch must live as long as owner.
    DialogController::instance->onDialogsClosed.Add(owner.lifetime(),
                                                    [this, &e] { dialogsClosedFrame_ = e.time().frameCount; });
}

bool BackKeyWatch::PressedForScreen(engine::Component& owner, engine::KeyCode key) {
    engine::Engine& e = owner.engine();
    if (!e.Service<engine::Input>().GetKeyDown(key)) return false;
    Attach(owner);
    if (DialogController::instance && DialogController::instance->IsDialogShowing()) return false;
    // If the dialogs closed in frame 120, a press in frame 120 is refused and one in frame 121
    // counts.
    return dialogsClosedFrame_ != e.time().frameCount;
}
