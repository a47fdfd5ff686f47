// The scene's dialog controller: creates dialogs from their templates, applies the show policy and keeps
// the stack of open dialogs.
#pragma once

#include "engine/ui/Text.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/platform/Log.h"
#include "ui/dialog/Dialog.h"
#include "ui/dialog/DialogType.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class YesNoDialog;
class OkDialog;

class DialogController : public engine::Component {
public:
    static inline engine::Handle<DialogController> instance;

    engine::Handle<Dialog> current;
    // Template names (Engine::RegisterTemplate), indexed by DialogType value; empty: no such dialog here.
    std::array<std::string, kDialogTypeCount> baseDialogs;
    engine::Event<> onDialogsOpened;  // after every ShowDialog that showed a dialog
    engine::Event<> onDialogsClosed;  // when the last open dialog has gone
    // Bottom first; the top is the most recently pushed.
    std::vector<engine::Handle<Dialog>> dialogs;

    // A copy of the type's template, not shown yet, so callers can fill it in; nullptr (and one log
    // line) when this scene has no template of that type or the template carries no dialog.
    Dialog* GetDialog(DialogType type);
    // As GetDialog, but only when the template's dialog is a T (the callers that need its fields).
    template <class T>
    T* GetDialogAs(DialogType type);

    void ShowDialog(Dialog* dialog, DialogShow option);
    void ShowDialog(DialogType type, DialogShow option);
    // For buttons set up in the scene: never over another dialog.
    void ShowDialog(int type);
    // Each returns the dialog shown, or nullptr when the YesNo / Ok template is missing or of another class.
    YesNoDialog* ShowYesNoDialog(engine::TextContent title, engine::TextContent content, std::function<void()> onYesListener,
                                 std::function<void()> onNoListenter, DialogShow option);
    OkDialog* ShowOkDialog(engine::TextContent title, engine::TextContent content, std::function<void()> onOkListener,
                           DialogShow option);
    void CloseCurrentDialog();
    void CloseDialog(DialogType type);
    bool IsDialogShowing() const;
    bool IsDialogShowing(DialogType type) const;

    // The back key closes one dialog per press, the current one: true once per frame, for it only.
    bool TakeBackKey(const Dialog* dialog);

protected:
    void Awake() override;

private:
    void OnDialogClosed(Dialog* dialog);
    void Prune();

    std::int64_t backKeyFrame_ = -1;
};

template <class T>
T* DialogController::GetDialogAs(DialogType type) {
    Dialog* d = GetDialog(type);
    if (d == nullptr) return nullptr;
    if (auto* t = dynamic_cast<T*>(d)) return t;
    engine::Log::ErrorF("dialog template {} is not the kind of dialog its callers need", baseDialogs[static_cast<int>(type)]);
    engine().Destroy(d->gameObject());
    return nullptr;
}
