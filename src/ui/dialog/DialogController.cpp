// The dialog stack: show policies, re-showing the dialog below, and the opened/closed notices.
#include "ui/dialog/DialogController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Text.h"
#include "ui/dialog/OkDialog.h"
#include "ui/dialog/YesNoDialog.h"

#include <algorithm>

namespace {

// Creates dialogs from named templates and decides how a new one treats the one already open.
// GetDialog makes a hidden copy, callers fill in its texts and callbacks, and ShowDialog applies
// the policy, records it as current and pushes it on the stack. When a dialog reports that it has
// closed, OnDialogClosed takes it off the stack and shows the next one below through the same
// ShowDialog. The back key is arbitrated here too, because several dialogs can be visible at once.
void SetTextIfPresent(const engine::Handle<engine::Text>& text, engine::TextContent value) {
    if (text) text->SetContent(std::move(value));
}

}  // namespace

void DialogController::Awake() { instance = this; }

Dialog* DialogController::GetDialog(DialogType type) {
    const int index = static_cast<int>(type);
    // The range is tested first, since the index is used on the array in the same condition.
    if (index < 0 || index >= kDialogTypeCount || baseDialogs[static_cast<size_t>(index)].empty()) {
        engine::Log::ErrorF("dialog controller: no dialog template for type {}", index);
        return nullptr;
    }
    const std::string& name = baseDialogs[static_cast<size_t>(index)];
    engine::GameObject* copy = engine().Instantiate(name);
    if (copy == nullptr) return nullptr;  // the engine logged the unknown name
    auto* dialog = copy->GetComponent<Dialog>();
    if (dialog == nullptr) {
        engine::Log::ErrorF("dialog template {} has no dialog component", name);
        engine().Destroy(copy);
        return nullptr;
    }
    // CloseDialog and IsDialogShowing compare this field, so it must match the type that was asked
    // for.
    dialog->dialogType = type;
    copy->SetPosition(gameObject()->position());
    copy->SetLocalRotation(gameObject()->rotation());
    return dialog;
}

void DialogController::ShowDialog(Dialog* dialog, DialogShow option) {
    if (dialog == nullptr) return;
    Prune();
    if (Dialog* cur = current.get()) {
        switch (option) {
        case DialogShow::DONT_SHOW_IF_OTHERS_SHOWING:
            // The copy was already instantiated by the caller, so refusing to show it means
            // destroying it, or it would stay behind unused.
            engine().Destroy(dialog->gameObject());
            return;
        case DialogShow::REPLACE_CURRENT:
            cur->Close();
            break;
        case DialogShow::STACK:
            cur->Hide();
            break;
        case DialogShow::SHOW_PREVIOUS:
        case DialogShow::OVER_CURRENT:
            break;
        }
    }
    // Set before Show, so handlers of the opened events already see the new dialog as current, and
    // a replaced dialog that finishes hiding later finds it is no longer the current one.
    current = dialog;
    // A dialog shown again is still on the stack and still has its handler; adding both twice
    // would run OnDialogClosed twice for one close.
    if (option != DialogShow::SHOW_PREVIOUS) {
        dialog->onDialogClosed.Add(this, [this](Dialog* d) { OnDialogClosed(d); });
        dialogs.emplace_back(dialog);
    }
    dialog->Show();
    onDialogsOpened.Invoke();
}

void DialogController::ShowDialog(DialogType type, DialogShow option) { ShowDialog(GetDialog(type), option); }

void DialogController::ShowDialog(int type) {
    if (type < 0 || type >= kDialogTypeCount) {
        engine::Log::ErrorF("dialog controller: no dialog type {}", type);
        return;
    }
    ShowDialog(GetDialog(static_cast<DialogType>(type)), DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
}

YesNoDialog* DialogController::ShowYesNoDialog(engine::TextContent title, engine::TextContent content,
                                               std::function<void()> onYesListener,
                                               std::function<void()> onNoListenter, DialogShow option) {
    auto* dialog = GetDialogAs<YesNoDialog>(DialogType::YesNo);
    if (dialog == nullptr) return nullptr;
    SetTextIfPresent(dialog->title, std::move(title));
    SetTextIfPresent(dialog->message, std::move(content));
    dialog->onYesClick = std::move(onYesListener);
    dialog->onNoClick = std::move(onNoListenter);
    // Shown last, so the texts and both callbacks are in place before any opened handler runs.
    ShowDialog(dialog, option);
    return dialog;
}

OkDialog* DialogController::ShowOkDialog(engine::TextContent title, engine::TextContent content,
                                         std::function<void()> onOkListener, DialogShow option) {
    auto* dialog = GetDialogAs<OkDialog>(DialogType::Ok);
    if (dialog == nullptr) return nullptr;
    SetTextIfPresent(dialog->title, std::move(title));
    SetTextIfPresent(dialog->message, std::move(content));
    dialog->onOkClick = std::move(onOkListener);
    ShowDialog(dialog, option);
    return dialog;
}

void DialogController::CloseCurrentDialog() {
    // This only starts the close. The current handle is cleared in OnDialogClosed, so with a hide
    // clip IsDialogShowing stays true until the clip has run.
    if (Dialog* cur = current.get()) cur->Close();
}

void DialogController::CloseDialog(DialogType type) {
    if (Dialog* cur = current.get(); cur != nullptr && cur->dialogType == type) cur->Close();
}

bool DialogController::IsDialogShowing() const { return static_cast<bool>(current); }

bool DialogController::IsDialogShowing(DialogType type) const {
    const Dialog* cur = current.get();
    return cur != nullptr && cur->dialogType == type;
}

bool DialogController::TakeBackKey(const Dialog* dialog) {
    const std::int64_t frame = engine().time().frameCount;
    // If the top dialog closes at once in frame 500, the one below becomes current within that
    // same frame; its own Update then finds 500 stored here and leaves the key alone.
    if (dialog != current.get() || backKeyFrame_ == frame) return false;
    backKeyFrame_ = frame;
    return true;
}

void DialogController::OnDialogClosed(Dialog* dialog) {
    // A dialog replaced while it had a hide clip to play finishes closing under the dialog that
    // replaced it; it leaves the stack now, so the stack only ever holds dialogs that still exist.
    const bool wasCurrent = dialog == current.get();
    // The closing dialog still exists here, because its closed event fires before it is destroyed,
    // so comparing pointers is valid. Handles that are already empty go in the same pass.
    std::erase_if(dialogs, [dialog](const engine::Handle<Dialog>& h) { return h.get() == dialog || !h; });
    if (wasCurrent) current.reset();
    // Another dialog has taken over, so nothing below it may be brought back.
    if (current) return;
    // The dialog to show again is the highest one still open; one that is itself hiding is skipped.
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
        // With A, B and C on the stack, C just gone and B playing its hide clip, A is the one
        // shown.
        if (!(*it)->IsClosing()) {
            ShowDialog(it->get(), DialogShow::SHOW_PREVIOUS);
            return;
        }
    }
    // If dialogs remain but all are hiding, the notice waits for the last of them to finish.
    if (dialogs.empty()) onDialogsClosed.Invoke();
}

void DialogController::Prune() {
    // Dialogs destroyed with something else (a parent, a scene change in a test) leave no hole behind.
    std::erase_if(dialogs, [](const engine::Handle<Dialog>& h) { return !h || h->IsDestroying(); });
}
