// The editor's dialogs: the game's Ok and YesNo dialogs with the editor's own captions.
#include "features/editor/EditorDialogs.h"
#include "ui/lang/Messages.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/dialog/DialogController.h"
#include "ui/dialog/OkDialog.h"
#include "ui/dialog/YesNoDialog.h"

#include <string>
#include <utility>

namespace EditorDialogs {
namespace {

// The templates are sized for the game's short Chinese texts; the editor's English ones get smaller
// type until they fit: a caption on one line, a message within its box.
constexpr float kSmallestType = 30;

// Steps the type down by 2 and measures again each time, so 36 goes to 34, 32 and then 30, where
// it stops even if the text is still too wide. The size only shrinks, so set the final text before
// calling this.
void FitWidth(engine::Text& text) {
    const auto* rt = text.gameObject()->GetComponent<engine::RectTransform>();
    if (rt == nullptr) return;
    while (text.fontSize() > kSmallestType && text.preferredWidth() > rt->rect().width)
        text.SetFontSize(text.fontSize() - 2);
}

void FitHeight(engine::Text& text) {
    const auto* rt = text.gameObject()->GetComponent<engine::RectTransform>();
    if (rt == nullptr) return;
    while (text.fontSize() > kSmallestType && text.preferredHeight() > rt->rect().height)
        text.SetFontSize(text.fontSize() - 2);
}

// The button may sit at any depth of the dialog, but its text must be on a direct child named
// "Label". If either is not found, the template's caption stays and nothing is reported.
void SetButtonCaption(Dialog& dialog, std::string_view button, std::string_view caption) {
    engine::GameObject* b = dialog.gameObject()->FindInDescendants(button);
    engine::GameObject* label = b != nullptr ? b->FindChild("Label") : nullptr;
    if (auto* text = label != nullptr ? label->GetComponent<engine::Text>() : nullptr) {
        text->SetText(caption);
        // Fitting comes after SetText because the preferred width depends on the caption just set.
        FitWidth(*text);
    }
}

void FitTexts(const engine::Handle<engine::Text>& title, const engine::Handle<engine::Text>& message) {
    if (engine::Text* t = title.get()) FitWidth(*t);
    if (engine::Text* m = message.get()) FitHeight(*m);
}

}  // namespace

bool ShowNotSaved(const engine::TextArg& why, bool fileKept) {
    DialogController* dialogs = DialogController::instance.get();
    if (dialogs == nullptr) return false;
    // A sentence of its own on the dialog: it starts with a capital.
    auto capital = [](std::string s) {
        // Only a leading ASCII letter from a to z changes, so "no path" becomes "No path". An
        // empty string, or one that starts with a multi-byte character such as Chinese text in
        // UTF-8, passes through unchanged.
        if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
        return s;
    };
    // The caller's argument is const, so the capitals go into a copy. Its value and its optional
    // shown form are both changed, so the sentence starts the same way whichever one is displayed.
    engine::TextArg reason = why;
    reason.value = capital(reason.value);
    if (reason.shown) reason.shown = capital(*reason.shown);
    // The format adds the full stop, so a reason should come without one: "no path" with fileKept
    // set reads "No path." followed by the line about the old file.
    auto message = engine::TextContent::Format(fileKept ? N_("{}.\nThe old file is kept.") : N_("{}."), {reason});
    OkDialog* dialog = dialogs->ShowOkDialog(N_("NOT SAVED"), std::move(message), {}, DialogShow::REPLACE_CURRENT);
    if (dialog == nullptr) return false;
    FitTexts(dialog->title, dialog->message);
    SetButtonCaption(*dialog, "Ok", N_("keep editing"));
    return true;
}

bool AskLeave(std::function<void()> onLeave) {
    DialogController* dialogs = DialogController::instance.get();
    if (dialogs == nullptr) return false;
    // Unlike the not-saved message, which replaces the current dialog, this question gives way to
    // one that is already open.
    YesNoDialog* dialog = dialogs->ShowYesNoDialog(N_("UNSAVED CHANGES"),
                                                   N_("Leave the level editor?\nThe changes since the last save are lost."),
                                                   std::move(onLeave), {}, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    if (dialog == nullptr) return false;
    FitTexts(dialog->title, dialog->message);
    SetButtonCaption(*dialog, "Yes", N_("leave"));
    SetButtonCaption(*dialog, "No", N_("keep editing"));
    return true;
}

}  // namespace EditorDialogs
