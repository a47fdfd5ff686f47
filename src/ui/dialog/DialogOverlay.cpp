// The dialog overlay follows the controller's opened and closed notices.
#include "ui/dialog/DialogOverlay.h"

#include "engine/core/Engine.h"
#include "ui/dialog/DialogController.h"

void DialogOverlay::Awake() {
    if (!image) image = GetComponent<engine::Image>();
}

void DialogOverlay::Start() {
    // The handle is kept so that OnDestroy removes the two ids from the controller that issued
    // them, even if the static instance has changed by then.
    controller_ = DialogController::instance;
    if (DialogController* c = controller_.get()) {
        openedId_ = c->onDialogsOpened.Add(this, [this] { SetShown(true); });
        closedId_ = c->onDialogsClosed.Add(this, [this] { SetShown(false); });
    }
}

// This subscription lasts while the component is enabled. The two dialog ones run from Start to
// OnDestroy, so a disabled overlay still follows the dialogs.
void DialogOverlay::OnEnable() {
    sceneLoadedId_ = engine().sceneLoaded.Add(this, [this](int) { SetShown(false); });
}

void DialogOverlay::OnDisable() { engine().sceneLoaded.Remove(sceneLoadedId_); }

void DialogOverlay::OnDestroy() {
    if (DialogController* c = controller_.get()) {
        c->onDialogsOpened.Remove(openedId_);
        c->onDialogsClosed.Remove(closedId_);
    }
}

void DialogOverlay::SetShown(bool shown) {
    // Just the image is switched, not its object, so showing and hiding leave the subscriptions
    // alone.
    if (engine::Image* i = image.get()) i->SetEnabled(shown);
}
